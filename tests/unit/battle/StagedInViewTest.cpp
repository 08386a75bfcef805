// The fight as the player sees it, on the real battle screen over a whole game: a skill's cast figure and
// backdrop stand on the field and leave with their action, a lunge at an outer column ends on the field,
// the enlarged cards of a boss side fit between the middle of the field and the bars above it, the
// floating numbers are large and drawn above every effect, and the result screen opens over the field the
// fight ended on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePlayer.h"
#include "unit/app/ScreenFixture.h"
#include "unit/battle/BattleIds.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Heroes of the sample world by how they attack: a dash (and a skill whose figure is cast on the stage),
// a ranged shot, and three more dashes.
constexpr int64_t kDasher = 1010105, kShooter = 1010405;
constexpr std::array<int64_t, 5> kSide = {kDasher, 1010205, 1010305, kShooter, 1010505};

nlohmann::json hit(int64_t party, int64_t position, int64_t change = -100, int64_t left = 49900) {
    return {{"party", party},   {"position", position}, {"is_hit", true}, {"is_cri", false},
            {"hp_chg", change}, {"hp_cur", left},       {"fury", 30},     {"buff", nlohmann::json::array()}};
}

nlohmann::json action(int64_t party, int64_t position, int64_t kind, nlohmann::json targets) {
    return {{"party", party},
            {"position", position},
            {"action", kind},
            {"fury", kind == 4 ? 0 : 60},
            {"on_atk", {{{"effect_id", 1}, {"target", std::move(targets)}}}}};
}

// Five against five (or the defenders given), one round of the given actions; the attacker wins.
nlohmann::json stagedReport(const std::array<int64_t, 5>& attackers, const std::vector<int64_t>& defenders,
                            nlohmann::json actions, int64_t hp = 50000) {
    nlohmann::json r = {{"result", kReportAttackerWon},
                        {"overview", {{"field", 1}, {"para", {test::kNode}}}},
                        {"round", nlohmann::json::array()}};
    for (int side = 1; side <= 2; ++side) {
        nlohmann::json heroes = nlohmann::json::array();
        const size_t n = side == 1 ? attackers.size() : defenders.size();
        for (size_t i = 0; i < n; ++i)
            heroes.push_back({{"gid", side == 1 ? attackers[i] : defenders[i]},
                              {"position", static_cast<int64_t>(i) + 1},
                              {"level", 60},
                              {"ini_hp", hp},
                              {"max_hp", hp},
                              {"ini_fury", 40}});
        r["party"].push_back({{"party", side},
                              {"user",
                               {{{"user_id", side == 1 ? test::kMe : 7},
                                 {"user_name", side == 1 ? "Ayla" : "Guard"},
                                 {"usr_level", 30},
                                 {"avatar", 1},
                                 {"type", 0},
                                 {"hero", heroes}}}}});
    }
    r["round"].push_back(
        {{"round", 1}, {"action", std::move(actions)}, {"round_end", nlohmann::json::array()}});
    return r;
}

eng::Rect worldRect(const eng::Node& n, const eng::Rect& local) {
    const std::array<eng::Vec2, 4> corners = {n.convertToWorldSpace({local.minX(), local.minY()}),
                                              n.convertToWorldSpace({local.maxX(), local.minY()}),
                                              n.convertToWorldSpace({local.minX(), local.maxY()}),
                                              n.convertToWorldSpace({local.maxX(), local.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float overlapArea(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

bool inside(const eng::Rect& r, const eng::Rect& screen, float slack = 0.5f) {
    return r.minX() >= screen.minX() - slack && r.maxX() <= screen.maxX() + slack &&
           r.minY() >= screen.minY() - slack && r.maxY() <= screen.maxY() + slack;
}

// Every node under `root` in the order it is drawn: children of negative z first, then the node, then the
// rest, siblings by z and then by arrival.
void paintOrder(eng::Node& root, std::vector<eng::Node*>& out) {
    std::vector<eng::Node*> kids;
    for (const auto& c : root.getChildren()) kids.push_back(c.get());
    std::stable_sort(kids.begin(), kids.end(), [](eng::Node* a, eng::Node* b) {
        return a->getLocalZOrder() != b->getLocalZOrder() ? a->getLocalZOrder() < b->getLocalZOrder()
                                                          : a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) paintOrder(*kids[i], out);
    out.push_back(&root);
    for (; i < kids.size(); ++i) paintOrder(*kids[i], out);
}

bool shownInTree(const eng::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

struct StagedInView : test::ScreenGame {
    BattleManager& mgr() { return *battleManagerOf(game().states); }
    bool shown(const char* name) { return game().pnlMgr.isShow(name); }
    eng::Rect screenRect() {
        const auto& s = game().define.visibleSize;
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    void play(const nlohmann::json& j, BattleType type) {
        const Value raw = test::V(j.dump());
        auto read = readBattleReport(raw, LogHook{});
        ASSERT_TRUE(read);
        mgr().setTimeScale(25);
        mgr().setMsg(PlaybackRequest{.report = std::move(*read),
                                     .battleType = type,
                                     .resultData = Value::record({{"blockNodeId", Value(test::kNode)}}),
                                     .closeCallback = {}},
                     raw);
    }
    // Steps frames of 1/60 s until done (at most `limit` s); `each` runs after every frame.
    bool until(const std::function<bool()>& done, double limit = 30, const std::function<void()>& each = {}) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (done()) return true;
            screen().wait(1.0 / 60);
            if (each) each();
        }
        return done();
    }
    bool toFight() {
        return until([&] { return mgr().battleState() == "FIGHT"; }, 15);
    }
    BattlePlayer* card(int64_t party, int64_t pos) {
        return dynamic_cast<BattlePlayer*>(mgr().card(party, pos));
    }
};

// Either side's cast, mirrored for the defender, stands in the middle of the field.
TEST_F(StagedInView, ASkillsCastFigureAndBackdropStandOnTheFieldAndLeaveWithTheirAction) {
    for (const int64_t party : {1, 2}) {
        SCOPED_TRACE(party == 1 ? "the attacker's skill" : "the defender's skill");
        // The skill is the fight's last action: nothing after it would hide what it left behind.
        const int64_t other = 3 - party;
        play(stagedReport(kSide, {kSide.begin(), kSide.end()},
                          {action(party, 1, 4, {hit(other, 1), hit(other, 2), hit(other, 3)})}),
             BattleType::BattleTypeBlock);
        ASSERT_TRUE(toFight());
        const std::string layer = party == 1 ? "attackerpoint" : "defendpoint";
        const auto backdrop = [&] { return party == 1 ? mgr().back_spine : mgr().back_spineEx; };
        eng::SkeletonNode* figure = nullptr;
        ASSERT_TRUE(until([&] {
            figure =
                dynamic_cast<eng::SkeletonNode*>(screen().find("battle/" + layer + "/" + layer + "/442503"));
            return figure && figure->isVisible() && backdrop() && backdrop()->isVisible();
        }));
        screen().wait(1.0 / 60);
        const eng::Rect field = screenRect();
        const eng::Rect cast = worldRect(*figure, figure->getPoseBounds());
        EXPECT_TRUE(inside(cast, field)) << "the cast figure at " << cast.minX() << "," << cast.minY() << " "
                                         << cast.size.width << "x" << cast.size.height;
        EXPECT_NEAR(cast.midY(), field.midY(), 40);
        const eng::Rect back = worldRect(*backdrop(), backdrop()->getPoseBounds());
        EXPECT_NEAR(back.midX(), field.midX(), 40) << "the backdrop spans the field";
        EXPECT_NEAR(back.midY(), field.midY(), 80);
        EXPECT_GT(overlapArea(back, field), 0.9f * back.size.width * back.size.height) << "on the screen";

        ASSERT_TRUE(until([&] { return mgr().isEnd(); }));
        EXPECT_FALSE(figure->isVisible()) << "the figure leaves as the actor comes back";
        EXPECT_FALSE(backdrop()->isVisible()) << "the backdrop leaves with its last part";
        until([&] { return !shown("battle"); }, 3);
        game().pnlMgr.closeAll(false);
        screen().wait(0.2);
    }
}

// A lunge whose offset from the target points off the field (a dash or a step at an outer column) turns
// towards the middle: the card stays on the screen all the way, for either side.
TEST_F(StagedInView, ALungeAtAnOuterColumnEndsOnTheField) {
    struct Case {
        const char* name;
        int64_t gid, party, position, targetPosition;
    };
    for (const Case& c : {Case{"a dash at the left column", kDasher, 1, 2, 1},
                          Case{"a step and shot at the left column", kShooter, 1, 2, 1},
                          Case{"a defender's dash at the right column", kDasher, 2, 2, 3},
                          Case{"a defender's shot at the right column", kShooter, 2, 2, 3}}) {
        SCOPED_TRACE(c.name);
        std::array<int64_t, 5> side = kSide;
        side[c.position - 1] = c.gid;
        const std::array<int64_t, 5> attackers = c.party == 1 ? side : kSide;
        const std::array<int64_t, 5> defenders = c.party == 2 ? side : kSide;
        play(stagedReport(attackers, {defenders.begin(), defenders.end()},
                          {action(c.party, c.position, 1, {hit(3 - c.party, c.targetPosition)})}),
             BattleType::BattleTypeBlock);
        ASSERT_TRUE(toFight());
        BattlePlayer* actor = card(c.party, c.position);
        ASSERT_NE(actor, nullptr);
        const eng::Vec2 home = actor->cardNode()->getPosition();
        float farthest = 0, left = 1e9f, right = -1e9f;
        until([&] { return mgr().isEnd(); }, 20,
              [&] {
                  if (!actor->cardNode()) return;
                  const eng::Rect r = actor->cardNode()->getBoundingBoxInWorld();
                  left = std::min(left, r.minX());
                  right = std::max(right, r.maxX());
                  farthest = std::max(farthest, actor->cardNode()->getPosition().distance(home));
              });
        EXPECT_GT(farthest, 100) << "the card went to its target";
        EXPECT_GE(left, -0.5f);
        EXPECT_LE(right, screenRect().maxX() + 0.5f);
        until([&] { return !shown("battle"); }, 3);
        game().pnlMgr.closeAll(false);
        screen().wait(0.2);
    }
}

// Five enlarged boss cards cannot all stand at the full size: they take the largest at which none touches
// another, the boss bar or the round counter, between the middle of the field and those bars. A lone boss
// keeps the full size.
TEST_F(StagedInView, BossCardsFitUnderTheBarsWithoutOverlapping) {
    struct Case {
        const char* name;
        std::vector<int64_t> bosses;
    };
    for (const Case& c : {Case{"five bosses", {kSide.begin(), kSide.end()}}, Case{"one boss", {kDasher}}}) {
        SCOPED_TRACE(c.name);
        play(stagedReport(kSide, c.bosses, {action(1, 1, 1, {hit(2, 1)})}), BattleType::BattleTypeUnionBoss);
        ASSERT_TRUE(toFight());
        const eng::Rect field = screenRect();
        std::vector<eng::Rect> cards;
        for (size_t pos = 1; pos <= c.bosses.size(); ++pos) {
            BattlePlayer* boss = card(2, static_cast<int64_t>(pos));
            ASSERT_NE(boss, nullptr);
            cards.push_back(boss->cardNode()->getBoundingBoxInWorld());
            EXPECT_TRUE(inside(cards.back(), field)) << "boss " << pos;
            EXPECT_GE(cards.back().minY(), field.midY() - 0.5f) << "boss " << pos << " stays on its half";
        }
        for (size_t i = 0; i < cards.size(); ++i)
            for (size_t j = i + 1; j < cards.size(); ++j)
                EXPECT_EQ(overlapArea(cards[i], cards[j]), 0) << "bosses " << i + 1 << " and " << j + 1;
        for (const char* bar : {"battle/pnlOther2", "battle/pnlRound"}) {
            ASSERT_TRUE(screen().visible(bar)) << bar;
            const eng::Rect r = screen().find(bar)->getBoundingBoxInWorld();
            for (size_t i = 0; i < cards.size(); ++i)
                EXPECT_EQ(overlapArea(cards[i], r), 0) << bar << " over boss " << i + 1;
        }
        const float normal = card(1, 1)->cardNode()->getBoundingBoxInWorld().size.width;
        if (c.bosses.size() == 1)
            EXPECT_NEAR(cards[0].size.width / normal, kBossScale, 0.01);
        else
            EXPECT_GT(cards[0].size.width / normal, 1.1f) << "still enlarged";
        mgr().forceEnd();
        until([&] { return !shown("battle"); }, 3);
        game().pnlMgr.closeAll(false);
        screen().wait(0.2);
    }
}

// A struck card's number rises from its top edge on the stage's number layer: above every effect (the
// dash's slash over the stage, the impact on the card, the halos' sparks) and every card, large enough to
// read, not over the face.
TEST_F(StagedInView, NumbersRiseAboveTheFacesOverEveryEffect) {
    play(stagedReport(kSide, {kSide.begin(), kSide.end()}, {action(1, 1, 1, {hit(2, 2, -4321, 45679)})}),
         BattleType::BattleTypeBlock);
    ASSERT_TRUE(toFight());
    eng::Node* number = nullptr;
    eng::Text* label = nullptr;
    ASSERT_TRUE(until([&] {
        for (eng::Node* host : {screen().find("battle/numbers/numbers"), card(2, 2)->cardNode().get()})
            if (host)
                if (eng::Node* n = host->getChildByName("hpChange")) {
                    number = n;
                    label = dynamic_cast<eng::Text*>(n->findChildByName("athp"));
                }
        return label && label->getString() == "-4321";
    }));
    EXPECT_EQ(number->getParent(), screen().find("battle/numbers/numbers")) << "on the number layer";
    EXPECT_GE(label->getFontSize(), 40) << "large enough to read";

    std::vector<eng::Node*> order;
    paintOrder(*game().host.director.getRunningScene(), order);
    const auto at = [&](const eng::Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    size_t effects = 0;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (dynamic_cast<eng::SkeletonNode*>(c.get()) && shownInTree(c.get())) {
                ++effects;
                EXPECT_GT(at(label), at(c.get())) << "the effect " << c->getName() << " covers the number";
            }
            walk(*c);
        }
    };
    walk(*screen().find("battle"));
    EXPECT_GT(effects, 0u) << "the strike's effects are on the stage";

    const eng::Rect face = card(2, 2)->part("headArea")->getBoundingBoxInWorld();
    const eng::Rect text = label->getBoundingBoxInWorld();
    EXPECT_GE(text.minY(), face.maxY() - 0.5f) << "above the face";
    EXPECT_NEAR(text.midX(), face.midX(), face.size.width / 2);
}

// The result opens over the stage still shown, which leaves it the field as the fight ended: the cards
// standing at the end where they stood, under the result's own layout, over the whole screen.
TEST_F(StagedInView, TheResultOpensOverTheFieldTheFightEndedOn) {
    struct Case {
        const char* name;
        int64_t result;
        const char* panel;
    };
    for (const Case& c :
         {Case{"won", kReportAttackerWon, "battleVictory"}, Case{"lost", 2, "battleDefeat"}}) {
        SCOPED_TRACE(c.name);
        nlohmann::json j =
            stagedReport(kSide, {kSide.begin(), kSide.end()},
                         {action(1, 1, 1, {hit(2, 1, -50000, 0)}), action(2, 2, 1, {hit(1, 3, -50000, 0)})});
        j["result"] = c.result;
        play(j, BattleType::BattleTypeBlock);
        // The cards standing on the last frame before the result.
        std::vector<eng::Vec2> standing;
        ASSERT_TRUE(until([&] { return shown(c.panel); }, 40,
                          [&] {
                              if (!shown("battle") || shown(c.panel)) return;
                              standing.clear();
                              for (int64_t party : {1, 2})
                                  for (int64_t pos = 1; pos <= 5; ++pos)
                                      if (BattlePlayer* p = card(party, pos);
                                          p && p->cardNode() && shownInTree(p->cardNode().get()))
                                          standing.push_back(p->cardNode()->getBoundingBoxInWorld().origin);
                          }));
        EXPECT_GE(standing.size(), 8u);
        EXPECT_FALSE(shown("battle"));

        Panel* result = game().pnlMgr.get(c.panel);
        eng::Node* field = result->node().getChildByName("battleField");
        ASSERT_NE(field, nullptr) << "nothing of the field under the result";
        EXPECT_LT(field->getLocalZOrder(), result->root()->getLocalZOrder()) << "under the result's layout";
        EXPECT_TRUE(shownInTree(field));
        eng::Node* stage = field->getChildByName("stage");
        ASSERT_NE(stage, nullptr);
        const eng::Rect covered = stage->getBoundingBoxInWorld();
        EXPECT_TRUE(inside(screenRect(), covered)) << "the field covers the screen";
        std::vector<eng::Vec2> kept;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& k : n.getChildren()) {
                if (k->getName() == "battleCardRoot") {
                    if (shownInTree(k.get())) kept.push_back(k->getBoundingBoxInWorld().origin);
                    continue;
                }
                walk(*k);
            }
        };
        walk(*field);
        const auto byPlace = [](eng::Vec2 a, eng::Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(standing.begin(), standing.end(), byPlace);
        std::sort(kept.begin(), kept.end(), byPlace);
        EXPECT_EQ(kept, standing) << "the cards as they stood";
        game().pnlMgr.closeAll(false);
        screen().wait(0.2);
    }
}

}  // namespace
}  // namespace zq
