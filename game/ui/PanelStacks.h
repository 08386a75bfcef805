#pragma once
// The three visibility lists besides the panels themselves.
//
// Sections
//   allPanelMgr    every open panel and self-made dialog in open order; goToPanel returns to a page below
//   fullPanelMgr   the full-screen panels: only the newest is visible; the city map hides under them
//   popPanelMgr    the popups: only the newest registered popup is visible
//
// Entries hold their node weakly and are matched by name and node: an entry whose node is gone is skipped,
// never touched. The panel manager pushes and pops panels; the confirm dialogs and the story dialogue,
// which are not registered panels, push and pop themselves.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// allPanelMgr
// ---------------------------------------------------------------------------------------------------------

class allPanelMgr {
public:
    struct Entry {
        std::string name;
        const eng::Node* id = nullptr;  // identity only; reached through `node`
        eng::WeakNode node;
        std::function<void()> onReturn;  // empty: the panel has none
        bool isCanClose = true;
    };

    // isCanClose unset: true exactly when there is an onReturn.
    void push(std::string name, const eng::NodePtr& node, std::function<void()> onReturn,
              std::optional<bool> isCanClose = std::nullopt);
    // From the newest down: the first entry of that name is removed when it holds `node`; otherwise older
    // entries are looked at.
    void pop(std::string_view name, const eng::Node* node);
    // Closes everything above the newest entry of that name, newest first, by calling their onReturn;
    // nothing when the walk down to it meets an entry without onReturn or that cannot close, or when no
    // entry has the name. The target itself is left as it is.
    void goToPanel(std::string_view name);
    void clear() { entries_.clear(); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> names() const;
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------------------
// fullPanelMgr
// ---------------------------------------------------------------------------------------------------------

class fullPanelMgr {
public:
    struct Entry {
        std::string name;
        const eng::Node* id = nullptr;
        eng::WeakNode node;
    };
    // The running scene's city background, or null (see game/city).
    using CityBg = std::function<eng::Node*()>;

    explicit fullPanelMgr(CityBg cityBg = {}) : cityBg_(std::move(cityBg)) {}
    void setCityBg(CityBg cityBg) { cityBg_ = std::move(cityBg); }

    // Appends, then only the newest entry stays visible, and the city-map rule.
    void push(std::string name, const eng::NodePtr& node);
    // Removes the newest entry with that name and node, shows the newest left (hiding nothing), and the
    // city-map rule.
    void pop(std::string_view name, const eng::Node* node);
    // "" when empty.
    std::string getTopName() const { return entries_.empty() ? std::string() : entries_.back().name; }
    const std::vector<Entry>& getList() const { return entries_; }
    std::vector<std::string> names() const;
    // No visibility changes.
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    // Only while "city_main" is the oldest entry and the scene has a city background: the background
    // shows exactly while the stack holds that one entry.
    void applyCityMapRule();

    CityBg cityBg_;
    std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------------------
// popPanelMgr
// ---------------------------------------------------------------------------------------------------------

class popPanelMgr {
public:
    struct Entry {
        std::string name;
        const eng::Node* id = nullptr;
        eng::WeakNode node;
        int isCan = 1;
    };

    // canClose 1 (registered popups): hidden under any later popup; other values (the confirm dialogs, 0)
    // stay visible under later ones. The newest entry is always made visible.
    void push(std::string name, const eng::NodePtr& node, int canClose = 1);
    // Removes the newest entry with that name and node; the newest left is made visible.
    void pop(std::string_view name, const eng::Node* node);
    void clear() { entries_.clear(); }
    std::vector<std::string> names() const;
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace zq
