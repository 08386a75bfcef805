// Every request that takes a price, played on the seeded world: the reply's drops (and the drops it pushes)
// carry only what the player was given, since the client lists every drop detail as obtained; what was
// paid reaches the client as the records the reply changes, each item paid with as its record at the count
// the world now holds, the diamonds as the count left. Every hero a request writes carries its power.

#include "engine/core/BuildPaths.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/HeroPower.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <map>

namespace standin_test {
namespace {

using standin::jsonInt;

constexpr std::int64_t kSeeded = 10010001;

// Counts by item gid, so that the states before and after a request can be compared whatever the
// order of the list; if a gid is listed twice, the later entry counts.
std::map<std::int64_t, std::int64_t> itemsOf(const json& player) {
    std::map<std::int64_t, std::int64_t> out;
    for (const json& i : player.value("items", json::array())) out[jsonInt(i["gid"])] = jsonInt(i["cur"]);
    return out;
}

// Every drop a reply carries: its fields' drops and those of the pushes it sends before and after.
std::vector<json> dropsOf(const standin::Reply& r) {
    std::vector<json> out;
    auto take = [&](const json& fields) {
        for (const char* key : {"drops", "drops_evt", "drops_auto_decomposed"})
            if (fields.is_object() && fields.contains(key)) out.push_back(fields[key]);
    };
    take(r.fields);
    for (const auto& [name, fields] : r.pushes) take(fields);
    for (const auto& [name, fields] : r.after) take(fields);
    for (const auto& routed : r.routed) take(routed.fields);
    return out;
}

// Every hero record a reply carries, in its fields, its drops and its pushes.
void heroesIn(const json& v, std::vector<json>& out) {
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            // A my_hero list is taken as it stands and its records are not searched further. Other
            // values are walked down to their leaves, so the depth at which a hero is nested does
            // not matter.
            if (key == "my_hero" && value.is_array()) {
                for (const json& h : value) out.push_back(h);
            } else {
                heroesIn(value, out);
            }
        }
    } else if (v.is_array()) {
        for (const json& e : v) heroesIn(e, out);
    }
}

// Calls the handlers directly, without a connection. fresh() resets the world, ask() runs one
// request on it and me() shows the result, so a table of cases can run in one test without one
// case's price weighing on the next.
class StandinPaid : public StandinDirect {
protected:
    void SetUp() override {
        startServer();
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/standin/world/default.json");
        // The false turns a parse error into a discarded value instead of an exception; that value
        // is no object, so the check after it ends the test in SetUp.
        seed = json::parse(in, nullptr, false);
        ASSERT_TRUE(seed.is_object());
    }
    // A reference into the live world, which lets a case's change take effect. fresh() replaces
    // the whole tree, so a reference taken before it must not be used afterwards, and a state to
    // compare with has to be copied.
    json& me() { return world.root()["players"][std::to_string(kSeeded)]; }
    standin::Reply ask(std::string_view request, const json& body) {
        const standin::HandlerRow* row = standin::findHandler(request);
        EXPECT_NE(row, nullptr) << request;
        if (!row) return {.result = standin::result::kNotHandled};
        standin::HandlerContext ctx = context();
        return row->handler(ctx, body);
    }
    // A fresh copy of the seeded world, the seeded player asking, at the clock the tests share.
    void fresh() {
        world.root() = seed;
        // Cleared before the id is set, so nothing a former case left in the session carries over.
        session = {};
        session.userId = kSeeded;
        clock.freeze(true);
        clock.set(kMondayNoon);
    }
    json seed;
};

struct PaidCase {
    const char* name;
    const char* request;
    json body;
    // Runs after fresh() and before the request, and is left empty where the seed already suits
    // the case. It gets the world as well as the player because the mall and the gift codes lie
    // outside the player.
    std::function<void(json& world, json& me)> tweak;
};

TEST_F(StandinPaid, APriceReachesTheClientAsTheRecordsItChangedNeverAsADrop) {
    // Whole days since the epoch, the form instant_day has; the quick idle case uses it to count
    // one as taken on the clock's own day.
    const std::int64_t day = kMondayNoon / 86400;
    // Sets the cleared node very high, so that progress cannot be the reason a case of shop
    // category 3 is refused.
    const auto allOpen = [](json&, json& me) { me["block"]["clr_node"] = 99999999; };
    // Several changes give or remove a currency to steer which price is paid. The second rename
    // erases the eighth item entry, so the same request costs diamonds instead of the card; that
    // case depends on the item order in default.json.
    const PaidCase cases[] = {
        {"a hero-shop good",
         "ReqStoreAction",
         {{"action", 1}, {"category", 1}, {"idx", 1}},
         [](json&, json& me) {
             me["items"].push_back({{"gid", 1010}, {"cur", 100000}});
         }},
        {"a black-market good", "ReqStoreAction", {{"action", 1}, {"category", 3}, {"idx", 1}}, allOpen},
        {"a shop refresh", "ReqStoreAction", {{"action", 2}, {"category", 3}}, allOpen},
        {"fragments composed into a hero", "ReqItemUse", {{"item_gid", 1108}, {"amount", 30}}, {}},
        {"an idle-time item",
         "ReqItemUse",
         {{"item_gid", 1020}, {"amount", 2}},
         [](json&, json& me) {
             // Three held and two used leaves one, so this record must show a count other than 0.
             me["items"].push_back({{"gid", 1020}, {"cur", 3}});
         }},
        {"a camp card", "ReqItemUse", {{"item_gid", 1006}, {"amount", 1}, {"param", json::array({2})}}, {}},
        {"a quick idle at a price",
         "ReqBlockAction",
         {{"action", 6}},
         [day](json&, json& me) {
             me["block"]["instant_drops"] = 1;
             me["block"]["instant_day"] = day;
             me["user"]["vip_lvl"] = 10;
         }},
        {"a tower bullet", "ReqTowerAction", {{"action", 51}}, {}},
        {"a summon for diamonds", "ReqHeroRecruit", {{"action", 1}, {"method", 1}, {"counts", 1}}, {}},
        {"a summon for a card", "ReqHeroRecruit", {{"action", 1}, {"method", 2}, {"counts", 1}}, {}},
        {"a camp pool unlocked", "ReqHeroRecruit", {{"action", 5}, {"kingdom", 2}}, {}},
        {"hero places", "ReqHeroRecruit", {{"action", 7}}, {}},
        {"a wheel spun with chips", "ReqRouletteNewAction", {{"action", 11}, {"category", 1}}, {}},
        {"a wheel spun with diamonds", "ReqRouletteNewAction", {{"action", 21}, {"category", 1}}, {}},
        {"a training slot for coins",
         "ReqHeroTrain",
         {{"action", 1}},
         [](json&, json& me) {
             me["items"].push_back({{"gid", 1011}, {"cur", 500}});
         }},
        {"a training slot for diamonds", "ReqHeroTrain", {{"action", 4}}, {}},
        {"a faction tech",
         "ReqKingdomTechAction",
         {{"action", 1}, {"tech_id", 5010101}},
         [](json&, json& me) {
             me["items"].push_back({{"gid", 1034}, {"cur", 40}});
         }},
        {"a hero level", "ReqHeroLevelUp", {{"uuid", 1}, {"to_level", 16}}, {}},
        {"a rename with the card", "ReqUserRename", {{"user_name", "Someone"}}, {}},
        {"a rename for diamonds",
         "ReqUserRename",
         {{"user_name", "Someone"}},
         [](json&, json& me) { me["items"].erase(me["items"].begin() + 7); }},
        {"a mall item",
         "ReqMallBuy",
         {{"item_gid", 1007}, {"amount", 2}},
         [](json& world, json&) {
             world["mall"] = json::array({{{"item_gid", 1007}, {"ori_price", 20}}});
         }},
        {"a union founded",
         "ReqAllyCreate",
         {{"name", "Fresh Start"}, {"flag", "FRS"}},
         [](json&, json& me) { me.erase("my_ally"); }},
        {"a dispatch refresh", "ReqTaskDispatchAction", {{"action", 3}}, {}},
    };
    for (const PaidCase& c : cases) {
        fresh();
        if (c.tweak) c.tweak(world.root(), me());
        // Copied after the change, so that the currency it added counts as held beforehand.
        const json before = me();
        const standin::Reply r = ask(c.request, c.body);
        EXPECT_EQ(r.result, 0u) << c.name;
        // Leaves only the refused case, so the rest of the table still runs.
        if (r.result != 0) continue;
        const json& after = me();

        for (const json& drop : dropsOf(r))
            for (const json& d : drop.value("details", json::array()))
                EXPECT_GE(jsonInt(d.value("num", json())), 0) << c.name << ": a paid detail " << d.dump();

        bool paid = false;
        const auto was = itemsOf(before), now = itemsOf(after);
        for (const auto& [gid, count] : was) {
            // An item missing from the list afterwards counts as 0 left, and the reply must still
            // carry a record for it with 0.
            const std::int64_t left = now.count(gid) ? now.at(gid) : 0;
            if (left >= count) continue;
            paid = true;
            bool told = false;
            for (const json& record : r.fields.value("items", json::array()))
                if (jsonInt(record["gid"]) == gid) told = jsonInt(record["cur"]) == left;
            EXPECT_TRUE(told) << c.name << ": item " << gid << " paid, its record at " << left;
        }
        const std::int64_t diamonds = jsonInt(after.value("diamond", json()));
        if (diamonds < jsonInt(before.value("diamond", json()))) {
            paid = true;
            // The default of -1 cannot equal a count of diamonds, so a reply without the field
            // fails.
            EXPECT_EQ(jsonInt(r.fields.value("diamond", json()), -1), diamonds)
                << c.name << ": the diamonds left";
        }
        // A case in which neither an item nor the diamonds went down would pass the checks above
        // without testing them.
        EXPECT_TRUE(paid) << c.name << ": the case takes a price";
    }
}

// Every hero a reply writes carries the power the server's rule gives it, as the world keeps it: composed
// from fragments, drawn, chosen with a card, spun on the wheel, won at a stage, given by a code.
TEST_F(StandinPaid, EveryHeroARequestWritesCarriesItsPower) {
    const PaidCase cases[] = {
        {"fragments composed", "ReqItemUse", {{"item_gid", 1108}, {"amount", 30}}, {}},
        {"a camp card", "ReqItemUse", {{"item_gid", 1006}, {"amount", 1}, {"param", json::array({2})}}, {}},
        {"ten summoned",
         "ReqHeroRecruit",
         {{"action", 1}, {"method", 2}, {"counts", 10}},
         [](json&, json& me) { me["recruit"]["hero_capacity"] = 100; }},
        {"a gift code's hero",
         "ReqGiftCode",
         {{"gift_code", "HERO"}},
         [](json& world, json&) {
             world["gift_codes"] = json::array({{{"code", "HERO"}, {"heroes", json::array({1010202})}}});
         }},
    };
    for (const PaidCase& c : cases) {
        fresh();
        if (c.tweak) c.tweak(world.root(), me());
        // New heroes are expected at the end of the list, so the records from index held on are
        // those this request wrote.
        const std::size_t held = me()["my_hero"].size();
        const standin::Reply r = ask(c.request, c.body);
        ASSERT_EQ(r.result, 0u) << c.name;
        ASSERT_GT(me()["my_hero"].size(), held) << c.name;
        std::vector<json> sent;
        heroesIn(r.fields, sent);
        for (const auto& [name, fields] : r.pushes) heroesIn(fields, sent);
        // Without this, a reply that carries no hero would skip the loop and pass.
        EXPECT_FALSE(sent.empty()) << c.name;
        for (const json& h : sent) {
            // The expected power is worked out from the catalogue with the gid and level the reply
            // itself states, so drawn heroes can be checked without knowing which ones come.
            const auto power =
                standin::heroPower(*server->catalogue(), jsonInt(h["gid"]), jsonInt(h["level"]), {});
            ASSERT_TRUE(power) << c.name;
            EXPECT_EQ(jsonInt(h.value("hero_power", json()), -1), *power) << c.name << ": " << h.dump();
        }
        // Only the field's presence is checked in the world; its value was compared on the records
        // sent.
        for (std::size_t i = held; i < me()["my_hero"].size(); ++i)
            EXPECT_TRUE(me()["my_hero"][i].contains("hero_power")) << c.name << ": the world's record";
    }
}

}  // namespace
}  // namespace standin_test
