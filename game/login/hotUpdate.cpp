/*
 * Runs update attempts and decides after each one whether to try again, restart the game or go on
 * to the staged loading. initHotUpdate builds a new AssetsManager, whose events come back through
 * onEvent and lead to endAttempt on success or to failed otherwise. A watchdog called once a
 * second also ends in failed when an attempt goes quiet. failed either schedules the next
 * initHotUpdate or leaves the player to pick Retry, Repair or Play. Once handedOver_ is set, Retry
 * and Play do nothing and Repair restarts the game.
 */
#include "game/login/hotUpdate.h"

#include <fmt/format.h>

#include "engine/assets/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/core/Lang.h"

namespace zq {

std::optional<eng::Manifest> readLocalManifest(const eng::FileUtils& files, eng::HttpClient& http,
                                               const std::string& storage) {
    // The manager is built only for the manifest it loads on construction; update() is not called
    // on it, and the manifest is copied out before the manager goes.
    eng::AssetsManager am(files, http, std::string(kLocalManifest), storage);
    if (!am.isLocalManifestLoaded()) return std::nullopt;
    return *am.localManifest();
}

std::string formatSize(size_t bytes) {
    constexpr double kMB = 1024.0 * 1024.0;
    // The comparison is strict: 1048576 bytes give "1024.00KB", 1572864 give "1.50MB" and 0 gives
    // "0.00KB".
    if (static_cast<double>(bytes) > kMB) return fmt::format("{:.2f}MB", static_cast<double>(bytes) / kMB);
    return fmt::format("{:.2f}KB", static_cast<double>(bytes) / 1024.0);
}

namespace {

// The kind as the log names it.
const char* failureName(eng::AssetsFailure failure) {
    using F = eng::AssetsFailure;
    switch (failure) {
        case F::Certificate:
            return "the host's certificate is not trusted";
        case F::Insecure:
            return "an address off https or off the resource host";
        case F::BadManifest:
            return "the version file or the manifest is refused";
        case F::BadFile:
            return "a file does not match the manifest";
        case F::Install:
            return "the files cannot be installed";
        // None shares the text of Network, so a failure without a kind reads as an unreachable
        // host.
        case F::None:
        case F::Network:
            break;
    }
    return "the host cannot be reached";
}

}  // namespace

hotUpdate::hotUpdate(Deps deps) : d_(std::move(deps)) {
    // The first attempt runs inside the constructor and may already call the owner's screen, even
    // its hotUpdateEnd, so the owner must be ready for that before it builds this object.
    initHotUpdate();
}

hotUpdate::~hotUpdate() {
    // Both scheduled callbacks hold this object's address, so they are cancelled before it goes.
    stopWatchdog();
    if (retryId_) d_.scheduler.unschedule(retryId_);
}

std::string hotUpdate::lan(std::string_view source, int64_t number) const {
    LanParams params;
    // A negative number, the default, means the text takes no parameter; 0 is still passed on.
    if (number >= 0) params.push_back(Value(number));
    if (d_.text) return d_.text->lan(source, params);
    return gsubStringByParams(source, params);
}

std::string hotUpdate::failureText(eng::AssetsFailure failure) const {
    using F = eng::AssetsFailure;
    switch (failure) {
        case F::Certificate:
            return lan("更新服务器的证书不可信");
        case F::Insecure:
            return lan("更新被引向不安全的地址");
        case F::BadManifest:
            return "Download Failed";
        case F::BadFile:
            return lan("下载的文件已损坏");
        case F::Install:
            return lan("无法安装更新");
        case F::None:
        case F::Network:
            break;
    }
    return lan("无法连接更新服务器");
}

void hotUpdate::stopWatchdog() {
    if (updateHandler_) d_.scheduler.unschedule(updateHandler_);
    updateHandler_ = 0;
    // An empty tick_ makes watchdog return at once, while 0 would begin a new count.
    tick_.reset();
}

// Takes the handler away before destroying the manager, so nothing it does on its way out can
// reach onEvent.
void hotUpdate::release() {
    // The manager may be the caller (its event handler): it allows being destroyed there.
    if (am_) am_->setEventHandler({});
    am_.reset();
}

void hotUpdate::initHotUpdate() {
    // Whatever an earlier attempt left behind goes first (retry timer, watchdog, manager), so two
    // attempts never run side by side.
    if (retryId_) d_.scheduler.unschedule(retryId_);
    retryId_ = 0;
    stopWatchdog();
    release();
    newVersion_ = false;
    progressed_ = false;
    eng::AssetsManager::Options options;
    options.remoteBase = d_.remoteBase;
    options.allowPlainHttp = d_.allowPlainHttp;
    options.stallTimeoutMs = d_.stallTimeoutMs;
    am_ = std::make_unique<eng::AssetsManager>(d_.files, d_.http, std::string(kLocalManifest), d_.storage,
                                               options);
    HotUpdateScreen* s = screen();
    if (!am_->isLocalManifestLoaded()) {
        // Nothing to patch against: the game goes on with what it ships.
        d_.log.warn("hotUpdate: no local manifest; starting with the packaged resources");
        release();
        // Set before the screen is told, so that a Retry or Play from then on does nothing.
        handedOver_ = true;
        if (s) {
            s->setTips("No local files");
            s->setPer(0);
            s->hotUpdateEnd();
        }
        return;
    }
    if (s) s->setVersion(am_->localVersion());
    // Handler and watchdog are in place before update(), so even its first event finds them.
    am_->setEventHandler([this](const eng::AssetsEvent& e) { onEvent(e); });
    updateHandler_ = d_.scheduler.scheduleRepeat([this](float) { watchdog(); }, 1.0f, this);
    am_->update();
}

void hotUpdate::Repair() {
    if (handedOver_) {
        // The game's components already run on the patched files: only a fresh start leaves them.
        d_.log.info("hotUpdate: repair; the patch folder goes and the game starts again");
        release();
        eng::FileUtils::removeDirectory(d_.storage);
        if (HotUpdateOwner* owner = d_.owner) owner->restartReload();
        return;
    }
    d_.log.info("hotUpdate: repair; the patch folder goes");
    // The manager goes before the folder it works in; Retry then builds a new one, which has to
    // load its manifest without the patch.
    release();
    eng::FileUtils::removeDirectory(d_.storage);
    Retry();
}

void hotUpdate::Retry() {
    if (handedOver_) return;
    choosing_ = false;
    failures_ = 0;
    retryDelay_ = kFirstRetry;
    if (HotUpdateScreen* s = screen()) {
        s->showUpdateChoice(false);
        s->setTips("Checking Configuration");
        s->setTipsBottom("");
        s->setPer(0);
    }
    initHotUpdate();
}

void hotUpdate::Play() {
    if (handedOver_) return;
    d_.log.info("hotUpdate: the player goes on with the installed files");
    // A retry may be waiting for its delay; left scheduled, it would start an update while the
    // game is loading.
    if (retryId_) d_.scheduler.unschedule(retryId_);
    retryId_ = 0;
    stopWatchdog();
    release();
    choosing_ = false;
    handedOver_ = true;
    if (HotUpdateScreen* s = screen()) {
        s->showUpdateChoice(false);
        s->hotUpdateEnd();
    }
}

void hotUpdate::watchdog() {
    if (!tick_) return;
    // From 0, the first 15 calls pass and the 16th fails the attempt, hence kStallSeconds + 1 in
    // the message.
    if (++*tick_ <= kStallSeconds) return;
    failed(true, eng::AssetsFailure::Network, fmt::format("no progress for {} s", kStallSeconds + 1));
}

void hotUpdate::failed(bool cleanUp, eng::AssetsFailure failure, const std::string& cause, std::string tips) {
    if (progressed_) {
        // Files arrived: this attempt moved the update on, so the count and the back-off start again.
        failures_ = 0;
        retryDelay_ = kFirstRetry;
    }
    // When no file arrives, failures 1, 2 and 3 wait 1, 2 and 4 s, and the fourth reaches
    // kAttempts and opens the choice.
    ++failures_;
    const bool again = failures_ < kAttempts;
    // Logged before release(), since cause may refer to a message that belongs to the manager.
    d_.log.warn(fmt::format(
        "hotUpdate: {} ({}); attempt {} of {}{}", failureName(failure), cause, failures_, kAttempts,
        again ? fmt::format(", the next in {} s", retryDelay_) : std::string(", the player chooses")));
    // With cleanUp false, as for UpdateFailed, no event is sent and the _temp folder stays.
    if (cleanUp) event("res_upd_3");
    stopWatchdog();
    release();
    if (cleanUp) eng::FileUtils::removeDirectory(d_.storage + "/_temp");
    HotUpdateScreen* s = screen();
    if (s) {
        s->setTips(tips.empty() ? failureText(failure) : tips);
        s->setPer(0);
    }
    if (!again) {
        choosing_ = true;
        if (s) {
            s->setTipsBottom(lan("可以重试、修复，或使用已安装的文件进入游戏"));
            s->showUpdateChoice(true);
        }
        return;
    }
    // The timer and the tip both use the delay as it was before doubling.
    const double delay = retryDelay_;
    retryDelay_ *= 2;
    if (s) s->setTipsBottom(lan("{1}秒后重试", static_cast<int64_t>(delay)));
    retryId_ = d_.scheduler.scheduleOnce(
        [this](float) {
            // The timer has fired, so its id is cleared and initHotUpdate finds nothing to cancel.
            retryId_ = 0;
            initHotUpdate();
        },
        static_cast<float>(delay), this);
}

void hotUpdate::onEvent(const eng::AssetsEvent& e) {
    using C = eng::AssetsEventCode;
    HotUpdateScreen* s = screen();
    // Cut, not rounded: 99.9 shows as 99.
    const int p = static_cast<int>(e.percent);
    switch (e.code) {
        case C::Progression:
            if (e.assetId == eng::kVersionAssetId) {
                event("check_version");
                if (s) {
                    s->setTips("Checking Configuration");
                    s->setTipsBottom("");
                }
            } else if (e.assetId == eng::kManifestAssetId) {
                if (s) {
                    s->setTips(fmt::format("Checking Configuration: {}%", p));
                    s->setTipsBottom("");
                }
                // The manifest has begun to arrive, so the watchdog counts from 0 again.
                if (p != 0) tick_ = 0;
            } else {
                if (s) {
                    s->setTips(fmt::format("Downloading: {}%", p));
                    s->setPer(p);
                    s->setTipsBottom(fmt::format("Update Package Size: {}, {} Downloaded.",
                                                 formatSize(e.totalBytes), formatSize(e.downloadedBytes)));
                }
                // Once files are coming in the watchdog sleeps, and a stalled download is left to
                // the manager's stallTimeoutMs.
                tick_.reset();
            }
            return;
        case C::NewVersionFound:
            if (s) {
                s->setTips("Start Downloading");
                s->setPer(0);
            }
            event("res_upd_1");
            tick_ = 0;
            newVersion_ = true;
            return;
        case C::AlreadyUpToDate:
        case C::UpdateFinished:
            if (s) {
                s->setTips("Download Completed");
                s->setPer(100);
            }
            event("res_upd_2");
            // newVersion_, not the event code, tells endAttempt whether a restart is due.
            endAttempt();
            return;
        case C::UpdateFailed:
            failed(false, e.failure, e.message);
            return;
        case C::DownloadManifestFailed:
        case C::ParseManifestFailed:
            failed(true, e.failure, e.message);
            return;
        case C::NoLocalManifest:
            failed(true, eng::AssetsFailure::BadManifest, "the local manifest is gone", "No local files");
            return;
        case C::AssetUpdated:
            progressed_ = true;
            return;
        case C::AssetFailed:
            // A single file's failure is only logged; the attempt goes on until one of the events
            // above ends it.
            d_.log.warn("hotUpdate: " + e.assetId + ": " + e.message);
            return;
    }
}

void hotUpdate::endAttempt() {
    HotUpdateScreen* s = screen();
    stopWatchdog();
    failures_ = 0;
    if (newVersion_) {
        if (s && am_) s->setVersion(am_->localVersion());
        release();
        if (d_.owner) d_.owner->closeNotice();
        // The restart closes the login screen, which lets go of this object: nothing of it is used after.
        if (HotUpdateOwner* owner = d_.owner) owner->restartReload();
        return;
    }
    release();
    retryDelay_ = kFirstRetry;
    handedOver_ = true;
    if (s) {
        s->setPer(0);
        s->setTips("Update Completed");
        s->setTipsBottom("");
    }
    event("res_upd_succ");
    if (s) s->hotUpdateEnd();
}

}  // namespace zq
