#pragma once
// Hero cards: the tall half-body cards of the hero list ("card", root pnl01), the gallery ("card2", root
// pnl01_card2), the formation screen's five places (nested nodeTeam1 .. nodeTeam5) and the summon and
// star-up results ("summonCard", root pnlSmCard). Like the head cells they bind once and only set named
// children; a missing card is ignored (a debug line).
//
// Rows left open by the rules: a hero id without a row blanks the picture and shows the frame and
// background of star 0; a formation card with neither gid nor seqno, or a seqno without a record, shows
// the empty card the same way.

#include <cstdint>
#include <optional>

#include "engine/core/Node.h"
#include "game/ui/CellEnv.h"

namespace zq {

struct CardParams {
    std::optional<int64_t> seqno = std::nullopt;
    std::optional<int64_t> gid = std::nullopt;
    std::optional<int64_t> numLevel = std::nullopt;
    bool isShowRedPoint = false;
    bool isConsiderLevelColor = true;
};
// The hero record from my_hero (own heroes only).
void fillHeroCard(const CellEnv& env, eng::Node* card, const std::optional<CardParams>& params);
// The hero record by its team place's number (own, borrowed or labyrinth); the level without "Lv.".
void fillTeamCard(const CellEnv& env, eng::Node* card, const std::optional<CardParams>& params);

struct GalleryCardParams {
    int64_t gid = 0;
    bool isUnlock = true;
};
// An id without a row leaves the card as it was.
void fillGalleryCard(const CellEnv& env, eng::Node* card, const std::optional<GalleryCardParams>& params);

struct SummonCardParams {
    std::optional<int64_t> seqno = std::nullopt;
    std::optional<int64_t> gid = std::nullopt;
    std::optional<int64_t> recruitType = std::nullopt;
    bool isShowBackForceBg = false;
};
void fillSummonCard(const CellEnv& env, eng::Node* card, const SummonCardParams& params);

}  // namespace zq
