#pragma once
// RichLabel: a label built from a small markup, one node per character (or per image segment), laid out
// left to right and top to bottom within a width, with a typing effect that fades the nodes in one after
// another.
//
// Markup. Segments written back to back: "[" name "=" value, further pairs separated by single spaces,
// "]", the content, then "[/" name "]", the closing name repeating the first attribute's name:
//     [fontColor=3c78c8 fontSize=24]level up[/fontColor]
// A value of digits and points is a number; fontColor's last six characters are three hexadecimal pairs
// (red, green, blue), a pair that is not hexadecimal taking that component of the label's colour. An image
// segment [image=star.png scale=0.5][/image] has no content. Text outside tags, and a group without "=",
// is text in the label's defaults.
// A malformed run (an opening tag without its closing tag, an empty segment without image, a number that
// does not read) is drawn as the plain text it stands in, and the label logs one line for the text. Markup
// is read only in texts the game supplies: a text of another player is set with MarkupSource::Player and
// shown as it stands.
//
// Elements: every UTF-8 character is one element (a space too; a stray byte is one of its own); no empty
// elements are made.
//
// Layout. With W the width (0: one line), nodes go along a row; a node that does not fit starts the next
// row (a node wider than W stands alone on its row). Rows are as high as their tallest node and go down
// from y = 0, so the label's origin is its top-left corner. getLabelSize is the widest row reached and the
// height of all rows.
//
// Typing effect: n nodes at v characters a second take T = n / v; node i starts its 0.2 s fade-in at
// (i - 1) T / (n - 1); each frame starts only the nodes whose time has come.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/UiContext.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// One result of parsing.
struct RichSegment {
    std::string text = {};
    std::optional<std::string> fontName = std::nullopt;
    std::optional<float> fontSize = std::nullopt;
    std::optional<eng::Color3B> fontColor = std::nullopt;
    std::optional<std::string> image = std::nullopt;
    std::optional<float> scale = std::nullopt;
    std::map<std::string, Value, std::less<>> attrs = {};  // every attribute, by name
};

struct RichMarkup {
    std::vector<RichSegment> segments;
    bool malformed = false;  // a run was taken as plain text
};

// Parses game-supplied markup; `base` gives the components of colours that do not read.
RichMarkup parseRichMarkup(std::string_view text, eng::Color3B base);
// The display elements of a content: one per UTF-8 character.
std::vector<std::string> splitRichElements(std::string_view content);

enum class MarkupSource { Game, Player };

class RichLabel : public eng::Node {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kDefaultWordsPerSec = 15;
    enum Status { NotStarted = 1, Playing = 2, Finished = 3 };

    struct Params {
        std::string fontName = "Arial";
        float fontSize = 30;
        eng::Color3B fontColor{255, 255, 255};
        eng::Size dimensions{0, 0};  // the width wraps; 0: one line
        std::optional<std::string> text = std::nullopt;
        MarkupSource source = MarkupSource::Game;
    };

    static std::shared_ptr<RichLabel> create(Params params, eng::UiContextPtr ui = nullptr, LogHook log = {});
    std::string_view kind() const override { return "RichLabel"; }

    // The same text again does nothing; a new one stops the effect and returns the state to 1.
    void setLabelString(const std::string& text, MarkupSource source = MarkupSource::Game);
    void setDimensions(eng::Size size);
    eng::Size getLabelSize() const { return {_maxWidth, _maxHeight}; }
    void playFadeInAnim(float wordPerSec = kDefaultWordsPerSec);
    void playEnded();
    bool isRunningAmim() const { return _labelStatus == Playing; }
    int status() const { return _labelStatus; }
    const std::vector<eng::NodePtr>& nodes() const { return _spriteArray; }
    eng::Node* containLayer() const { return _containLayer.get(); }
    // Nodes whose fade-in has started in the running or last effect.
    size_t startedCount() const { return started_; }

private:
    void build(const RichMarkup& markup);
    void layout();
    void typingFrame(float dt);
    void stopTyping();

    eng::UiContextPtr ui_;
    LogHook log_;
    std::string _fontName;
    float _fontSize = 30;
    eng::Color3B _fontColor;
    eng::Size _dimensions;
    eng::NodePtr _containLayer;
    std::vector<eng::NodePtr> _spriteArray;
    std::optional<std::string> _textStr;
    float _maxWidth = 0, _maxHeight = 0;
    int _labelStatus = NotStarted;

    float elapsed_ = 0, total_ = 0;
    size_t started_ = 0;
    std::optional<eng::Node::TimerId> typing_;
};

}  // namespace zq
