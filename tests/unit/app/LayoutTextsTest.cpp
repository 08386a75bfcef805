// Layout texts as keys of the text tables: every text and button title of every shipped layout is a source
// text the tables translate (or a number, a sign, a placeholder, or one of the few listed exceptions), so a
// language change reaches every label; and a change of language through the language screen turns the
// city page's bottom bar.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"
#include "engine/ui/Controls.h"
#include "game/core/Language.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Layout texts that are no key, each with why it may stay as it is.
const std::map<std::string, std::string, std::less<>> kLiteralTexts = {
    {"A", "the match bracket's group letters, the same in every language"},
    {"B", "the match bracket's group letters"},
    {"C", "the match bracket's group letters"},
    {"D", "the match bracket's group letters"},
    {"E", "the match bracket's group letters"},
    {"F", "the match bracket's group letters"},
    {"VS", "the versus mark of the match record"},
    {"MISS", "the battle's floating miss mark"},
    {"S1", "a server number the server list writes over"},
    {"S1-S10", "a server range the server list writes over"},
    {"Lv.0", "a level sample the screen writes over"},
    {"Lv.1", "a level sample the screen writes over"},
    {"0/M", "a rate sample the idle screen writes over"},
    {"Facebook", "an account platform's own name"},
    {"Google Play", "an account platform's own name"},
    {"Game Center", "an account platform's own name"},
    {"Huawei", "an account platform's own name"},
    {"侠", "a faction tab, named from the camp table when shown"},
    {"盗", "a faction tab, named from the camp table when shown"},
    {"法", "a faction tab, named from the camp table when shown"},
    {"仙", "a faction tab, named from the camp table when shown"},
    {"神", "a faction tab, named from the camp table when shown"},
    {"妖", "a faction tab, named from the camp table when shown"},
};

// Nothing to translate: no Latin letter and no ideograph (numbers, arrows, check marks, "{1}"), or a speed
// such as "x2".
bool needsNoTranslation(const std::string& s) {
    static const std::regex speed("x[0-9]+");
    if (std::regex_match(s, speed)) return true;
    const std::string stripped = std::regex_replace(s, std::regex("\\{[0-9]+\\}"), "");
    for (unsigned char c : stripped) {
        if (std::isalpha(c)) return false;
        // The lead bytes of U+4000..U+9FFF, where the ideographs the tables hold lie.
        if (c >= 0xE4 && c <= 0xE9) return false;
    }
    return true;
}

struct Literal {
    std::string layout, node, field, text;
};

void collectLiterals(const nlohmann::json& node, const std::string& layout, std::vector<Literal>& out) {
    if (!node.is_object()) return;
    const std::string kind = node.value("kind", "");
    const std::string name = node.value("name", "");
    auto check = [&](const char* field) {
        const auto it = node.find(field);
        if (it != node.end() && it->is_string() && !it->get<std::string>().empty())
            out.push_back({layout, name, field, it->get<std::string>()});
    };
    // The kinds whose texts the binding translates; bitmap-font labels and input fields show theirs as they
    // are.
    if (kind == "Text") check("text");
    if (kind == "Button") check("title");
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& child : *kids) collectLiterals(child, layout, out);
}

struct LayoutTexts : test::ScreenGame {};

TEST_F(LayoutTexts, EveryTextAndButtonTitleOfEveryLayoutIsATextKey) {
    const std::filesystem::path dir = std::filesystem::path(ZQ_SOURCE_DIR) / "res" / "layouts";
    std::vector<Literal> literals;
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        collectLiterals(doc.value("root", nlohmann::json()), entry.path().filename().string(), literals);
        ++layouts;
    }
    ASSERT_GT(layouts, 100);
    ASSERT_GT(literals.size(), 500u);
    int keys = 0;
    for (const Literal& l : literals) {
        if (game().text.isTextIdKey(l.text)) {
            ++keys;
            continue;
        }
        if (needsNoTranslation(l.text) || kLiteralTexts.count(l.text)) continue;
        ADD_FAILURE() << l.layout << " " << l.node << "." << l.field << ": \"" << l.text
                      << "\" is no key of the text tables";
    }
    EXPECT_GT(keys, 100);
    for (const auto& [text, why] : kLiteralTexts)
        EXPECT_FALSE(game().text.isTextIdKey(text)) << "\"" << text << "\" is a key now: drop its exception";
}

TEST_F(LayoutTexts, TheCityBarTurnsWithTheLanguageChosen) {
    auto enterCity = [&] {
        game().sceneMgr.switchTo("city");
        screen().wait(0.5);
    };
    const char* const kBar[] = {"city_main/lblMenu1_b", "city_main/lblMenu2_b",     "city_main/lblMenu3_b",
                                "city_main/lblMenu4_b", "city_main/lblMenu5_b",     "city_main/lblFriend",
                                "city_main/lblMail",    "city_main/lblPowerTitle_t"};
    const std::vector<std::string> english = {"City",   "Tasks",   "Street", "Bag",
                                              "Heroes", "Friends", "Mail",   "Power"};
    const std::vector<std::string> chinese = {"主城", "任务", "街道", "背包", "头目", "好友", "邮件", "战力"};
    auto bar = [&] {
        std::vector<std::string> out;
        for (const char* path : kBar) out.push_back(screen().text(path).value_or("<none>"));
        return out;
    };
    enterCity();
    ASSERT_EQ(bar(), english);

    screen().open("setlanguage");
    screen().wait(0.5);
    Panel* chooser = game().pnlMgr.get("setlanguage");
    ASSERT_NE(chooser, nullptr);
    eng::Node* choice = chooser->child("choice" + std::to_string(kLanChinese));
    ASSERT_NE(choice, nullptr);
    eng::Node* tick = choice->findChildByName("ck");
    ASSERT_NE(tick, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*tick));
    screen().wait(0.1);
    ASSERT_TRUE(screen().tap("setlanguage/btn01"));
    screen().wait(0.5);
    const std::string dialog = screen().stacks().pop.back();
    ASSERT_NE(dialog, "setlanguage") << "the restart is asked first";
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    screen().wait(1);
    ASSERT_EQ(game().app.getCurLanCode(), "zh_CN");
    enterCity();
    EXPECT_EQ(bar(), chinese);
}

}  // namespace
}  // namespace zq
