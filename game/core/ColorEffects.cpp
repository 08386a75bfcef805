/*
 * Greys and outlines node trees, and keeps beside each node the shader program and the text colour
 * it needs to find again. ColorUtils walks the tree and picks a treatment by node kind;
 * NodeColorAccess carries it out and holds the per-node records, keyed by address and guarded by a
 * weak pointer. Text is greyed by swapping its colour, so the old colour must be remembered before
 * it is overwritten, while sprites and other plain nodes switch programs and need no such memory.
 */
#include "game/core/ColorEffects.h"

#include <algorithm>

namespace zq {

namespace P = ColorPrograms;

// ---------------------------------------------------------------------------------------------------------
// NodeColorAccess
// ---------------------------------------------------------------------------------------------------------

NodeColorAccess::NodeColorAccess()
    : programs_{std::string(P::kUiGrayScale),        std::string(P::kTexturedDefault), std::string(P::kLabelNormal),
                std::string(P::Label_OutLine_Gray), std::string(P::Common_Gray),      std::string(P::Sprite_Outline)} {}

// Kinds are matched by exact name. A name not listed becomes Other, which turnGray handles like a
// sprite.
ColorNodeKind NodeColorAccess::kindOf(const eng::Node& node) const {
    const std::string_view k = node.kind();
    if (k == "Scale9Widget") return ColorNodeKind::NineSliceWidget;
    if (k == "TextAtlas") return ColorNodeKind::AtlasLabel;
    if (k == "Button") return ColorNodeKind::Button;
    if (k == "Scale9Sprite") return ColorNodeKind::NineSlice;
    if (k == "Text") return ColorNodeKind::TextWidget;
    if (k == "Label") return ColorNodeKind::Label;
    if (k == "Sprite") return ColorNodeKind::Sprite;
    return ColorNodeKind::Other;
}

// Gives null only when `create` is false and the node has no live record. The pointer leads into
// sides_, so use it at once: a later call may erase records.
NodeColorAccess::Side* NodeColorAccess::side(const eng::Node& node, bool create) {
    auto it = sides_.find(&node);
    // A node at a reused address is a new node: what was kept for the old one does not apply.
    if (it != sides_.end() && it->second.node.expired()) {
        sides_.erase(it);
        it = sides_.end();
    }
    if (it != sides_.end()) return &it->second;
    if (!create) return nullptr;
    if (sides_.size() > sweepAbove_) {
        // Only records of dead nodes go. If 100 live ones remain, the next sweep waits until there
        // are more than 200.
        std::erase_if(sides_, [](const auto& e) { return e.second.node.expired(); });
        // The next sweep waits for as many entries again: a sweep at every entry past 64 made greying a tree
        // of live nodes cost the square of its size.
        sweepAbove_ = std::max<size_t>(64, 2 * sides_.size());
    }
    // The weak pointer does not keep the node alive. It works only for nodes owned by a
    // shared_ptr; for another node it would be expired from the start and the record dropped at
    // the next lookup.
    return &sides_.emplace(&node, Side{node.weak_from_this(), std::nullopt, {}}).first->second;
}

const NodeColorAccess::Side* NodeColorAccess::side(const eng::Node& node) const {
    auto it = sides_.find(&node);
    // This const lookup cannot erase, so a record left by a dead node is treated as absent.
    if (it == sides_.end() || it->second.node.expired()) return nullptr;
    return &it->second;
}

std::optional<eng::Color3B> NodeColorAccess::rememberedColor(const eng::Node& label) const {
    const Side* s = side(label);
    return s ? s->remembered : std::nullopt;
}

void NodeColorAccess::rememberColor(eng::Node& label, eng::Color3B color) { side(label, true)->remembered = color; }

bool NodeColorAccess::setProgram(eng::Node& node, std::string_view program) {
    // Checked before side() is called, so an unknown name leaves no record and does not touch the
    // grey flag.
    if (programs_.find(program) == programs_.end()) return false;
    // Cells refilled as a list scrolls set the same program again and again: only a change is stored.
    if (std::string& kept = side(node, true)->program; kept != program) kept.assign(program);
    // Runs even when the program is unchanged, so the node's flag is set again on every call. The
    // three grey programs turn it on; any other known one turns it off.
    node.setGrey(program == P::kUiGrayScale || program == P::Common_Gray || program == P::Label_OutLine_Gray);
    return true;
}

std::string NodeColorAccess::programOf(const eng::Node& node) const {
    const Side* s = side(node);
    // Also empty for a node whose record holds only a remembered colour.
    return s ? s->program : std::string();
}

// ---------------------------------------------------------------------------------------------------------
// ColorUtils
// ---------------------------------------------------------------------------------------------------------

void ColorUtils::turnGray(eng::Node& node, bool isGray, const std::set<std::string, std::less<>>* ignoreList) {
    // The return comes before the walk, so an ignored name spares the node's whole subtree.
    if (ignoreList != nullptr && ignoreList->count(node.getName()) != 0) return;
    // Copied, so a change to the child list while greying cannot break the walk.
    const auto children = node.getChildren();
    for (const auto& child : children) turnGray(*child, isGray, ignoreList);
    switch (access_.kindOf(node)) {
        case ColorNodeKind::NineSliceWidget:
        case ColorNodeKind::NineSlice: access_.setNineSliceState(node, isGray ? 1 : 0); break;
        case ColorNodeKind::AtlasLabel: TextAtlasGray(&node, isGray); break;
        // A button's pictures are its own renderer, greyed as a nine-slice widget's; its title label was
        // handled as a child.
        case ColorNodeKind::Button:
            access_.setNineSliceState(node, isGray ? 1 : 0);
            break;
        // The result goes on unchecked because labelGray2 accepts null.
        case ColorNodeKind::TextWidget: labelGray2(access_.labelOf(node), isGray); break;
        case ColorNodeKind::Label: labelGray2(&node, isGray); break;
        case ColorNodeKind::Sprite:
        case ColorNodeKind::Other: commonGray2(node, isGray); break;
    }
}

void ColorUtils::labelGray2(eng::Node* label, bool isGray) {
    if (label == nullptr) return;
    if (isGray) {
        // Read before the grey is written, or the colour would be lost.
        const eng::Color3B old = access_.getTextColor(*label);
        access_.setTextColor(*label, kGrayText);
        // Greying twice must not store the grey itself: a red label keeps red on the first call,
        // and the second finds kGrayText and leaves red in place.
        if (!(old == kGrayText) && !access_.rememberedColor(*label)) access_.rememberColor(*label, old);
    } else if (auto remembered = access_.rememberedColor(*label)) {
        // A label with no remembered colour is left as it is, so ungreying one that was never
        // greyed changes nothing.
        access_.setTextColor(*label, *remembered);
    }
}

void ColorUtils::commonGray2(eng::Node& node, bool isGray) {
    access_.setProgram(node, isGray ? P::kUiGrayScale : P::kTexturedDefault);
}

void ColorUtils::TextAtlasGray(eng::Node* atlasLabel, bool isGray) {
    if (atlasLabel == nullptr) return;
    access_.setAtlasProgramState(*atlasLabel, isGray ? P::kUiGrayScale : P::kTexturedDefault);
}

// Switches the label's program and leaves its text colour alone, so it does not undo labelGray2,
// nor the other way round.
void ColorUtils::labelGray(eng::Node* label, bool isGray) {
    if (label == nullptr) return;
    access_.setProgram(*label, isGray ? P::Label_OutLine_Gray : P::kLabelNormal);
}

void ColorUtils::commonGray(eng::Node* node, bool isGray) {
    if (node == nullptr) return;
    access_.setProgram(*node, isGray ? P::Common_Gray : P::kTexturedDefault);
}

void ColorUtils::turnSingleOutline(eng::Node& node, bool isOutline) {
    // Other kinds are skipped here, so turnOutline can call this on every node it visits without
    // replacing the program of a label or button.
    if (access_.kindOf(node) != ColorNodeKind::Sprite) return;
    access_.setProgram(node, isOutline ? P::Sprite_Outline : P::kTexturedDefault);
}

void ColorUtils::turnOutline(eng::Node& node, bool isOutline) {
    const auto children = node.getChildren();
    for (const auto& child : children) turnOutline(*child, isOutline);
    turnSingleOutline(node, isOutline);
}

eng::Color3B ColorUtils::getColorGrade(int grade) {
    switch (grade) {
        case 1: return {175, 165, 162};
        case 2: return {66, 126, 63};
        case 3: return {49, 123, 168};
        case 4: return {255, 215, 52};
        case 5: return {196, 0, 196};
        case 6: return {255, 108, 60};
        // Grades outside 1 to 6, zero and negative ones included, give black.
        default: return {0, 0, 0};
    }
}

}  // namespace zq
