// login: the start screen. It shows the logo, the version and a bar with two tip lines, fetches the
// announcement list, runs the hot update, then brings the game's components in one group a frame, the UI
// sheets asynchronously, publishes the shared prices and checks the app against the patched resources.
// Then the pulsing start label: a tap on it, or anywhere on the background, runs the account login (the
// native login, the game server's connection and login, the first keep-alive) and enters the city.
//
// Every failure of the login brings the screen back to its start label. Replies, native answers and
// texture loads that arrive after the screen has closed reach nothing.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Actions.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/core/keys/LoginKeys.h"
#include "game/login/HttpFileDownLoad.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginPanels.h"
#include "game/login/LoginRules.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ServerInfo.h"
#include "game/login/SharedSheets.h"
#include "game/login/hotUpdate.h"
#include "game/net/api/LoginApi.h"
#include "game/rules/LoginOffers.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

// Returns a copy in which only the empty strings are filled from the store, so a value that is
// already set wins over a stored one. The object itself stays unchanged.
LoginSettings LoginSettings::withDefaultsFrom(const eng::KeyValueStore& settings) const {
    LoginSettings s = *this;
    if (s.resourceHost.empty()) s.resourceHost = settings.getStringForKey(kResourceHostKey, "");
    if (s.accountServiceUrl.empty()) s.accountServiceUrl = settings.getStringForKey(kAccountServiceKey, "");
    if (s.caFile.empty()) s.caFile = settings.getStringForKey(kCaFileKey, "");
    return s;
}

namespace {

// moveBarTip finds the tip among the bar's children by this tag, so the layout has to use the same
// number.
constexpr int kTipTag = 99999;
// Written by onEdit when a number is entered and read back by onEnter to fill the input label.
constexpr std::string_view kPassportKey = "passport";
constexpr std::string_view kPlaneSpine = "spine:ui.431101:4:1:0";
// Skeletons every screen soon needs, read once before any does; a missing one is skipped.
constexpr std::string_view kCommonSkeletonCacheTable[] = {"spine/ui/431001"};

// One object plays three parts: the panel, the screen the hot update draws on and the owner it
// reports to. onEnter starts either the hot update or the staged loading; both paths meet in
// hotUpdateEnd, which runs loadFunc frame by frame until endOfLoading shows the start label. From
// there stage_ guards the login, and each answer is checked against it before anything moves on.
class login final : public Panel, public HotUpdateScreen, public HotUpdateOwner {
public:
    login(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    bool hasOnReturn() const override { return false; }

    // Binds the nodes and sets the handlers; the state of each showing is set in onEnter. The
    // handlers look at updateGet_ at the moment of the tap, because it exists only between onEnter
    // and stopEverything.
    void init() override {
        bg01_ = bind("bg01");
        bg02_ = bind("bg02");
        loadingBack_ = bind("loadingBack_1");
        icon1_ = bind("icon1");
        icon2_ = bind("icon2");
        plane_ = bind("plane");
        barUpdate_ = bind<eng::LoadingBar>("barUpdate");
        lblTipsTop_ = bind<eng::Text>("lblTipsTop");
        lblTipsBottom_ = bind<eng::Text>("lblTipsBottom");
        lblVersion_ = bind<eng::Text>("lblVersion");
        lblStart_ = bind<eng::Text>("lblStart");
        btnNotice_ = bind<eng::Widget>("btn_notice");
        btnRepair_ = bind<eng::Widget>("btn_Repair");
        updateChoice_ = bind("updateChoice");
        inputBg_ = bind("inputBg");
        inputLabel_ = bind<eng::Text>("inputLabel");
        ckGuide_ = bind<eng::CheckBox>("ckGuide");
        lblCkGuide_ = bind<eng::Text>("lblCkGuide");

        onTap(btnNotice_, [this] {
            // The list is read when the button is tapped, so one that fetchNotice stored after
            // init is shown as well.
            ctx().panels->open("notice",
                               Value::record({{"notice", s_.globals ? s_.globals->notice : Value()}}));
        });
        onTap(lblStart_, [this] { onTouchEnterBtn(); });
        onTap(btnRepair_, [this] {
            if (updateGet_) updateGet_->Repair();
        });
        onTap(bind<eng::Widget>("btnUpdateRetry"), [this] {
            if (updateGet_) updateGet_->Retry();
        });
        onTap(bind<eng::Widget>("btnUpdateRepair"), [this] {
            if (updateGet_) updateGet_->Repair();
        });
        onTap(bind<eng::Widget>("btnUpdatePlay"), [this] {
            if (updateGet_) updateGet_->Play();
        });
        if (ckGuide_) {
            ckGuide_->addEventListener([this](eng::CheckBox& box, eng::CheckBoxEvent) {
                if (s_.globals) s_.globals->IS_OPEN_GUIDE = box.isSelected();
            });
        }
        lblCkGuide_->setVisible(false);
        ckGuide_->setVisible(false);
        if (inputBg_) inputBg_->setVisible(s_.debugMode);
        // The start label stays hidden until endOfLoading. This blocks the background tap too,
        // since the touch layer checks the label's visibility.
        setEnterEnabled(false);
        if (btnRepair_) {
            btnRepair_->setVisible(true);
            btnRepair_->setTouchEnabled(true);
        }
        if (inputBg_) {
            edit_ = createEdit(*inputBg_, inputLabel_);
            if (edit_)
                edit_->registerEventHandler(
                    [this](eng::EditBox& box, eng::EditBoxEvent e) { onEdit(box, e); });
        }
    }

    void onEnter() override {
        const bool googleBuild = s_.host && s_.host->platformLogin().value_or(0) == 1;
        if (icon1_) icon1_->setVisible(!googleBuild);
        if (icon2_) icon2_->setVisible(googleBuild);
        if (s_.platform) s_.platform->removeImgView(1);
        fetchNotice();
        startPlane();
        if (auto manifest = localManifest()) setVersion(manifest->version);
        if (lblStart_) {
            // Entering again would otherwise stack a second pulse on the first. One pulse takes a
            // second: half to grow to 1.2, half to shrink to 0.8.
            lblStart_->stopAllActions();
            lblStart_->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::ScaleTo::create(0.5f, 1.2f), eng::ScaleTo::create(0.5f, 0.8f)})));
        }
        addTouchLayer();
        if (s_.settings) {
            // 0 stands for no stored passport and leaves the label as it is.
            if (int64_t passport = s_.settings->getIntegerForKey(kPassportKey, 0); passport != 0)
                inputLabel_->setString(std::to_string(passport));
        }
        placeBackground();
        if (s_.debugMode) {
            if (lblCkGuide_) {
                lblCkGuide_->setString("是否开启新手引导");
                lblCkGuide_->setVisible(true);
            }
            if (ckGuide_) {
                ckGuide_->setVisible(true);
                ckGuide_->setSelected(true);
            }
        } else {
            lblCkGuide_->setVisible(false);
            if (ckGuide_) {
                ckGuide_->setVisible(false);
                ckGuide_->setSelected(false);
            }
        }
        // An interval of 0 runs the callback every frame.
        schedule(
            "barTip", [this](float) { moveBarTip(); }, 0);
        setTips("Checking Configuration");
        setPer(0);
        if (hotUpdateWanted()) {
            // Must come before the hot update is built: its constructor starts the first attempt
            // and asks screen() at once, which gives null while shown_ is false.
            shown_ = true;
            // When no local manifest loads, hotUpdateEnd is called from within this constructor,
            // before updateGet_ is assigned. The files and http references are good here because
            // hotUpdateWanted has checked both pointers.
            updateGet_ = std::make_unique<hotUpdate>(hotUpdate::Deps{
                .files = *ctx().files,
                .http = *s_.http,
                .scheduler = ctx().director.getScheduler(),
                .storage = patchFolder(),
                .remoteBase = s_.resource.resourceHost,
                .allowPlainHttp = s_.resource.allowPlainHttp,
                .owner = this,
                .text = &ctx().text,
                .log = ctx().log,
                .stallTimeoutMs = hotUpdate::kStallMs,
            });
        } else {
            // Without a hot update the staged loading starts directly, and with no updateGet_ the
            // repair button is hidden.
            hotUpdateEnd();
        }
        unschedule("loginProgress");
    }

    void onEnd() override { stopEverything(); }

    // Runs the same stop as onEnd; a second run finds the timers, the hot update and the plane's
    // skeleton already gone and does no harm.
    void onExit() override {
        stopEverything();
        if (bg01_) {
            if (eng::Node* layer = bg01_->getChildByName("touchNode")) {
                // The layer ends its touch before it leaves the tree. addTouchLayer puts in a new
                // one at the next onEnter.
                if (auto* t = dynamic_cast<TouchBase*>(layer)) t->exitTouch();
                layer->removeFromParent();
            }
        }
    }

    // ---- HotUpdateScreen ---------------------------------------------------------------------------------
    void setTips(const std::string& text) override { lblTipsTop_->setString(text); }
    void setTipsBottom(const std::string& text) override {
        lblTipsBottom_->setString(text);
        // size() counts bytes: an empty text or a single ASCII character hides the line, while one
        // Chinese character in UTF-8 takes three bytes and shows it.
        lblTipsBottom_->setVisible(text.size() > 1);
    }
    void setPer(double percent) override { barUpdate_->setPercent(static_cast<float>(percent)); }
    void setVersion(const std::string& version) override {
        // Without a platform and with manifest version 1.2.0 this reads "Ver.0-1.2.0".
        lblVersion_->setString("Ver." + apkVersion() + "-" + version);
    }
    // Starts the staged loading from step 0. The hot update calls it once it hands over; onEnter
    // calls it itself when no update is wanted.
    void hotUpdateEnd() override {
        // After a hot update the repair stays at hand (until a login starts): a patch that checked out
        // may still be the one to throw away.
        showRepair(updateGet_ != nullptr);
        showUpdateChoice(false);
        setPer(0);
        setTips("");
        setTipsBottom("");
        // Any loop still running is dropped before the counters are cleared, so only one loadFunc
        // steps through them.
        unschedule("loadFunc");
        isLoadRes_ = false;
        loadPer_ = 0;
        loadImage_ = 0;
        // Allows one reset of the player data for this loading; resetStore sets it again.
        storeReset_ = false;
        recordEvent("loading_1");
        schedule(
            "loadFunc", [this](float) { loadFunc(); }, 0);
    }

    void showUpdateChoice(bool shown) override {
        if (updateChoice_) updateChoice_->setVisible(shown);
    }

private:
    void showRepair(bool shown) {
        if (!btnRepair_) return;
        btnRepair_->setVisible(shown);
        btnRepair_->setTouchEnabled(shown);
    }

    // ---- Opening
    // ---------------------------------------------------------------------------------------------
    bool hotUpdateWanted() const {
        // onEnter dereferences files and http on the strength of this check, so both tests have to
        // stay in it.
        return s_.target != TargetPlatform::Windows && !s_.resource.resourceHost.empty() && s_.http &&
               ctx().files;
    }
    // The hot update writes here and localManifest reads here, so both must use the same path.
    // Repair deletes this folder whole, so nothing else should be kept in it.
    std::string patchFolder() const { return ctx().files->writablePath() + "/patch"; }
    // Nothing is kept between calls: each one builds a manager and loads the manifest again. Empty
    // without files or http, or when no manifest loads.
    std::optional<eng::Manifest> localManifest() const {
        if (!ctx().files || !s_.http) return std::nullopt;
        return readLocalManifest(*ctx().files, *s_.http, patchFolder());
    }
    // "0" stands in without a platform, both in the version label and in the store check of
    // endOfLoading.
    std::string apkVersion() const { return s_.platform ? s_.platform->getAPKVerName() : std::string("0"); }
    // ---- HotUpdateOwner ----------------------------------------------------------------------------------
    // The hot update finds the screen at each attempt; once this one has closed it finds none.
    HotUpdateScreen* screen() override { return shown_ ? this : nullptr; }
    void recordEvent(const std::string& key) override {
        if (s_.platform) s_.platform->recordEvent(key);
    }
    void closeNotice() override { ctx().panels->close("notice", true); }
    // May close this screen and with it destroy the hot update that is calling, so nothing follows
    // the call here.
    void restartReload() override {
        if (s_.host) s_.host->restartReload();
    }

    // Asks the resource host for the announcement list and stores it in the globals for the notice
    // button. Without a downloader or a host it does nothing, and a failed download leaves the
    // screen as it is.
    void fetchNotice() {
        if (!s_.downloader || s_.resource.resourceHost.empty()) return;
        s_.downloader->sendHttpRequest(remoteAssetUrl(s_.resource.resourceHost, "notice"),
                                       std::string(kServerInfoTaskId),
                                       whileShown([this](const HttpFileDownLoad::Outcome& out) {
                                           // Outcomes of other downloads are told apart by their
                                           // id and ignored.
                                           if (!out.succeeded() || out.id != kServerInfoTaskId) return;
                                           std::optional<Value> table = readServerInfoFile(out.path);
                                           if (!table) {
                                               ctx().log.warn("login: the announcement list does not read");
                                               return;
                                           }
                                           if (s_.globals)
                                               s_.globals->notice = noticeValue(readNoticeList(*table));
                                           btnNotice_->setVisible(true);
                                       }));
    }

    void startPlane() {
        if (!plane_ || !ctx().skeletons) return;
        // A skeleton left from an earlier showing is removed, so there is never more than one.
        if (eng::Node* old = plane_->getChildByName("planeSpine")) old->removeFromParent();
        std::shared_ptr<eng::SkeletonNode> spine =
            createSpineByFormat(*ctx().skeletons, kPlaneSpine, ctx().log);
        if (!spine) return;
        plane_->addChild(spine, 0, "planeSpine");
        // The repeating action keeps only a weak pointer, so it does not hold the skeleton alive
        // after it has been removed.
        std::weak_ptr<eng::SkeletonNode> weak = spine;
        // Every 16 s the animation "4" plays once on track 0, without looping.
        plane_->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::Delay::create(16.0f), eng::CallFunc::create([weak] {
                                       if (auto s = weak.lock()) s->setAnimation(0, "4", false);
                                   })})));
    }

    void addTouchLayer() {
        // One layer is enough; a second would hand each touch to the login twice.
        if (!bg01_ || bg01_->getChildByName("touchNode")) return;
        std::shared_ptr<TouchBase> layer = TouchBase::create();
        layer->setSwallowTouches(true);
        layer->onBegan = [this](TouchBase&, const eng::Touch&) {
            // While the label is hidden, during loading or a running login, the layer turns the
            // touch down.
            if (!lblStart_ || !lblStart_->isVisible()) return false;
            onTouchEnterBtn();
            return true;
        };
        bg01_->addChild(layer, root() ? root()->getLocalZOrder() + 1 : 1, "touchNode");
    }

    void placeBackground() {
        const double h = ctx().define.adaptSize.height;
        // Comes to h / 2 + 360: for a height of 1280, 1280 - 590 + 310 = 1000, with bg01 at 640.
        if (loadingBack_) loadingBack_->setPositionY(static_cast<float>(h - (h - 100) / 2 + 310));
        if (bg01_) bg01_->setPositionY(static_cast<float>(h / 2));
    }

    void onEdit(eng::EditBox& box, eng::EditBoxEvent e) {
        if (e == eng::EditBoxEvent::Began) {
            inputLabel_->setString("");
        } else if (e == eng::EditBoxEvent::Return) {
            const std::string text = box.getText();
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            // strtoll stops at the first character that is no digit, so the text counts as a
            // number only if end reached its last byte: "123" passes, "12a" and an empty text do
            // not.
            if (text.empty() || end != text.c_str() + text.size()) {
                inputLabel_->setString(ctx().lan("只能是数字，明白？"));
            } else {
                inputLabel_->setString(text);
                if (s_.settings) s_.settings->setIntegerForKey(kPassportKey, n);
            }
            // The label shows the result; the box is emptied so that the next edit starts afresh.
            box.setText("");
        }
    }

    // The bar's tip follows its percent, polled each frame; hidden from 100 on.
    void moveBarTip() {
        const float percent = barUpdate_->getPercent();
        // Nothing to do while the percent stands still. The first poll always goes on, because
        // lastTipPercent_ is still empty.
        if (lastTipPercent_ && *lastTipPercent_ == percent) return;
        lastTipPercent_ = percent;
        eng::Node* tip = barUpdate_->getChildByTag(kTipTag);
        if (!tip) return;
        const eng::Size size = barUpdate_->getContentSize();
        // A bar that fills from the other side is measured from its far end: at 25 percent and a
        // width of 600 the tip sits at x 150, or at 450 with direction Right.
        const float along =
            barUpdate_->getDirection() == eng::LoadingBarDirection::Right ? 100 - percent : percent;
        tip->setPosition(eng::Vec2{along * size.width / 100, size.height / 2});
        tip->setScale(1);
        tip->setVisible(percent < 100);
    }

    // Shared by onEnd and onExit. It stops the loading, the login's bar, the hot update and the
    // plane, and can be run twice.
    void stopEverything() {
        unschedule("loadFunc");
        unschedule("loginProgress");
        // The destructor cancels the watchdog and a waiting retry, both of which would otherwise
        // call into this screen.
        updateGet_.reset();
        shown_ = false;
        if (plane_) {
            plane_->stopAllActions();
            if (eng::Node* spine = plane_->getChildByName("planeSpine")) {
                if (auto* s = dynamic_cast<eng::SkeletonNode*>(spine)) s->clearTracks();
                spine->removeFromParent();
            }
        }
        // A connection or login answer that still comes in finds the wrong stage and is dropped.
        stage_ = Stage::Ready;
    }

    // ---- Staged loading
    // --------------------------------------------------------------------------------------
    void updateLoadProgress(int percent) {
        setPer(percent);
        setTips(ctx().text.lan("加载配置...{1}%", {Value(int64_t{percent})}));
    }

    // One step of the loading per frame. loadPer_ is both the percent on the bar and the number of
    // the step, so changing it moves the bar and picks the work. The last part runs 95 for the
    // skeletons, 98 for the game data and 100 for the end.
    void loadFunc() {
        updateLoadProgress(loadPer_);
        if (const LoadStep* step = loadStepAt(loadPer_)) {
            for (std::string_view component : step->components)
                if (s_.host) s_.host->loadComponent(component);
            // The count at the end of the function still adds one, so the next frame handles the
            // step after counterTo.
            if (step->counterTo) loadPer_ = *step->counterTo;
        } else if (loadPer_ == kSheetPhaseStep && !isLoadRes_ && !sheetsStarted_) {
            startSheets();
        } else if (loadPer_ == kSheetsDonePercent) {
            readSkeletons();
            // Becomes 98 at the end of this frame, so initGameData runs in the next one.
            loadPer_ = 97;
        } else if (loadPer_ == 98) {
            initGameData();
        } else if (loadPer_ == 100) {
            endOfLoading();
            // Returns before the count: the loop has been unscheduled and the counter stays at
            // 100.
            return;
        }
        // While textures load the counter stands still here, and the texture callbacks move it
        // instead.
        if (!isLoadRes_) ++loadPer_;
    }

    // Picks the sheets that can be found and requests their textures. The frame loop waits on
    // isLoadRes_ until the last texture has answered or there turns out to be nothing to load.
    void startSheets() {
        sheetsStarted_ = true;
        isLoadRes_ = true;
        sheets_.clear();
        for (std::string_view name : kLoginSheets) {
            const std::string plist = "ui/plist/" + std::string(name) + ".plist";
            std::optional<std::string> full = ctx().files ? ctx().files->fullPathFor(plist) : std::nullopt;
            // A sheet is kept only if its plist resolves to a full path that differs from the name
            // asked for; the others are left out of the count.
            if (full && !full->empty() && *full != plist) sheets_.emplace_back(name);
        }
        // Counted before the first request, so that every callback compares with the final number.
        sheetRequests_ = static_cast<int>(sheets_.size());
        eng::TextureCache* textures = ctx().ui ? ctx().ui->textures.get() : nullptr;
        if (sheetRequests_ == 0 || !textures) {
            sheetsDone();
            // Still inside this frame's step: the frame's own count brings the counter to 95.
            --loadPer_;
            return;
        }
        for (const std::string& name : sheets_) {
            textures->addImageAsync("ui/plist/" + name + ".png", whileShown([this](eng::TexturePtr) {
                                        // The texture itself is not looked at: an image that
                                        // failed to load counts as well and cannot hold up the
                                        // loading.
                                        ++loadImage_;
                                        loadPer_ = sheetPercent(loadImage_, sheetRequests_);
                                        setPer(loadPer_);
                                        // Only the last answer finishes the phase, whatever order
                                        // the textures come in.
                                        if (loadImage_ >= sheetRequests_) sheetsDone();
                                    }));
        }
    }

    // Registers the frames of all requested sheets in one go, after the textures have answered,
    // and lets the frame loop run on from kSheetsDonePercent.
    void sheetsDone() {
        if (ctx().ui && ctx().ui->frames && ctx().files)
            for (const std::string& name : sheets_)
                loadSheet(*ctx().ui->frames, *ctx().files, name, ctx().log);
        loadPer_ = kSheetsDonePercent;
        setPer(loadPer_);
        isLoadRes_ = false;
        sheetsStarted_ = false;
    }

    void readSkeletons() {
        if (!ctx().skeletons || !ctx().files) return;
        for (std::string_view name : kCommonSkeletonCacheTable) {
            const std::string skel = std::string(name) + ".skel";
            if (!ctx().files->isFileExist(skel)) continue;
            ctx().skeletons->load(name, skel, std::string(name) + ".atlas");
        }
        if (ctx().ui && ctx().ui->textures)
            ctx().log.info("login: " + std::to_string(ctx().ui->textures->size()) + " textures cached");
    }

    void initGameData() {
        // Copies the published prices to the globals, where code without access to the login
        // services can read them.
        if (s_.globals && s_.prices) s_.globals->prices = s_.prices->published();
        if (ctx().sound && s_.settings) {
            // Music and effects are on until the player has stored something else.
            ctx().sound->setCanPlayBGM(s_.settings->getBoolForKey("is_play_music", true));
            ctx().sound->setCanPlayEffect(s_.settings->getBoolForKey("is_play_effect", true));
        }
        if (loginBegun()) {
            // Its reply may already be stored: emptying the store now would lose the player.
            storeReset_ = true;
            ctx().log.info("login: a login is under way, the player data is kept");
            return;
        }
        resetStore();
    }

    // This screen's login, or one started beside it (the login values then carry its key).
    bool loginBegun() const { return stage_ != Stage::Ready || (s_.fields && !s_.fields->login_key.isNil()); }
    // Once per loading, and never after a login has begun.
    void resetStore() {
        if (storeReset_) return;
        storeReset_ = true;
        ctx().data.init();
    }

    void endOfLoading() {
        // The loop ends here; a further frame at 100 would run this function again.
        unschedule("loadFunc");
        setTips(ctx().lan("完毕"));
        bool show = true;
        // Windows skips the store check, and the start label shows at once.
        if (s_.target != TargetPlatform::Windows) {
            if (std::optional<eng::Manifest> manifest = localManifest();
                manifest && storeUpdateNeeded(manifest->engineVersion, apkVersion())) {
                // The start label stays hidden, and with it the background tap, so an app that is
                // too old for the resources cannot log in.
                show = false;
                ConfirmTipsParams p;
                p.strTitle = ctx().lan("提示");
                p.strContent = ctx().lan("请前往应用商店下载最新版本的游戏。");
                p.strCancel = ctx().lan("退出");
                p.strConfirm = ctx().lan("前往");
                // The callbacks hold the host and platform pointers rather than this screen, so
                // they still work if the dialog outlives it.
                p.cancelCallback = [host = s_.host] {
                    if (host) host->exitGame();
                };
                p.confirmCallback = [platform = s_.platform] {
                    if (platform) platform->GotoGooglePlay();
                };
                if (ctx().hooks.showConfirmTips) ctx().hooks.showConfirmTips(std::move(p));
            }
        }
        if (show) setEnterEnabled(true);
        // Recorded even when the player is sent to the store: it marks the end of loading, not a
        // login.
        recordEvent("init_succ");
    }

    // ---- Account login
    // ---------------------------------------------------------------------------------------
    enum class Stage { Ready, NativeLogin, BindingWait, Connecting, GameLogin, Entering };

    // Visibility is more than looks: onTouchEnterBtn and the touch layer both refuse a login while
    // the label is hidden.
    void setEnterEnabled(bool on) {
        lblStart_->setVisible(on);
        lblStart_->setTouchEnabled(on);
    }

    void startProgress() {
        // Twenty times a second.
        schedule(
            "loginProgress", [this](float) { update(); }, 0.05f);
    }

    // Moves the bar and watches the connection. tick_ is the mark of the current stage and pro_
    // the value shown; loginBarStep works out the next pro_ from both.
    void update() {
        pro_ = loginBarStep(pro_, tick_);
        setPer(pro_);
        // A failed dial drops the connection without telling the dialler.
        if (stage_ == Stage::Connecting && s_.host && !s_.host->connectionUp()) onPlatformLogin(false);
        // Losing the connection while the game login is out would leave the player waiting, so the
        // screen goes back to its start label.
        if (stage_ == Stage::GameLogin && s_.host && !s_.host->connectionUp()) backToReady();
    }

    // Starts a login. The stages run NativeLogin, Connecting, GameLogin, Entering, with
    // BindingWait before Connecting when the account is not bound. A tap on the label may reach
    // both the label and the background layer; the check of stage_ lets only the first one
    // through.
    void onTouchEnterBtn() {
        if (stage_ != Stage::Ready || !lblStart_ || !lblStart_->isVisible()) return;
#ifndef NDEBUG
        if (s_.debugMode) {
            // A debug build logs in from the packaged server list, which this catalogue does not carry.
            ctx().log.warn("login: no packaged server list for the debug login");
            return;
        }
#endif
        // A loading that has not reached its reset yet resets now, before anything of the login arrives.
        resetStore();
        tick_ = 60;
        pro_ = 0;
        setTips(ctx().lan("正在获取账户信息"));
        unschedule("loginProgress");
        startProgress();
        setEnterEnabled(false);
        showRepair(false);
        // Set before an answer can come: without a bridge onPlatformAnswer(false) runs within this
        // very call, and at Ready it would return early and leave the start label hidden.
        stage_ = Stage::NativeLogin;
        setHandler(keys::platform_login, [this](const Value& ok) {
            onPlatformAnswer(ok.truthy());
            return Value();
        });
        if (s_.platform && s_.platform->hasBridge()) {
            // The native side is given the local manifest's version, or an empty string when none
            // loads.
            s_.platform->onLoginSDK(localManifest() ? localManifest()->version : std::string());
        } else {
            // No native layer answers: as a failed native login.
            onPlatformAnswer(false);
        }
    }

    // Takes the native login's answer, whose values are read from the login fields and not from
    // the message. It can run more than once per login: in BindingWait the screen waits for the
    // next answer.
    void onPlatformAnswer(bool ok) {
        // A refusal that arrives when no login is running changes nothing on the screen.
        if (stage_ == Stage::Ready && !ok) return;
        LoginFields* f = s_.fields;
        // Going on takes a positive answer and a numeric server_status of exactly 1; anything else
        // ends in the maintenance text below.
        if (ok && f && f->server_status.isNumber() && f->server_status.asInt() == 1) {
            const int flavour = s_.host ? s_.host->platformLogin().value_or(0) : 0;
            // A missing gg_client counts as bound; only a value that reads as 0 makes the player
            // wait.
            const bool bound = f->gg_client.isNil() || f->gg_client.asInt(0) != 0;
            // Flavour 2 never waits for a binding, and isBind lets an account pass whose field
            // still says 0.
            if (flavour == 2 || bound || (s_.platform && s_.platform->isBind)) {
                tick_ = 90;
                // Set before the address is checked, because onPlatformLogin ignores every call
                // outside Connecting, including the failure reported a few lines down.
                stage_ = Stage::Connecting;
                setTips(ctx().lan("正在连接服务器"));
                LoginApi* api = s_.host ? s_.host->loginApi() : nullptr;
                if (!api || !f->serverip.isString() || !f->server_port.isNumber() ||
                    f->server_port.asInt() <= 0) {
                    // An answer without a port names no server to dial.
                    ctx().log.warn("login: the account login named no game server");
                    onPlatformLogin(false);
                    return;
                }
                // The dial answers through onPlatformLogin. A dial that fails silently is caught
                // by update instead.
                api->linkServer(std::string(f->serverip.str()), static_cast<int>(f->server_port.asInt()),
                                whileShown([this](bool connected) { onPlatformLogin(connected); }));
            } else {
                tick_ = 80;
                // Nothing is scheduled for this stage: the bar moves towards 80 until another
                // platform_login answer arrives.
                stage_ = Stage::BindingWait;
                if (s_.platform) s_.platform->isBind = false;
            }
            return;
        }
        tick_ = 0;
        setPer(0);
        setTips(ctx().lan("服务器正在维护"));
        backToReady();
    }

    void onPlatformLogin(bool connected) {
        // update may have given up on the dial already; an answer after that finds the stage at
        // Ready and is dropped.
        if (stage_ != Stage::Connecting) return;
        if (!connected) {
            setPer(0);
            backToReady();
            return;
        }
        tick_ = 99;
        stage_ = Stage::GameLogin;
        setTips(ctx().lan("服务器登陆成功"));
        LoginApi* api = s_.host ? s_.host->loginApi() : nullptr;
        LoginFields* f = s_.fields;
        // Without an API or the login fields there is nothing to log in with, so the player gets
        // the start label back.
        if (!api || !f) return backToReady();
        // Stays empty when no push token is known, which is different from sending an empty one.
        std::optional<std::string> push;
        if (f->googlefcm.isString()) push = std::string(f->googlefcm.str());
        // The first callback brings the reply with its message. The second passes on failures
        // only, so a success is not handled twice.
        api->startLogin(f->server_id.asInt(0), f->account_id.asInt(0),
                        f->login_key.isString() ? std::string(f->login_key.str()) : "", push,
                        whileShown([this](const RpcRet& ret, const Value& msg) { onLoginSuccess(ret, msg); }),
                        whileShown([this](const RpcRet& ret) {
                            if (ret.retcode != WCODE::OK) onLoginSuccess(ret, Value());
                        }));
    }

    // Takes both outcomes, in spite of its name. A failure reported through both callbacks is
    // handled once, since the first one leaves GameLogin.
    void onLoginSuccess(const RpcRet& ret, const Value&) {
        if (stage_ != Stage::GameLogin) return;
        tick_ = 100;
        // Done for a refused login as well: from here on the downloader no longer calls back.
        if (s_.downloader) s_.downloader->setCallBackFunc({});
        if (ret.retcode != WCODE::OK) {
            tick_ = 0;
            setPer(0);
            backToReady();
            return;
        }
        // In this stage further taps are refused and update no longer reacts to a lost connection.
        stage_ = Stage::Entering;
        recordEvent("gameserver_conn_succ");
        if (s_.platform) {
            // The user id comes from the player data; a missing one is sent as 0, as is the level
            // without a host.
            s_.platform->CountlyInfo(ctx().data.get("user").getInt("user_id", 0),
                                     s_.host ? s_.host->userLevel() : 0,
                                     localManifest() ? localManifest()->version : std::string());
        }
        enterGame();
    }

    // Prepares clock, guide and chat, then changes the scene. The switch comes last because it may
    // close this screen.
    void enterGame() {
        if (LoginApi* api = s_.host ? s_.host->loginApi() : nullptr) api->updateClockOffsets();
        if (s_.host) s_.host->restartGameGuideData();
        if (s_.host) s_.host->chatCreate();
        // Stopped before the bar is set to 100, since one more update would write pro_ over it.
        unschedule("loginProgress");
        setPer(100);
        if (s_.host) s_.host->switchScene("city");
    }

    // The common way back after a failed login. Bar and tips are left to the caller; repair
    // returns only if this screen ran a hot update.
    void backToReady() {
        stage_ = Stage::Ready;
        setEnterEnabled(true);
        showRepair(updateGet_ != nullptr);
    }

    LoginServices& s_;
    // Plain pointers bound in init; the layout owns the nodes.
    eng::Node* bg01_ = nullptr;
    eng::Node* bg02_ = nullptr;
    eng::Node* loadingBack_ = nullptr;
    eng::Node* icon1_ = nullptr;
    eng::Node* icon2_ = nullptr;
    eng::Node* plane_ = nullptr;
    eng::LoadingBar* barUpdate_ = nullptr;
    eng::Text* lblTipsTop_ = nullptr;
    eng::Text* lblTipsBottom_ = nullptr;
    eng::Text* lblVersion_ = nullptr;
    eng::Text* lblStart_ = nullptr;
    eng::Widget* btnNotice_ = nullptr;
    eng::Widget* btnRepair_ = nullptr;
    eng::Node* updateChoice_ = nullptr;
    eng::Node* inputBg_ = nullptr;
    eng::Text* inputLabel_ = nullptr;
    eng::CheckBox* ckGuide_ = nullptr;
    eng::Text* lblCkGuide_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;

    // The staged loading.
    int loadPer_ = 0;
    // Textures answered so far, failed ones included; the phase ends when it reaches
    // sheetRequests_.
    int loadImage_ = 0;
    // True while textures are on their way; it stops loadFunc from counting.
    bool isLoadRes_ = false;
    bool storeReset_ = false;
    // Keeps loadFunc from starting the sheets a second time while the counter stands at their
    // step.
    bool sheetsStarted_ = false;
    int sheetRequests_ = 0;
    std::vector<std::string> sheets_;
    // Null before onEnter, after stopEverything and whenever no hot update is wanted; the buttons
    // and showRepair depend on that.
    std::unique_ptr<hotUpdate> updateGet_;
    bool shown_ = false;  // the hot update's screen is this one, until it stops
    // Empty until the first poll, so that the tip is placed at least once.
    std::optional<float> lastTipPercent_;

    // The login.
    Stage stage_ = Stage::Ready;
    // The mark for the bar: 60 native login, 80 binding wait, 90 connecting, 99 game login, 100
    // once it has answered, 0 after a refusal.
    int tick_ = 0;
    int pro_ = 0;
};

}  // namespace

namespace {

// The native layer and the languages, for the features that cannot reach this folder.
class LoginDevice final : public DeviceServices {
public:
    // Holds the services by reference, so they must live as long as this offer does.
    explicit LoginDevice(LoginServices& s) : s_(s) {}
    int64_t uiLan() const override { return s_.host ? s_.host->getLan() : 0; }
    int64_t chatLan() const override { return s_.host ? s_.host->getChatLan() : 0; }
    // The platform is used without a check here and below, because registerLoginFeature provides
    // this object only when there is one.
    std::string deviceLang() const override { return s_.platform->getSdkLanguage(); }
    std::string apkVersion() const override { return s_.platform->getAPKVerName(); }
    void copyToClipboard(const std::string& text) const override { s_.platform->copyToClipboard(text); }
    void openUrl(const std::string& url) const override { s_.platform->platformURL(url); }
    std::string communityUrl() const override { return ProfileLinks::community(s_.settings, 1); }
    void getUserInfo() const override { s_.platform->getUserInfo(); }
    void recordEvent(const std::string& key) const override { s_.platform->recordEvent(key); }

private:
    LoginServices& s_;
};

// The native login's push token and its way to the game server.
class LoginPushTokens final : public PushTokens {
public:
    explicit LoginPushTokens(LoginServices& s) : s_(s) {}
    std::optional<bool> haveGoogleFcm() const override {
        // Three answers are possible: nothing when the field holds no bool, otherwise true or
        // false. The fields pointer needs no check, as this object is provided only when it is
        // set.
        if (!s_.fields->haveGoogleFcm.isBool()) return std::nullopt;
        return s_.fields->haveGoogleFcm.asBool(false);
    }
    void setHaveGoogleFcm(bool have) const override { s_.fields->haveGoogleFcm = Value(have); }
    std::string googlefcm() const override {
        return s_.fields->googlefcm.isString() ? std::string(s_.fields->googlefcm.str()) : "";
    }
    void sendPushToken(const std::string& token) const override {
        // The token travels with a keep-alive. Without a login API it is dropped, not stored for
        // later.
        if (LoginApi* api = s_.host ? s_.host->loginApi() : nullptr) api->KeepAlive(false, {}, token);
    }

private:
    LoginServices& s_;
};

}  // namespace

// Adds the login's panels, its scene and the two offers to the registry. The factories keep a
// reference to services, which therefore has to outlive the registry and each panel made from it.
void registerLoginFeature(FeatureRegistry& registry, LoginServices& services) {
    registry.panels.add("login", [&services](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<login>(ctx, services);
    });
    registry.panels.add("setServer", [&services](PanelContext& ctx) { return makeSetServer(ctx, services); });
    registry.panels.add("notice", [](PanelContext& ctx) { return makeNotice(ctx); });
    registry.panels.add("evaluate", [&services](PanelContext& ctx) { return makeEvaluate(ctx, services); });
    registry.panels.add("setAccount",
                        [&services](PanelContext& ctx) { return makeSetAccount(ctx, services); });
    registry.panels.add("setAccountSwitch",
                        [&services](PanelContext& ctx) { return makeSetAccountSwitch(ctx, services); });
    registerProfilePanels(registry, services);
    // Without feature services only the panels are registered; the scene and the offers need them.
    if (!registry.services) return;
    // The scene the game starts in and comes back to on a restart.
    const FeatureServices& s = *registry.services;
    // The result of find is used unchecked, so the SceneHost has to be on offer before this
    // function is called.
    s.offers.find<SceneHost>()->addScene(
        "login", [&panels = s.panelMgr](const Value& params) -> std::shared_ptr<GameScene> {
            return std::make_shared<LoginScene>(params, panels);
        });
    // What provide returns goes into registry.owned, which ties the offer to the registry's
    // lifetime.
    if (services.platform)
        registry.owned.push_back(s.offers.provide<DeviceServices>(std::make_shared<LoginDevice>(services)));
    if (services.fields)
        registry.owned.push_back(s.offers.provide<PushTokens>(std::make_shared<LoginPushTokens>(services)));
}

}  // namespace zq
