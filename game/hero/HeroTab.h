#pragma once
// The hero tab's lists as pure data: the owned heroes' order, faction filter and four-card rows, the
// gallery's faction sections with their card rows and end filler, the cards whose story reward is open
// and the walk through them, the tutorial hero's card, and the capacity purchase's branch.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zq {

class RuleContext;

inline constexpr int64_t kHeroTabCardsPerRow = 4;
inline constexpr double kGalleryHeaderHeight = 114;
inline constexpr double kGalleryCardRowHeight = 370;
inline constexpr double kGalleryFillerHeight = 50;
inline constexpr double kOwnedRowHeight = 242;
// The hero the hero tutorial points at.
inline constexpr int64_t kTutorialHeroGid = 1017702;

struct OwnedHeroEntry {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
    bool isShowRedPoint = false;
};
// Level, star and power descending, then order ascending.
void sortOwnedHeroes(std::vector<OwnedHeroEntry>& entries);
// The entries of one faction, or all for ForceTypeAll, in their order.
std::vector<OwnedHeroEntry> filterOwnedHeroes(const std::vector<OwnedHeroEntry>& entries,
                                              int64_t showForceType);

// One entry per own hero record (its row's faction, star and order; 0 for a hero without a row), sorted;
// the red dot only for a seqno of `needCheck` that `isRedDot` answers true for. No record: no entry.
std::vector<OwnedHeroEntry> ownedHeroEntries(const RuleContext& ctx, const std::vector<int64_t>& needCheck,
                                             const std::function<bool(int64_t seqno)>& isRedDot);
// The red dots again for the same entries, their order kept.
void refreshOwnedRedDots(std::vector<OwnedHeroEntry>& entries, const std::vector<int64_t>& needCheck,
                         const std::function<bool(int64_t seqno)>& isRedDot);

// Row and column (both from 1) of the k-th card (from 1) of a four-card table.
struct CardPos {
    int64_t row = 1;
    int64_t col = 1;
    bool operator==(const CardPos&) const = default;
};
CardPos cardPosOf(int64_t k);
int64_t cardRowCount(int64_t cards);
// Where the first entry of `gid` stands; row 1, column 1 when none does.
CardPos tutorialCardPos(const std::vector<OwnedHeroEntry>& sorted, int64_t gid = kTutorialHeroGid);
// Its position (from 1) in the list; none when no entry has it.
std::optional<int64_t> tutorialCardIndex(const std::vector<OwnedHeroEntry>& sorted,
                                         int64_t gid = kTutorialHeroGid);

struct GalleryEntry {
    int64_t gid = 0;
    int64_t order = 0;
    int64_t force = 0;
    bool isUnlock = false;
    bool storyOpen = false;  // the story reward is still untaken
};
// The section rank of a faction: 32, 16, 1, 2, 8, 4 are 1 to 6; any other is 1.
int64_t galleryForceTag(int64_t force);
// By section rank, then order.
void sortGallery(std::vector<GalleryEntry>& entries);
// One entry per gallery row, sorted; a row whose hero has no hero row is skipped (logged once).
std::vector<GalleryEntry> galleryEntries(const RuleContext& ctx);

enum class GalleryRowKind { Header = 1, Cards = 2, Filler = 3 };
struct GalleryListRow {
    GalleryRowKind kind = GalleryRowKind::Header;
    int64_t value = 0;  // the faction of a header, the card count of a card row
    bool operator==(const GalleryListRow&) const = default;
};
struct StoryTarget {
    int64_t index = 0;  // row number (from 1) in the rows
    int64_t pos = 0;    // column (from 1)
    bool operator==(const StoryTarget&) const = default;
};
struct GalleryLayout {
    std::vector<GalleryListRow> rows;
    std::vector<GalleryEntry> cards;  // in display order
    std::vector<int64_t> firstCard;   // per row: the index in `cards` of its first card
    std::vector<StoryTarget> targets;
    double contentHeight = 0;
};
double galleryRowHeight(GalleryRowKind kind);
// The sections of the sorted entries; the filler ends the rows once headers and card rows reach the table
// height less the filler's own.
GalleryLayout galleryLayout(const std::vector<GalleryEntry>& sorted, double tableHeight);
// The story button's next target (from 1): one further, back to 1 after the last; 0 without targets.
int64_t nextStoryTarget(int64_t current, int64_t targets);
// The scroll offset that puts row `index` (from 1) at the top of the view, held within the content.
double storyScrollY(const GalleryLayout& layout, int64_t index, double tableHeight);

enum class CapacityBuy { Full, Confirm, ShortOfDiamonds };
// No price (an unreadable row) or 0 is full: never a free purchase.
CapacityBuy capacityBuyOf(std::optional<int64_t> cost, int64_t diamonds);

}  // namespace zq
