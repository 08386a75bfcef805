/*
 * Fills hero list, formation, gallery and summon cards along one path: bind the card, settle on a
 * hero id, look up its config row, then set pictures from the row's PicId, Star and Force. Apart
 * from the gallery card, a hero record can supply the id when only a seqno is given, and a missing
 * row falls back to star 0 and no camp. Nothing is kept between calls, so what a fill does not
 * touch stays on a reused card.
 */
#include "game/ui/HeroCards.h"

#include <set>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HeroPics.h"
#include "game/ui/StarRows.h"

namespace zq {

namespace {

// Force 0 means no camp: the icon is only hidden and keeps its old picture, which the next
// non-zero force replaces.
void setCamp(const BoundChildren& f, std::string_view name, int64_t force) {
    if (eng::Node* icon = f.get(name)) {
        icon->setVisible(force != 0);
        if (force != 0) setForceTypeBigPic(dynamic_cast<eng::Widget*>(icon), force);
    }
}

// The first source that exists wins: the caller's number, the record's level, then the row's
// MaxLev. With numLevel 30 and a record at 80 the result is 30, and a given 0 also counts. With no
// source it is empty, and the callers write an empty text.
std::optional<int64_t> levelOf(const CardParams& p, const std::optional<HeroView>& hero,
                               const conf::t_kd_cfg_hero_row* row) {
    if (p.numLevel) return p.numLevel;
    if (hero) return hero->level();
    if (row) return row->MaxLev;
    return std::nullopt;
}

int64_t rowForce(const conf::t_kd_cfg_hero_row& row) {
    return row.Force;
}

}  // namespace

void fillHeroCard(const CellEnv& env, eng::Node* card, const std::optional<CardParams>& params) {
    if (!card) {
        env.debug("fillHeroCard: no card");
        return;
    }
    const BoundChildren& f = bindCell(*card, env);
    // Only these two pictures are blanked; the level, frame, camp icon, stars and red point keep
    // their last state.
    if (!params) {
        blankPic(f.get("imgHeroHalf_card"));
        blankPic(f.get("imgQualityBg_card"));
        return;
    }
    const CardParams& p = *params;
    std::optional<HeroView> hero;
    if (p.seqno) hero = findHero(env.store, *p.seqno);
    // A given gid beats the record's, even when it is 0. With seqno 12 and gid 0 no row is looked
    // up, so the card gets the star 0 look, yet levelOf can still read the level from record 12.
    const int64_t gid = p.gid ? *p.gid : hero ? hero->gid() : 0;
    const auto* row = gid != 0 ? env.hero(gid) : nullptr;

    if (auto* label = cellWidget<eng::Text>(f, "lblLevel_card")) {
        const std::optional<int64_t> level = levelOf(p, hero, row);
        label->setString(level ? "Lv." + std::to_string(*level) : std::string());
        // The trainee colour needs a seqno, since the check is made per hero number. The colour is
        // written in both cases, so a reused card does not keep the other one.
        const bool trainee = p.isConsiderLevelColor && p.seqno && env.isHeroTrainStudent(*p.seqno);
        label->setTextColor(trainee ? kLevelTrainee : kLevelWhite);
    }
    const int64_t star = row ? row->Star : 0;
    if (row)
        setHeroHalfPic(cellWidget(f, "imgHeroHalf_card"), row->PicId);
    else
        blankPic(f.get("imgHeroHalf_card"));
    // A missing row is passed on as camp 0, which hides the icon.
    setCamp(f, "imgForceIcon_card", row ? rowForce(*row) : 0);
    setCardFrameByStar_cardCsd(cellWidget(f, "imgCardFrame_card"), star);
    setCardQualityBgByStar_cardCsd(cellWidget(f, "imgQualityBg_card"), star);
    showHeroTierStars(env, f.get("nodeHeroStar"), star);
    showChild(f, "imgRedPoint_card", p.isShowRedPoint);
}

// Differs from fillHeroCard in its record source, env.heroBySeqno, in its child names and frame
// pictures, and in leaving the level's colour and the red point alone.
void fillTeamCard(const CellEnv& env, eng::Node* card, const std::optional<CardParams>& params) {
    if (!card) {
        env.debug("fillTeamCard: no card");
        return;
    }
    const BoundChildren& f = bindCell(*card, env);
    if (!params) {
        // The level text and the stars are not reset here.
        for (std::string_view name :
             {"imgQualityBg_card", "headImg", "imgCardFrame_card", "imgForceIcon_card"})
            blankPic(f.get(name));
        return;
    }
    const CardParams& p = *params;
    std::optional<HeroView> hero;
    if (p.seqno) hero = env.heroBySeqno(*p.seqno);
    const int64_t gid = p.gid ? *p.gid : hero ? hero->gid() : 0;
    const auto* row = gid != 0 ? env.hero(gid) : nullptr;
    // Both stay 0 without a row, so the calls below still run and replace the previous hero's
    // frame, background, stars and camp.
    int64_t star = 0;
    int64_t camp = 0;
    if (row) {
        setHeroHalfPic(cellWidget(f, "headImg"), row->PicId);
        star = row->Star;
        camp = row->Force;
    } else {
        blankPic(f.get("headImg"));
    }
    if (auto* label = cellWidget<eng::Text>(f, "level")) {
        const std::optional<int64_t> level = levelOf(p, hero, row);
        label->setString(level ? std::to_string(*level) : std::string());
    }
    setCamp(f, "imgForceIcon_card", camp);
    setCardFrameByStar_card3Csd(cellWidget(f, "imgCardFrame_card"), star);
    setCardQualityBgByStar_cardCsd(cellWidget(f, "imgQualityBg_card"), star);
    showHeroTierStars(env, f.get("nodeHeroStar"), star);
}

void fillGalleryCard(const CellEnv& env, eng::Node* card, const std::optional<GalleryCardParams>& params) {
    if (!card) {
        env.debug("fillGalleryCard: no card");
        return;
    }
    const BoundChildren& f = bindCell(*card, env);
    if (!params) {
        for (std::string_view name :
             {"imgHeroPokedex_card2", "imgForceIcon_card2", "imgQualityBg_card2", "imgQualityFrame_card2"})
            blankPic(f.get(name));
        return;
    }
    const auto* row = params->gid != 0 ? env.hero(params->gid) : nullptr;
    // The return comes before any child is set; a caller that wants an empty card must pass no
    // params instead.
    if (!row) return;
    setHeroHandbookPic(cellWidget(f, "imgHeroPokedex_card2"), row->PicId);
    setCamp(f, "imgForceIcon_card2", row->Force);
    showChild(f, "imgTipsBg_card2", !params->isUnlock);
    if (auto* quality = cellWidget<eng::Text>(f, "lblQuality_card2")) {
        const HeroQualityText q = env.heroQuality(row->Star);
        quality->setString(q.name);
        // The quality colour supplies only red, green and blue, so alpha is fixed at 255, fully
        // opaque.
        quality->setTextColor(eng::Color4B{q.color.r, q.color.g, q.color.b, 255});
    }
    setCardLockBgStar_card2Csd(cellWidget(f, "imgTipsBg_card2"), row->Star);
    setCardQualityFrameStar_card2Csd(cellWidget(f, "imgQualityFrame_card2"), row->Star);
    setCardQualityByStar_card2Csd(cellWidget(f, "imgQualityBg_card2"), row->Star);
    showChild(f, "imgRedPoint", env.isHaveBonusedFromHeroGain(params->gid));
    // turnGray runs for unlocked heroes too, with false, so a card reused after a locked hero does
    // not stay gray. Only these two pictures are affected, not the camp icon or the frame.
    for (std::string_view name : {"imgQualityBg_card2", "imgHeroPokedex_card2"})
        if (eng::Node* n = f.get(name)) env.colors().turnGray(*n, !params->isUnlock);
}

// Unlike the other fillers it takes params by plain reference, so there is no blank form: empty
// params still draw the card without a hero.
void fillSummonCard(const CellEnv& env, eng::Node* card, const SummonCardParams& params) {
    if (!card) {
        env.debug("fillSummonCard: no card");
        return;
    }
    const BoundChildren& f = bindCell(*card, env);
    std::optional<HeroView> hero;
    if (params.seqno) hero = findHero(env.store, *params.seqno);
    const int64_t gid = params.gid ? *params.gid : hero ? hero->gid() : 0;
    const auto* row = gid != 0 ? env.hero(gid) : nullptr;
    const int64_t own = row ? row->Force : 0;
    const int64_t hidden1 = static_cast<int64_t>(ForceType::ForceTypeUnKnow1);
    const int64_t hidden2 = static_cast<int64_t>(ForceType::ForceTypeUnKnow2);
    // Stays empty when recruitType is given but matches no case below; pnl2 then keeps the picture
    // it has.
    std::optional<int64_t> back;
    if (params.recruitType) {
        switch (static_cast<RecruitType>(*params.recruitType)) {
            case RecruitType::RecruitTypeExtra:
            case RecruitType::RecruitType4Choose1:
                // The hero's own camp shows on the back here, while the other listed types use one
                // of the two unknown camps. Without a row, own is 0 and is passed on as such.
                back = own;
                break;
            case RecruitType::RecruitTypeBas:
            case RecruitType::RecruitTypeFriendPoint:
                back = hidden1;
                break;
            case RecruitType::RecruitTypeAdv:
                back = hidden2;
                break;
        }
    } else {
        // The flag counts only when recruitType is absent. For a row with Force 3, true gives back
        // 3 and false gives hidden1.
        back = params.isShowBackForceBg ? own : hidden1;
    }
    if (back) setSummonCardBackForceBgPic(cellWidget(f, "pnl2"), *back);
    const int64_t star = row ? row->Star : 0;
    if (row)
        setHeroHalfPic(cellWidget(f, "imgHero_c1"), row->PicId);
    else
        blankPic(f.get("imgHero_c1"));
    setCamp(f, "imgForceIcon_card", own);
    setCardFrameByStar_cardCsd(cellWidget(f, "imgCardFrame_card"), star);
    setCardQualityBgByStar_cardCsd(cellWidget(f, "imgQualityBg_card"), star);
    showHeroTierStars(env, f.get("nodeHeroStar"), star);
}

}  // namespace zq
