// Founding a union through its popup: the hints and icons at opening, the live test and the cut of each
// entry, the invalid-entry toast, the diamond gate's dialog, the request and the union home on OK, and a
// refusal that keeps the entries.

#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "game/ui/Panel.h"
#include "unit/app/CentreToast.h"
#include "unit/data/ValueJson.h"
#include "unit/app/RecordingScreenGame.h"

namespace zq {
namespace {

using test::V;

const std::string kHan = "\xe9\xbe\x99";  // one character of width 2

// Drives the popup through its nodes by name. Field 1 is the union's name and field 2 its flag;
// the number is appended to the node names, as in inputBg1 or error2.
struct UnionCreateScreens : test::RecordingScreenGame {
    // The default of 600 is above the price of 500, so the diamond gate matters only where a test
    // passes its own amount.
    void open(int64_t diamonds = 600) {
        game().data.set("user", "diamond", Value(diamonds));
        screen().open("unionCreate");
        screen().wait(0.4);
    }
    // The edit box has no name of its own here: it is reached as the child with tag 99 of the
    // field's background. The result is null while the popup is closed.
    eng::EditBox* edit(int field) {
        Panel* p = game().pnlMgr.get("unionCreate");
        eng::Node* bg = p ? p->child("inputBg" + std::to_string(field)) : nullptr;
        return bg ? dynamic_cast<eng::EditBox*>(bg->getChildByTag(99)) : nullptr;
    }
    // Types as a player would: the live test runs on each change, the return finishes the edit.
    void type(int field, const std::string& text, bool finish = true) {
        eng::EditBox* box = edit(field);
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_NE(box, nullptr);
        box->beginEditing();
        // The new text replaces the old. After ab, typing sixteen letters shows abcdefghijklmno,
        // without a leading ab.
        box->typeText(text);
        if (finish) box->pressReturn();
        screen().frame();
    }
    // Reads the label that shows the entry, not the edit box, so the result is the hint when
    // nothing is entered and the cut text afterwards.
    std::string shown(int field) {
        return screen().text("unionCreate/inputGray" + std::to_string(field)).value_or("");
    }
    std::string icon(int field) {
        auto* i = dynamic_cast<eng::ImageView*>(screen().find("unionCreate/icon" + std::to_string(field)));
        return i ? i->getTextureName() : "";
    }
    std::string message(int field) {
        return screen().text("unionCreate/error" + std::to_string(field)).value_or("");
    }
};

TEST_F(UnionCreateScreens, OpensOnHintsAndInvalidIconsAndEachEditIsTestedAndCut) {
    open();
    EXPECT_EQ(shown(1), lan("3-15个字符以内"));
    EXPECT_EQ(shown(2), lan("3个字符"));
    EXPECT_EQ(icon(1), "image/error.png");
    EXPECT_EQ(icon(2), "image/error.png");
    // The invalid icon is there from the start, but the message stays empty until something has
    // been typed.
    EXPECT_EQ(message(1), "");
    EXPECT_EQ(screen().text("unionCreate/goldNum"), "500");

    type(1, "ab");
    EXPECT_EQ(icon(1), "image/error.png");
    EXPECT_EQ(message(1), lan("输入字符不能少于3个"));
    type(1, "abcdefghijklmnop");
    EXPECT_EQ(shown(1), "abcdefghijklmno") << "sixteen letters end as fifteen";
    EXPECT_EQ(icon(1), "image/ckIcon03.png");
    EXPECT_EQ(message(1), "");
    // The cut is not a plain cap on width. Seven wide characters measure 14, still under 15, so
    // the eighth stays although it brings the width to 16; the ninth is dropped.
    type(1, kHan + kHan + kHan + kHan + kHan + kHan + kHan + kHan + kHan);
    EXPECT_EQ(shown(1), kHan + kHan + kHan + kHan + kHan + kHan + kHan + kHan) << "the ninth wide one goes";

    // Three characters, so the length is right; the wide one fails the rule of letters and digits
    // only.
    type(2, "ab" + kHan);
    EXPECT_EQ(icon(2), "image/error.png");
    EXPECT_EQ(message(2), lan("必须为英文或数字"));
    type(2, "a1B");
    EXPECT_EQ(icon(2), "image/ckIcon03.png");
    EXPECT_EQ(shown(2), "a1B");
    type(2, "");
    EXPECT_EQ(shown(2), lan("3个字符")) << "an empty edit brings the hint back";
    // An emptied field returns to its opening state, with no message about missing characters.
    EXPECT_EQ(message(2), "");
}

TEST_F(UnionCreateScreens, InvalidEntriesAndTooFewDiamondsSendNothing) {
    open();
    // Only the flag is filled in. The name label still shows its hint, which must not be taken for
    // a name.
    type(2, "XYZ");
    ASSERT_TRUE(screen().tap("unionCreate/btn01"));
    EXPECT_EQ(test::centreToast(game()), lan("输入的文本不合法....")) << "an untouched name counts as empty";
    EXPECT_EQ(sent("ReqAllyCreate"), 0u);
    game().pnlMgr.close("unionCreate");
    screen().wait(0.4);

    // One diamond short of the price. Both entries are valid this time, so the tap gets past the
    // entry check and reaches the gate.
    open(499);
    type(1, "Night Owls");
    type(2, "NGT");
    ASSERT_TRUE(screen().tap("unionCreate/btn01"));
    screen().wait(0.2);
    // The dialog's full name is read from the popup stack, as only its beginning is known here; it
    // then serves as the root of the paths below.
    const std::string dialog = screen().stacks().pop.back();
    ASSERT_TRUE(dialog.starts_with("showConfirmTips")) << dialog;
    EXPECT_EQ(screen().text(dialog + "/lblContent"), lan("金币不足，是否前往商城购买？"));
    ASSERT_TRUE(screen().tap(dialog + "/btnCancel"));
    screen().wait(0.2);
    EXPECT_EQ(sent("ReqAllyCreate"), 0u);
    EXPECT_TRUE(game().pnlMgr.isShow("unionCreate")) << "cancelling only closes the dialog";
}

TEST_F(UnionCreateScreens, ExactlyFiveHundredFoundsARefusalKeepsTheEntriesAndOkOpensTheHome) {
    // Exactly the price: the gate stops 499 but lets 500 through.
    open(500);
    // The shortest valid name by width: 2 + 1 = 3, though it has only two characters.
    type(1, kHan + "a");
    type(2, "a1B");
    ASSERT_TRUE(screen().tap("unionCreate/btn01"));
    ASSERT_EQ(sent("ReqAllyCreate"), 1u);
    const Value msg = last("ReqAllyCreate")->msg;
    EXPECT_EQ(msg.getString("name"), kHan + "a");
    EXPECT_EQ(msg.getString("flag"), "a1B");
    EXPECT_EQ(msg.getInt("avatar"), 1);

    // The recorded request is answered by hand, first with an error code. The popup has to stay
    // open with both entries, so that the next tap can send them again.
    last("ReqAllyCreate")->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    screen().wait(0.2);
    EXPECT_TRUE(game().pnlMgr.isShow("unionCreate"));
    EXPECT_EQ(shown(1), kHan + "a") << "a refusal keeps the entries";
    EXPECT_EQ(shown(2), "a1B");

    // This tap records a second request, and last() below picks that one, not the refused one.
    ASSERT_TRUE(screen().tap("unionCreate/btn01"));
    // What the storing flow keeps of the reply's detail; the recorded reply here skips it.
    for (auto [field, value] : {std::pair{"ally_id", Value(int64_t{9101})},
                                {"level", Value(int64_t{1})},
                                {"name", Value(std::string("New"))},
                                {"flag", Value(std::string("a1B"))}})
        game().data.set("my_ally", field, value);
    // A default RpcRet counts as success. The data set above must be in place before this call,
    // since the home that opens reads the union from there.
    last("ReqAllyCreate")->callback(
        RpcRet{}, V(R"({"detail":{"ally":{"ally":{"ally_id":9101,"level":1,"name":"New","flag":"a1B"}}}})"));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("unionCreate"));
    EXPECT_TRUE(game().pnlMgr.isShow("unionMain"));
    EXPECT_EQ(screen().text("unionMain/lblName"), "[a1B]New") << "the home reads the founded union";
    EXPECT_EQ(screen().text("unionMain/lblLevel"), "lv.1");

    game().pnlMgr.close("unionMain");
    screen().wait(0.3);
    // The popup is opened again after a successful founding, to show that its entries belong to
    // one opening only.
    open();
    EXPECT_EQ(shown(1), lan("3-15个字符以内")) << "no entry carries over";
    EXPECT_EQ(shown(2), lan("3个字符"));
}

}  // namespace
}  // namespace zq
