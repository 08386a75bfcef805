// The settings pages and the profile popups on a headless game: real taps through the screen driver,
// typing through the edit boxes' events, and the requests caught by the recording sink and answered by
// hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/city/city_main.h"
#include "game/core/Gift.h"
#include "game/core/Language.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/FixturePanels.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Every visible node named `name` below root, top row first.
std::vector<eng::Node*> visibleNamed(eng::Node* root, const std::string& name) {
    // Each entry pairs a sort key with its node: the key is the negated world height, so an
    // ascending sort puts the highest node first.
    std::vector<std::pair<float, eng::Node*>> found;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        // A hidden node ends the walk for its whole subtree, so a child that is itself visible but
        // sits under a hidden parent is not reported.
        if (!n || !n->isVisible()) return;
        // World space is needed because the nodes found can have different parents, whose local
        // positions can't be compared. A node at y 300 gets key -300 and sorts before one at y
        // 100, key -100.
        if (n->getName() == name) found.emplace_back(-n->convertToWorldSpace({0, 0}).y, n);
        for (const eng::NodePtr& c : n->getChildren()) walk(c.get());
    };
    walk(root);
    // The sort is stable, so nodes at the same height, such as heads in one grid row, stay in tree
    // order.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<eng::Node*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// Adds nothing to Panel but its constructors: the tests only ask the panel manager whether
// battleTeamSet is shown, so no behaviour is needed.
class TeamSetStub final : public Panel {
public:
    using Panel::Panel;
};

// Fixture for the page tests. A test stores the data a page reads, opens the page, taps or types,
// looks at the recorded request and plays the server through answer(). Nothing replies by itself,
// so a request stays pending until a test answers it.
struct ProfileScreens : test::ScreenGame {
    ProfileScreens() : ScreenGame("profile-") {
        wiring = [](Game& g) {
            // Where the real team screen is registered it keeps its own layout, whose children it needs.
            if (g.panels.find("battleTeamSet")) return;
            // The row and the panel class are entered under the same name, and both are needed to
            // open it. The stub borrows the setSound layout since its content is never looked at.
            g.popInfo.set(
                "battleTeamSet",
                PanelRow{.path = "game.ui.battle.battleTeamSet", .csbName = "setSound", .openType = 1});
            g.panels.add<TeamSetStub>("battleTeamSet");
        };
    }
    // The base SetUp has to come first because game() is used right after it. Requests made during
    // the base SetUp therefore don't reach this recorder.
    void SetUp() override {
        ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }

    // Several tests use the result without a null check, so call it for a panel that has been
    // opened.
    Panel* panel(std::string_view name) { return game().pnlMgr.get(name); }
    // Searches from the newest request back, so after a retry it gives the second request and not
    // the refused one. The result points into the recorder's own list and is null when no request
    // has that name.
    const RecordedRequest* sent(const std::string& name) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Counts over the whole test. Answering a request doesn't remove it, so a test that repeats a
    // step has to compare with an earlier count.
    size_t count(const std::string& name) {
        return static_cast<size_t>(std::count_if(recorder.sent.begin(), recorder.sent.end(),
                                                 [&](auto& r) { return r.name == name; }));
    }
    // Plays the server's reply to the newest request of that name by running its callback, then
    // lets the screen advance so popups and toasts can settle. The code is the call's own result,
    // separate from any ret_code in the body. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void answer(const std::string& name, Value body, int64_t code = WCODE::OK) {
        const RecordedRequest* r = sent(name);
        ASSERT_NE(r, nullptr) << "no " << name;
        r->callback(RpcRet{.retcode = code}, body);
        screen().wait(0.1);
    }
    // The tap goes to a screen position and not to the node, so the node must be in view and not
    // covered by something else.
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
    }
    // The edit box is found as the child of inputBg with tag 99. A missing panel, a missing
    // background or a child of another type gives null.
    eng::EditBox* edit(std::string_view name) {
        Panel* p = panel(name);
        eng::Node* bg = p ? p->child("inputBg") : nullptr;
        return bg ? dynamic_cast<eng::EditBox*>(bg->getChildByTag(99)) : nullptr;
    }
    // Goes through a whole edit: begin, type, return. Each call starts from an empty entry, which
    // is why the length cases can be typed one after another and the label still equals the last
    // text alone.
    void type(std::string_view name, const std::string& text) {
        eng::EditBox* box = edit(name);
        ASSERT_NE(box, nullptr);
        box->beginEditing();
        box->typeText(text);
        box->pressReturn();
        screen().frame();
    }
    // The panel must be open, since it is used unchecked. A null child or one that isn't a Widget
    // counts as not touchable.
    bool touchable(std::string_view panelName, std::string_view child) {
        auto* w = dynamic_cast<eng::Widget*>(panel(panelName)->child(child));
        return w && w->isTouchEnabled();
    }
    std::string lan(std::string_view s) { return game().text.lan(s); }

    RecordingRequestSink recorder;
};

// -- Notification options ----------------------------------------------------------------------------------

TEST_F(ProfileScreens, NoticeBitsKeepTheChatBitsAndAConfirmedValueIsKept) {
    // 3 sets the two lowest bits, which belong to none of the boxes tapped here and must survive
    // the save.
    game().data.setType("user_option", "bit_flag", Value(int64_t{3}));
    screen().open("setNotice");
    screen().wait(0.5);
    // The list is read only after the page has had time to open. Top row first, so rows[0] is the
    // topmost option.
    std::vector<eng::Node*> rows = visibleNamed(panel("setNotice")->child("list"), "Panel_1");
    ASSERT_EQ(rows.size(), 4u);
    tapNode(rows[0]);  // the union boss
    screen().tap("setNotice/btn01");
    screen().wait(0.1);
    const RecordedRequest* r = sent("ReqSetUserOption");
    ASSERT_NE(r, nullptr);
    // The tapped row adds 16 to the stored 3, giving 19. A request built from this page's boxes
    // alone would have lost the 3.
    EXPECT_EQ(r->msg.get("user_option").get("bit_flag").asInt(), 19);
    EXPECT_TRUE(r->msg.get("user_option").get("country").isNil()) << "only the changed field is sent";
    answer("ReqSetUserOption", Value::newTable());
    EXPECT_FALSE(game().pnlMgr.isShow("setNotice"));
    EXPECT_EQ(toast(), lan("设置成功"));
    EXPECT_EQ(game().data.get("user_option", "bit_flag").asInt(), 19) << "the page reopens from it";
}

TEST_F(ProfileScreens, NoticeTickedAndUntickedSendsNothingAndAnErrorKeepsThePage) {
    // Only 0x40 is set, the bit of the third row, which the second half of the test unticks.
    game().data.setType("user_option", "bit_flag", Value(int64_t{0x40}));
    screen().open("setNotice");
    screen().wait(0.5);
    std::vector<eng::Node*> rows = visibleNamed(panel("setNotice")->child("list"), "Panel_1");
    ASSERT_EQ(rows.size(), 4u);
    tapNode(rows[1]);
    // The rows are looked up again so the second tap doesn't depend on nodes collected before the
    // first one changed the page.
    rows = visibleNamed(panel("setNotice")->child("list"), "Panel_1");
    tapNode(rows[1]);
    screen().tap("setNotice/btn01");
    screen().wait(0.1);
    // Two taps bring the flag back to 0x40. Confirm compares with the stored value and not with
    // whether something was tapped, so the page just closes.
    EXPECT_EQ(count("ReqSetUserOption"), 0u);
    EXPECT_FALSE(game().pnlMgr.isShow("setNotice"));

    // Unticking the set bit: the request carries it removed; an error leaves the page and the store alone.
    screen().open("setNotice");
    screen().wait(0.5);
    rows = visibleNamed(panel("setNotice")->child("list"), "Panel_1");
    tapNode(rows[2]);
    screen().tap("setNotice/btn01");
    screen().wait(0.1);
    // Exactly one, because the first half of the test sent nothing.
    ASSERT_EQ(count("ReqSetUserOption"), 1u);
    EXPECT_EQ(sent("ReqSetUserOption")->msg.get("user_option").get("bit_flag").asInt(), 0);
    answer("ReqSetUserOption", Value::newTable(), 5);
    EXPECT_TRUE(game().pnlMgr.isShow("setNotice"));
    // The new value is written only on an OK answer, so the store still holds 0x40 although the
    // request carried 0.
    EXPECT_EQ(game().data.get("user_option", "bit_flag").asInt(), 0x40);
}

// -- Country
// -------------------------------------------------------------------------------------------------

TEST_F(ProfileScreens, StoredIsraelOpensOnTheNeutralFlagAndUnchangedSendsNothing) {
    // Set before the page opens, because the page takes its starting choice from the store.
    game().data.setType("user_option", "country", Value("IL"));
    screen().open("setCountry");
    screen().wait(0.5);
    std::vector<eng::Node*> boxes = visibleNamed(panel("setCountry")->child("list"), "nodeCkBox");
    ASSERT_FALSE(boxes.empty());
    auto* first = dynamic_cast<eng::CheckBox*>(boxes[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isSelected()) << "the neutral entry comes first in the nation table";
    screen().tap("setCountry/btn01");
    screen().wait(0.1);
    EXPECT_EQ(count("ReqSetUserOption"), 0u);
    // Opening on the neutral entry is display only: confirming it counts as unchanged and the
    // stored code is not rewritten.
    EXPECT_EQ(game().data.get("user_option", "country").asString(), "IL");

    // Another country: sent alone, and kept once the server says OK.
    screen().open("setCountry");
    screen().wait(0.5);
    std::vector<eng::Node*> rows = visibleNamed(panel("setCountry")->child("list"), "nodeBg");
    ASSERT_GE(rows.size(), 2u);
    // Row 0 is the neutral entry already selected, so the second row is the first one that makes a
    // real change.
    tapNode(rows[1]);
    screen().tap("setCountry/btn01");
    screen().wait(0.1);
    ASSERT_NE(sent("ReqSetUserOption"), nullptr);
    const std::string code = sent("ReqSetUserOption")->msg.get("user_option").get("country").asString();
    EXPECT_EQ(code, "US");
    answer("ReqSetUserOption", Value::newTable());
    EXPECT_EQ(game().data.get("user_option", "country").asString(), "US");
}

// -- Language
// ------------------------------------------------------------------------------------------------

TEST_F(ProfileScreens, LanguageOtherTickedForChatOtherAndAUnionCallerOnlyGetsTheChoice) {
    // The setting and the running game's field are set together so that both describe the same
    // current choice before the page opens.
    game().runtime.settings().setIntegerForKey("chatLanType", kChatLanOther);
    game().app.chatLanType = kChatLanOther;
    screen().open("setlanguage");
    screen().wait(0.5);
    // Collects the parent names of the selected boxes, as each row is named "choice" plus its
    // number. Comparing the whole list with one name also proves that no second row is ticked.
    auto ticked = [&] {
        std::vector<std::string> out;
        for (eng::Node* n : visibleNamed(panel("setlanguage")->child("list"), "ck"))
            if (auto* b = dynamic_cast<eng::CheckBox*>(n); b && b->isSelected())
                out.push_back(b->getParent()->getName());
        return out;
    };
    EXPECT_EQ(ticked(), std::vector<std::string>{"choice21"});
    screen().close("setlanguage");
    screen().wait(0.2);

    Value chosen;
    // The caller's lanType decides the opening choice. The stored setting still says Other, yet
    // the page opens on choice1.
    PanelParams p(Value::record({{"lanType", Value(kLanChinese)}}));
    // The callback writes into a local of the test, which outlives the page.
    p.callbacks["callback"] = [&chosen](const Value& v) { chosen = v; };
    screen().open("setlanguage", std::move(p));
    screen().wait(0.5);
    EXPECT_EQ(ticked(), std::vector<std::string>{"choice1"});
    eng::Node* other = panel("setlanguage")->child("choice21");
    ASSERT_NE(other, nullptr);
    tapNode(other->findChildByName("ck"));
    EXPECT_EQ(ticked(), std::vector<std::string>{"choice21"});
    screen().tap("setlanguage/btn01");
    screen().wait(0.2);
    // The -1 is what a still empty value would give, so a callback that never ran shows up as -1.
    EXPECT_EQ(chosen.asInt(-1), kChatLanOther);
    EXPECT_FALSE(game().pnlMgr.isShow("setlanguage"));
    EXPECT_EQ(game().runtime.settings().getIntegerForKey("chatLanType", -1), kChatLanOther)
        << "a union's choice stores nothing";
}

TEST_F(ProfileScreens, OwnLanguageChangeAsksThenTakesEffectAtTheSoftRestart) {
    game().runtime.settings().setIntegerForKey("chatLanType", kChatLanOther);
    game().app.chatLanType = kChatLanOther;
    screen().open("setlanguage");
    screen().wait(0.5);
    // Confirms without touching a row, so the choice equals the current one.
    screen().tap("setlanguage/btn01");
    screen().wait(0.2);
    EXPECT_TRUE(game().pnlMgr.isShow("setlanguage")) << "an unchanged choice does nothing";
    // choice0 is the English row: both settings read kLanEnglish at the end.
    tapNode(panel("setlanguage")->child("choice0")->findChildByName("ck"));
    screen().tap("setlanguage/btn01");
    screen().wait(0.5);
    // The question is a popup on top of the language page, so its name is taken from the end of
    // the popup stack. If the stack still ended with setlanguage, nothing would have been asked.
    const std::string dialog = screen().stacks().pop.back();
    ASSERT_NE(dialog, "setlanguage") << "the restart is asked first";
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    // The longer wait leaves time for the soft restart. After it the test goes through game()
    // again and keeps no panel or node from before.
    screen().wait(1);
    EXPECT_EQ(game().runtime.settings().getIntegerForKey("chatLanType", -1), kLanEnglish);
    EXPECT_EQ(game().runtime.settings().getIntegerForKey("lang", -1), kLanEnglish);
    EXPECT_EQ(game().app.getChatLan(), kLanEnglish) << "the restart chose the languages again";
}

// -- Rename
// --------------------------------------------------------------------------------------------------

TEST_F(ProfileScreens, RenameLengthLimitsCountEachCharacterOnce) {
    screen().open("playerNameChange");
    screen().wait(0.5);
    auto* popup = panel("playerNameChange");
    ASSERT_NE(popup, nullptr);
    // The popup opens with confirm disabled, so the first case below has to enable it.
    EXPECT_FALSE(touchable("playerNameChange", "btn02"));
    struct Case {
        std::string text;
        bool enabled;
    };
    // The allowed range is 3 to 15 characters. 名字 is two characters but six UTF-8 bytes, so a byte
    // count would wrongly accept it; 名字好 is three and passes. The order makes the button go both
    // on and off along the way.
    const Case cases[] = {
        {"abc", true},   {"ab", false},   {std::string(15, 'x'), true}, {std::string(16, 'x'), false},
        {"名字", false}, {"名字好", true}};
    for (const Case& c : cases) {
        type("playerNameChange", c.text);
        EXPECT_EQ(touchable("playerNameChange", "btn02"), c.enabled) << c.text;
        // The label shows the full text even when its length is refused; only the button tells the
        // difference.
        EXPECT_EQ(screen().text("playerNameChange/inputLabel").value_or(""), c.text);
    }
    // Ending an edit with nothing typed shows the hint and disables confirm.
    eng::EditBox* box = edit("playerNameChange");
    // The last case left the button enabled with 名字好 entered, so disabling it here is a real
    // change and the earlier text is not kept.
    box->beginEditing();
    box->pressReturn();
    screen().frame();
    EXPECT_EQ(screen().text("playerNameChange/inputLabel").value_or(""), lan("3-15个字符以内"));
    EXPECT_FALSE(touchable("playerNameChange", "btn02"));
}

TEST_F(ProfileScreens, RenamePaysByCardElseDiamondsElseOffersTheShop) {
    struct Case {
        int64_t cards, diamonds;
        bool sends;
    };
    // One card pays with no diamonds at all. Without a card the price is 500 diamonds: 500 is just
    // enough and 499 is one short.
    for (const Case c : {Case{1, 0, true}, Case{0, 500, true}, Case{0, 499, false}}) {
        game().data.setType("items", 1017,
                            Value::record({{"gid", Value(int64_t{1017})}, {"cur", Value(c.cards)}}));
        game().data.setType("user", "diamond", Value(c.diamonds));
        // The recorder keeps the requests of earlier rounds, so each round checks the difference.
        const size_t before = count("ReqUserRename");
        screen().open("playerNameChange");
        screen().wait(0.5);
        type("playerNameChange", "Newname");
        screen().tap("playerNameChange/btn02");
        screen().wait(0.2);
        EXPECT_EQ(count("ReqUserRename") - before, c.sends ? 1u : 0u) << c.cards << " cards " << c.diamonds;
        screen().close("playerNameChange");
        screen().wait(0.5);
        // A round that can't pay may leave another panel open over the city. Everything but the
        // city is closed so the next round's taps reach the rename popup.
        for (const std::string& shown : screen().shown())
            if (shown != "playerNameChange" && shown != "city_main") game().pnlMgr.close(shown, true);
        screen().wait(0.5);
    }
    // The newest request is from the 500 diamond round, since the last round sent none.
    const RecordedRequest* r = sent("ReqUserRename");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.get("user_name").asString(), "Newname");
    // The picture picker sends the same request with an avatar, so a plain rename must leave that
    // field out.
    EXPECT_TRUE(r->msg.get("avatar").isNil());
}

TEST_F(ProfileScreens, RenameOkStoresTheNameAndRunsTheCallbackOnce) {
    game().data.setType("items", 1017,
                        Value::record({{"gid", Value(int64_t{1017})}, {"cur", Value(int64_t{1})}}));
    int called = 0;
    PanelParams p;
    p.callbacks["callback"] = [&called](const Value&) { ++called; };
    screen().open("playerNameChange", std::move(p));
    screen().wait(0.5);
    type("playerNameChange", "北京小王");
    screen().tap("playerNameChange/btn02");
    screen().wait(0.1);
    // Any code but OK is a refusal: the popup stays, the callback doesn't run, and the typed name
    // can be sent again without typing it anew.
    answer("ReqUserRename", Value::record({{"avatar", Value(int64_t{1})}}), 3002);
    EXPECT_TRUE(game().pnlMgr.isShow("playerNameChange")) << "a refusal keeps the popup";
    EXPECT_EQ(called, 0);
    screen().tap("playerNameChange/btn02");
    screen().wait(0.1);
    // The second tap made a new request, and answer() picks that one as the newest.
    answer("ReqUserRename", Value::record({{"avatar", Value(int64_t{1})}}));
    EXPECT_EQ(called, 1);
    // The reply carries only an avatar, so the stored name is the one that was typed.
    EXPECT_EQ(game().data.get("user", "user_name").asString(), "北京小王");
    EXPECT_FALSE(game().pnlMgr.isShow("playerNameChange"));
}

// -- Player card
// ---------------------------------------------------------------------------------------------

Value profileOf(Game& g, Value power) {
    // Builds the body the card is opened with. The user id is copied from the store, which makes
    // it the player's own card, so a test that cares about the id must store it first.
    Value user = Value::record({{"user_id", g.data.get("user", "user_id")},
                                {"name", Value("Ann")},
                                {"avatar", Value(int64_t{102})},
                                {"usr_lvl", Value(int64_t{3})}});
    Value body = Value::record({{"user", user}});
    // A nil power leaves the field out altogether, which is how a profile without power is made.
    if (!power.isNil()) body.set("power", power);
    return body;
}

TEST_F(ProfileScreens, CardShowsIdPowerAndTheTeamEditNeedsFiveHeroes) {
    game().data.setType("user", "user_id", Value(int64_t{77}));
    screen().open(
        "playerMain",
        PanelParams(profileOf(game(), Value::list({Value(int64_t{100}), Value("x"), Value(int64_t{20})}))));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("playerMain/playerUnion_0").value_or(""), "ID : 77");
    // 100 and 20 are added and the "x" between them is passed over: 120.
    EXPECT_EQ(screen().text("playerMain/powerNum").value_or(""), "120") << "non-numbers are skipped";
    EXPECT_EQ(screen().text("playerMain/playerName").value_or(""), "Ann");
    EXPECT_TRUE(screen().visible("playerMain/set"));

    // Four distinct heroes: the toast, nothing opens. Five: the formation screen.
    const int64_t gids[] = {1010202, 1010402, 1011002, 1010702, 1011602};
    for (int64_t i = 0; i < 4; ++i)
        game().data.setType("my_hero", i + 1,
                            Value::record({{"uuid", Value(i + 1)},
                                           {"seqno", Value(i + 1)},
                                           {"gid", Value(gids[i])},
                                           {"level", Value(int64_t{1})}}));
    screen().tap("playerMain/editBtn2");
    screen().wait(0.1);
    EXPECT_FALSE(game().pnlMgr.isShow("battleTeamSet"));
    // Both placeholders of the message take the number 5.
    EXPECT_EQ(toast(), game().text.lan("拥有{1}个或{2}个以上不同头目才能编辑",
                                       {Value(int64_t{5}), Value(int64_t{5})}));
    game().data.setType("my_hero", 5,
                        Value::record({{"uuid", Value(int64_t{5})},
                                       {"seqno", Value(int64_t{5})},
                                       {"gid", Value(gids[4])},
                                       {"level", Value(int64_t{1})}}));
    screen().tap("playerMain/editBtn2");
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("battleTeamSet"))
        << toast() << " / " << testing::PrintToString(screen().shown());
}

TEST_F(ProfileScreens, ProfileWithoutUserOrPowerShowsZeros) {
    game().data.setType("user", "user_id", Value(int64_t{77}));
    // The body is empty although the store has id 77. The card shows 0 and doesn't fall back on
    // the stored id, so it isn't taken for the player's own.
    screen().open("playerMain", PanelParams(Value::newTable()));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("playerMain/playerUnion_0").value_or(""), "ID : 0");
    EXPECT_EQ(screen().text("playerMain/powerNum").value_or(""), "0");
    EXPECT_FALSE(screen().visible("playerMain/set")) << "not the own card";
}

TEST_F(ProfileScreens, PickerConfirmWithoutAPickSendsNothing) {
    screen().open("playerMain", PanelParams(profileOf(game(), Value())));
    screen().wait(0.5);
    screen().tap("playerMain/change");
    screen().wait(0.2);
    EXPECT_TRUE(screen().visible("playerMain/playerHeadArea"));
    // Confirm with no head picked goes back from the head area to the menu.
    screen().tap("playerMain/sureBtn");
    screen().wait(0.2);
    EXPECT_EQ(count("ReqUserRename"), 0u);
    EXPECT_TRUE(screen().visible("playerMain/menuArea"));
}

// A gallery of `heroes` heroes of their own codes (70000 + i, all gained), listed in that order, searched
// before the shipped tables.
struct ProfileLongGrid : ProfileScreens {
    // At six heads a row, 300 heroes make 50 rows, far more than fit in view. Hero i has id
    // 9100000 + i and code 70000 + i, so the id and the code can't be mistaken for each other.
    static constexpr int kHeroes = 300;
    static constexpr int64_t kFirstGid = 9100000;
    static constexpr int64_t kFirstCode = 70000;

    // The order matters: the tables are written and their folder added to the search path before
    // the base SetUp starts the game, while the gained heroes need the running game's data and
    // come after it.
    void SetUp() override {
        const std::string root = host.dir + "/long-gallery";
        eng::FileUtils::createDirectory(root);
        eng::FileUtils::createDirectory(root + "/conf");
        std::ifstream in(std::string(ZQ_RES_DIR) + "/conf/t_kd_cfg_hero.json");
        nlohmann::json hero = nlohmann::json::parse(in);
        const auto& fields = hero["fields"];
        // Finds a column by its field name, so the test doesn't depend on the column order of the
        // shipped table. An unknown name gives the number of fields, one past the last column, so
        // the names used must exist.
        const auto col = [&](const char* name) {
            return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
        };
        // A complete shipped hero serves as the pattern; the copies differ from it only in Id and
        // Code, so their other columns stay valid.
        nlohmann::json model;
        for (const nlohmann::json& row : hero["rows"])
            if (row[col("Code")] == 202) model = row;
        nlohmann::json gallery = {
            {"fields", {"Id", "Force", "Order", "HeroId", "List", "MazeList", "Reward", "Code", "Select"}},
            {"rows", nlohmann::json::array()}};
        for (int i = 0; i < kHeroes; ++i) {
            nlohmann::json row = model;
            row[col("Id")] = kFirstGid + i;
            row[col("Code")] = kFirstCode + i;
            hero["rows"].push_back(row);
            // The values follow the field list above: Id and Order are i + 1, and HeroId links to
            // the hero row just added.
            gallery["rows"].push_back({i + 1, 1, i + 1, kFirstGid + i, 0, 0, nlohmann::json::array(), 0, 0});
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game reads it.
        std::ofstream(root + "/conf/t_kd_cfg_hero.json") << hero.dump();
        std::ofstream(root + "/conf/t_kd_cfg_gallery.json") << gallery.dump();
        host.files.addSearchPath(root, true);
        ProfileScreens::SetUp();
        Value gained = Value::newTable();
        // Keyed from 1 and holding codes, not hero ids: key 1 holds 70000, key 300 holds 70299.
        for (int64_t i = 0; i < kHeroes; ++i) gained.set(Value(i + 1), Value(kFirstCode + i));
        game().data.setDataByField("hero_gain", gained);
    }

    // The head slot (its tag is the hero it shows) holding `n`: the child of a grid row.
    static eng::Node* slotOf(eng::Node* n) {
        while (n->getParent() && n->getParent()->kind() != "ScrollViewTableCell") n = n->getParent();
        // The climb ends just below the table cell. A node with no such cell above it gives its
        // topmost ancestor.
        return n;
    }
    // The shown head slot of that hero whose centre lies inside the grid's box, or null.
    eng::Node* slotInView(int64_t gid) {
        eng::Node* grid = panel("playerMain")->child("list2");
        // The box is taken in world space, as the head centres are, so the two can be compared
        // directly.
        const eng::Vec2 low = grid->convertToWorldSpace({0, 0});
        const eng::Vec2 high =
            grid->convertToWorldSpace({grid->getContentSize().width, grid->getContentSize().height});
        for (eng::Node* head : visibleNamed(grid, "pnl01_a1")) {
            eng::Node* slot = slotOf(head);
            const eng::Vec2 c = ScreenDriver::centreOf(*head);
            // The slot's tag changes when its cell is reused, so it is read at the moment of
            // asking. The 10 units of margin keep the centre clear of the grid's edge, where a tap
            // could miss.
            if (slot->getTag() == gid && c.y > low.y + 10 && c.y < high.y - 10) return slot;
        }
        return nullptr;
    }
    std::vector<int64_t> markedInView() {
        std::vector<int64_t> out;
        // There is no box check here, so a mark on a shown cell just past the edge would be listed
        // too.
        for (eng::Node* mark : visibleNamed(panel("playerMain")->child("list2"), "nodeCheckOn"))
            out.push_back(slotOf(mark)->getTag());
        return out;
    }
};

TEST_F(ProfileLongGrid, AHeroFarDownIsPickedAfterScrollingAndReopeningMakesNoCell) {
    screen().open("playerMain", PanelParams(profileOf(game(), Value())));
    screen().wait(0.5);
    screen().tap("playerMain/change");
    screen().wait(0.2);
    // Taken after the picker has opened for the first time, when the pool has just been filled. 36
    // heads are six rows of six.
    const size_t made = playerMainGridCellsMade(*panel("playerMain"));
    EXPECT_GT(made, 0u);
    EXPECT_LE(made, 36u) << "only the rows in view and one more";

    // Hero 250 sits in row 42 of 50.
    const int64_t target = kFirstGid + 250;
    // Drags upward until the head is in view instead of a computed distance. The limit of 80 ends
    // the loop if the grid stops moving, and the ASSERT after it reports that.
    for (int i = 0; i < 80 && !slotInView(target); ++i) {
        ASSERT_TRUE(screen().drag("playerMain/list2", {0, 150}, 6));
        screen().wait(0.3);
    }
    // Looked up again after the last drag, since scrolling can give the same slot to another hero.
    eng::Node* slot = slotInView(target);
    ASSERT_NE(slot, nullptr) << "the grid scrolled to the far row";
    EXPECT_LE(playerMainGridCellsMade(*panel("playerMain")), 36u) << "scrolled rows come from the pool";
    // The grid's children are rows, so six at most, where the limit above counts heads.
    EXPECT_LE(panel("playerMain")->child("list2")->getChildren().size(), 6u);

    tapNode(slot->findChildByName("pnl01_a1"));
    EXPECT_EQ(markedInView(), std::vector<int64_t>{target});
    screen().tap("playerMain/sureBtn");
    screen().wait(0.2);
    const RecordedRequest* rename = sent("ReqUserRename");
    ASSERT_NE(rename, nullptr);
    // The request carries the hero's code, 70250, and not its id, 9100250.
    EXPECT_EQ(rename->msg.getInt("avatar", 0), kFirstCode + 250)
        << "the hero tapped, not the slot's first one";

    // Open again: the grid is back at its top, refilled from the pool, and the avatar in use (102) has no
    // slot in this gallery, so nothing is marked.
    const size_t before = playerMainGridCellsMade(*panel("playerMain"));
    screen().tap("playerMain/change");
    screen().wait(0.2);
    EXPECT_EQ(playerMainGridCellsMade(*panel("playerMain")), before) << "a reopen makes no cell";
    // The first hero is in view again without any drag, so the earlier scroll position was
    // dropped.
    EXPECT_NE(slotInView(kFirstGid), nullptr);
    EXPECT_TRUE(markedInView().empty());
}

// -- Gift code
// -----------------------------------------------------------------------------------------------

TEST_F(ProfileScreens, GiftCodeResultsAndTheEntryResets) {
    // The reply names equipment only by its seqno; the popup needs this stored record to turn 9
    // into gid 2021101.
    game().data.setType("my_equip", 9,
                        Value::record({{"seqno", Value(int64_t{9})}, {"gid", Value(int64_t{2021101})}}));
    screen().open("code");
    screen().wait(0.5);
    EXPECT_FALSE(touchable("code", "btn02"));
    // One over the limit, then exactly at it, then a single character: the accepted lengths run
    // from 1 to 30.
    type("code", std::string(31, 'a'));
    EXPECT_FALSE(touchable("code", "btn02")) << "31 characters";
    type("code", std::string(30, 'a'));
    EXPECT_TRUE(touchable("code", "btn02"));
    type("code", "A");
    EXPECT_TRUE(touchable("code", "btn02"));

    struct Case {
        int64_t ret;
        const char* toast;
    };
    for (const Case c : {Case{400, "兑换码无效"}, Case{401, "兑换码已过期"}, Case{404, "黑名单"},
                         Case{409, "兑换码已使用"}}) {
        // The code is typed again each round because every result empties the entry and disables
        // the button.
        type("code", "A");
        screen().tap("code/btn02");
        screen().wait(0.1);
        // The call itself succeeds; the failure is the ret_code in the body, which picks the
        // toast.
        answer("ReqGiftCode", Value::record({{"ret_code", Value(c.ret)}}));
        EXPECT_EQ(toast(), lan(c.toast));
        // The "?" tells an absent label from one that is there and empty.
        EXPECT_EQ(screen().text("code/inputLabel").value_or("?"), "");
        EXPECT_FALSE(touchable("code", "btn02"));
    }

    // Heroes only: no popup. Drops with a hero and stored equipment (one unknown seqno skipped): one popup.
    type("code", "A");
    screen().tap("code/btn02");
    screen().wait(0.1);
    answer("ReqGiftCode",
           Value::record({{"ret_code", Value(int64_t{0})},
                          {"my_hero", Value::list({Value::record({{"gid", Value(int64_t{1020200})}})})}}));
    EXPECT_FALSE(game().pnlMgr.isShow("commonGet"));
    type("code", "A");
    screen().tap("code/btn02");
    screen().wait(0.1);
    Value drops = Value::record({{"details", Value::list({Value::record({{"cat", Value(int64_t{2})},
                                                                         {"gid", Value(int64_t{0})},
                                                                         {"num", Value(int64_t{100})}})})}});
    answer("ReqGiftCode",
           Value::record({{"ret_code", Value(int64_t{0})},
                          {"drops", drops},
                          {"my_hero", Value::list({Value::record({{"gid", Value(int64_t{1020200})}})})},
                          {"equips", Value::list({Value(int64_t{9}), Value(int64_t{55})})}}));
    ASSERT_TRUE(game().pnlMgr.isShow("commonGet"));
    const GiftList shown = giftsFromValue(panel("commonGet")->params().get("showList"));
    // One drop, one hero and equipment 9 make three; 55 has no stored record and adds nothing.
    EXPECT_EQ(shown.size(), 3u);
    // Looks for a gift by category, id and count together, wherever it stands in the list.
    auto has = [&](int64_t cat, int64_t id, int64_t n) {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const Gift& g) { return g.category == cat && g.id == id && g.count == n; });
    };
    EXPECT_TRUE(has(2, 0, 100));
    EXPECT_TRUE(has(5, 1020200, 1));
    EXPECT_TRUE(has(8, 2021101, 1));
}

// -- Level-up chain
// ------------------------------------------------------------------------------------------

TEST_F(ProfileScreens, LevelUpComesFirstThenTheMapRefreshWithTheSameParameters) {
    screen().open("city_main");
    screen().wait(0.5);
    std::vector<std::string> order;
    Value seen;
    // Stands in for the map refresh: it notes when it was called and keeps the parameters.
    OwnerHandle refresh = game().runtime.otherHandler.set("street_refreshMapAndUI", [&](const Value& p) {
        order.push_back("refresh");
        seen = p;
        return Value();
    });
    const Value params = Value::record({{"execType", Value(int64_t{2})}});
    // No level change: straight to the refresh.
    game().runtime.otherHandler.call("show_Player_Up", params);
    EXPECT_EQ(order, std::vector<std::string>{"refresh"});
    EXPECT_FALSE(game().pnlMgr.isShow("playerUp"));

    // Raising the stored level is what makes the next call show the popup first.
    game().data.setType("user", "usr_level", Value(int64_t{5}));
    game().runtime.otherHandler.call("show_Player_Up", params);
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("playerUp"));
    EXPECT_EQ(order.size(), 1u) << "the refresh waits for the popup";
    EXPECT_EQ(screen().text("playerUp/nowLevel").value_or(""), "4");
    EXPECT_EQ(screen().text("playerUp/nextLevel").value_or(""), "5");
    // A tap on the shadow closes the popup, and closing it releases the second refresh.
    screen().tap("playerUp/shadow");
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("playerUp"));
    EXPECT_EQ(order, (std::vector<std::string>{"refresh", "refresh"}));
    EXPECT_EQ(seen.getInt("execType"), 2);
}

}  // namespace
}  // namespace zq
