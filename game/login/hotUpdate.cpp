#include "game/login/hotUpdate.h"

#include <fmt/format.h>

#include "engine/assets/FileUtils.h"
#include "engine/platform/HttpClient.h"

namespace zq {

std::optional<eng::Manifest> readLocalManifest(const eng::FileUtils& files, eng::HttpClient& http,
                                               const std::string& storage) {
    eng::AssetsManager am(files, http, std::string(kLocalManifest), storage);
    if (!am.isLocalManifestLoaded()) return std::nullopt;
    return *am.localManifest();
}

std::string formatSize(size_t bytes) {
    constexpr double kMB = 1024.0 * 1024.0;
    if (static_cast<double>(bytes) > kMB) return fmt::format("{:.2f}MB", static_cast<double>(bytes) / kMB);
    return fmt::format("{:.2f}KB", static_cast<double>(bytes) / 1024.0);
}

hotUpdate::hotUpdate(Deps deps) : d_(std::move(deps)) {
    initHotUpdate();
}

hotUpdate::~hotUpdate() {
    stopWatchdog();
    if (retryId_) d_.scheduler.unschedule(retryId_);
}

void hotUpdate::stopWatchdog() {
    if (updateHandler_) d_.scheduler.unschedule(updateHandler_);
    updateHandler_ = 0;
    tick_.reset();
}

void hotUpdate::release() {
    // The manager may be the caller (its event handler): it allows being destroyed there.
    if (am_) am_->setEventHandler({});
    am_.reset();
}

void hotUpdate::initHotUpdate() {
    if (retryId_) d_.scheduler.unschedule(retryId_);
    retryId_ = 0;
    stopWatchdog();
    release();
    newVersion_ = false;
    eng::AssetsManager::Options options;
    options.remoteBase = d_.remoteBase;
    am_ = std::make_unique<eng::AssetsManager>(d_.files, d_.http, std::string(kLocalManifest), d_.storage,
                                               options);
    HotUpdateScreen* s = screen();
    if (!am_->isLocalManifestLoaded()) {
        // Nothing to patch against: the game goes on with what it ships.
        d_.log.warn("hotUpdate: no local manifest; starting with the packaged resources");
        release();
        if (s) {
            s->setTips("No local files");
            s->setPer(0);
            s->hotUpdateEnd();
        }
        return;
    }
    if (s) s->setVersion(am_->localVersion());
    am_->setEventHandler([this](const eng::AssetsEvent& e) { onEvent(e); });
    updateHandler_ = d_.scheduler.scheduleRepeat([this](float) { watchdog(); }, 1.0f, this);
    am_->update();
}

void hotUpdate::Repair() {
    if (!am_) return;
    release();
    eng::FileUtils::removeDirectory(d_.storage);
    initHotUpdate();
}

void hotUpdate::watchdog() {
    if (!tick_) return;
    if (++*tick_ <= kStallSeconds) return;
    retry(true, "no progress for 16 s");
}

void hotUpdate::retry(bool cleanUp, const char* why) {
    d_.log.warn(fmt::format("hotUpdate: {}; trying again in {} s", why, retryDelay_));
    if (cleanUp) event("res_upd_3");
    stopWatchdog();
    release();
    if (cleanUp) eng::FileUtils::removeDirectory(d_.storage + "/_temp");
    const double delay = retryDelay_;
    retryDelay_ = std::min(kLongestRetry, retryDelay_ * 2);
    retryId_ = d_.scheduler.scheduleOnce(
        [this](float) {
            retryId_ = 0;
            initHotUpdate();
        },
        static_cast<float>(delay), this);
}

void hotUpdate::onEvent(const eng::AssetsEvent& e) {
    using C = eng::AssetsEventCode;
    HotUpdateScreen* s = screen();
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
                if (p != 0) tick_ = 0;
            } else {
                if (s) {
                    s->setTips(fmt::format("Downloading: {}%", p));
                    s->setPer(p);
                    s->setTipsBottom(fmt::format("Update Package Size: {}, {} Downloaded.",
                                                 formatSize(e.totalBytes), formatSize(e.downloadedBytes)));
                }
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
            endAttempt();
            return;
        case C::UpdateFailed:
            retry(false, "some files did not arrive");
            return;
        case C::DownloadManifestFailed:
            retry(true, "the remote manifest did not arrive");
            return;
        case C::ParseManifestFailed:
            if (s) s->setTips("Download Failed");
            retry(true, "the remote manifest does not parse");
            return;
        case C::NoLocalManifest:
            if (s) {
                s->setTips("No local files");
                s->setPer(0);
            }
            retry(true, "the local manifest is gone");
            return;
        case C::AssetUpdated:
        case C::AssetFailed:
            if (e.code == C::AssetFailed) d_.log.warn("hotUpdate: " + e.assetId + ": " + e.message);
            return;
    }
}

void hotUpdate::endAttempt() {
    HotUpdateScreen* s = screen();
    stopWatchdog();
    if (newVersion_) {
        if (s && am_) s->setVersion(am_->localVersion());
        release();
        if (d_.closeNotice) d_.closeNotice();
        // The restart closes the login screen, which lets go of this object: nothing of it is used after.
        std::function<void()> restart = d_.restartReload;
        if (restart) restart();
        return;
    }
    release();
    retryDelay_ = kFirstRetry;
    if (s) {
        s->setPer(0);
        s->setTips("Update Completed");
        s->setTipsBottom("");
    }
    event("res_upd_succ");
    if (s) s->hotUpdateEnd();
}

}  // namespace zq
