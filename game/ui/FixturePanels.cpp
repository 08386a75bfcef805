/*
 * Supplies panels with small, predictable behaviour and registers them under several row
 * configurations. A common base writes each lifecycle hook to a shared journal, and the page,
 * popup and box add their widgets on top of it. The page opens the popup by name with a body text
 * and a callback, and the popup reports back through that callback. One static table pairs each
 * panel name with its row and class, and both the registration and the name list are built from
 * it.
 */
#include "game/ui/FixturePanels.h"

#include "engine/ui/Text.h"
#include "game/ui/CellsFixture.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ToolkitFixture.h"
#include "game/ui/widget/WidgetFixturePanels.h"

namespace zq {

namespace {

// Logs every hook; the subclasses add their widgets.
class FixturePanel : public Panel {
public:
    FixturePanel(PanelContext& ctx, std::shared_ptr<FixtureJournal> journal)
        : Panel(ctx), journal_(std::move(journal)) {}

    void init() override { log("init"); }
    void onEnter() override { log("onEnter"); }
    void onStart() override { log("onStart"); }
    void playOpenAnimEnd() override { log("playOpenAnimEnd"); }
    // Logs before closing, so onReturn comes ahead of whatever hooks the close triggers.
    void onReturn() override {
        log("onReturn");
        close();
    }
    void onEnd() override { log("onEnd"); }
    void onExit() override { log("onExit"); }

protected:
    void log(std::string_view hook) {
        // Without a journal the hooks still run and nothing is recorded. An entry reads like
        // fixturePage.onEnter.
        if (journal_) journal_->events.push_back(name() + "." + std::string(hook));
    }

private:
    // Shared with the factories and the other fixtures, so one list holds the events of all panels
    // in the order they happened.
    std::shared_ptr<FixtureJournal> journal_;
};

// A full-screen page: a tap counter and a button that opens the popup.
class FixturePage final : public FixturePanel {
public:
    using FixturePanel::FixturePanel;
    // The base is called first so the hook is logged before any widget work; the other overrides
    // here do the same.
    void init() override {
        FixturePanel::init();
        lblTaps_ = bind<eng::Text>("lblTaps");
        onTap("btnTap", [this] {
            ++taps_;
            if (lblTaps_) lblTaps_->setString(std::to_string(taps_));
        });
        onTap("btnOpen", [this] {
            PanelParams params(Value::record({{"body", Value("Opened from the page")}}));
            // The callback captures the page, so the page must still exist when the popup reports.
            // It overwrites the tap count on the label but leaves taps_ as it was.
            params.callbacks["done"] = [this](const Value&) {
                if (lblTaps_) lblTaps_->setString("done");
            };
            ctx().panels->open("fixturePopup", std::move(params));
        });
    }
    void onEnter() override {
        FixturePanel::onEnter();
        // Reset on entry rather than in init, so a page entered again starts from 0 and drops a
        // leftover "done".
        taps_ = 0;
        if (lblTaps_) lblTaps_->setString("0");
    }

private:
    eng::Text* lblTaps_ = nullptr;
    int taps_ = 0;
};

// A popup: its body from the parameters; OK reports through the opener's "done" callback.
class FixturePopup final : public FixturePanel {
public:
    using FixturePanel::FixturePanel;
    void init() override {
        FixturePanel::init();
        lblBody_ = bind<eng::Text>("layerBg/lblBody");
        onTap("btnClose", [this] { close(); });
        onTap("btnOk", [this] {
            // The callback is fetched before close and run after it, so reporting does not read
            // the parameters of a popup already told to close. A popup opened without "done" just
            // closes.
            PanelCallback done = callback("done");
            close();
            if (done) done(Value("ok"));
        });
    }
    void onEnter() override {
        // The body is read on each entry, so the label follows the parameters of the current
        // opening.
        FixturePanel::onEnter();
        if (lblBody_) lblBody_->setString(params().getString("body"));
    }

private:
    eng::Text* lblBody_ = nullptr;
};

// A box that closes on its button.
class FixtureBox final : public FixturePanel {
public:
    using FixturePanel::FixturePanel;
    void init() override {
        FixturePanel::init();
        onTap("btnClose", [this] { close(); });
    }
};

// Chooses the class a row creates; Plain is the logging base itself, with no widgets bound.
enum class FixtureKind { Page, Popup, Box, Plain };

struct FixtureRow {
    std::string name;
    PanelRow row;
    // Rows that name no kind become boxes, which is why most entries of the table leave it out.
    FixtureKind kind = FixtureKind::Box;
};

// Built on first use and kept for the program's life. The box rows share one layout and class and
// differ in name and row settings, so a difference in their behaviour comes from the row. The page
// stays first because fixturePanelNames keeps this order.
const std::vector<FixtureRow>& fixtureRows() {
    static const std::vector<FixtureRow> rows = {
        {"fixturePage",
         PanelRow{.path = "game.ui.fixture.fixturePage", .swallowTouches = true, .adaptType = 1},
         FixtureKind::Page},
        {"fixturePopup",
         PanelRow{.path = "game.ui.fixture.fixturePopup", .swallowTouches = true, .openType = 1},
         FixtureKind::Popup},
        {"fixtureBoxA", PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox"}},
        {"fixtureBoxB", PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox"}},
        {"fixtureBoxC", PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox"}},
        {"fixtureFree",
         PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox", .free = true}},
        {"fixtureCached",
         PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox", .swallowTouches = true}},
        {"fixtureLocked",
         PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox", .isCanClose = false}},
        {"fixtureOldParams",
         PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox", .isUseOldParams = true}},
        {"fixtureChild",
         PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox", .parent = "fixturePage"}},
        {"fixtureTitled",
         PanelRow{.path = "game.ui.fixture.fixtureTitled",
                  .csbName = "fixtureTitled",
                  .top = "nodeTop",
                  .name = "特训基地",
                  .adaptType = 1},
         FixtureKind::Plain},
    };
    return rows;
}

}  // namespace

std::vector<std::string> FixtureJournal::of(std::string_view panel) const {
    std::vector<std::string> out;
    // The dot belongs to the prefix, so asking for fixtureBox does not match fixtureBoxA.init. For
    // fixturePage, the entry fixturePage.onEnter comes back as onEnter.
    const std::string prefix = std::string(panel) + ".";
    for (const std::string& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
}

const std::vector<std::string>& fixturePanelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const FixtureRow& r : fixtureRows()) out.push_back(r.name);
        // These two have no entry in the table above, so their names are appended by hand.
        out.emplace_back(kToolkitFixture);
        out.emplace_back(kCellsFixture);
        return out;
    }();
    return names;
}

// Row and class are registered under the same name. Each factory captures the journal by value, so
// the journal lives at least as long as the factories and panels that write to it.
void registerFixturePanels(popInfo& rows, PanelFactory& panels, std::shared_ptr<FixtureJournal> journal) {
    registerToolkitFixture(rows, panels, journal);
    registerCellsFixture(rows, panels, journal);
    registerWidgetFixturePanels(rows, panels, journal);
    for (const FixtureRow& r : fixtureRows()) {
        rows.set(r.name, r.row);
        switch (r.kind) {
            case FixtureKind::Page:
                panels.add(r.name,
                           [journal](PanelContext& c) { return std::make_shared<FixturePage>(c, journal); });
                break;
            case FixtureKind::Popup:
                panels.add(r.name,
                           [journal](PanelContext& c) { return std::make_shared<FixturePopup>(c, journal); });
                break;
            case FixtureKind::Box:
                panels.add(r.name,
                           [journal](PanelContext& c) { return std::make_shared<FixtureBox>(c, journal); });
                break;
            case FixtureKind::Plain:
                panels.add(r.name,
                           [journal](PanelContext& c) { return std::make_shared<FixturePanel>(c, journal); });
                break;
        }
    }
}

}  // namespace zq
