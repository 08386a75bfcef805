/*
 * Turns a text with bracket markup into one node per character or picture, sets the nodes in
 * wrapped rows and can fade them in one after another. setLabelString drives it: the parser cuts
 * the text into segments, build makes nodes from them with the label's font, size and colour as
 * defaults, and layout gives the nodes their positions. _spriteArray holds the nodes in reading
 * order and is what layout and the typing effect work through, so typing is stopped before the
 * array is refilled. Markup that does not read is kept as plain text and reported once per text.
 */
#include "game/ui/widget/RichLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/TextMetrics.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace zq {

namespace {

// A value of digits and points; nullopt for any other text, and a `failed` mark for one that does not read
// as a number ("1.2.3", ".").
std::optional<double> numberOf(std::string_view v, bool& failed) {
    // Empty values and values with other characters are text, not failures: a minus sign is
    // enough, so "-5" stays text.
    if (v.empty() ||
        !std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
        return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // Both checks are needed: "." gives an error, while "1.2.3" reads 1.2 without one and merely
    // stops early.
    if (ec != std::errc() || end != v.data() + v.size()) {
        failed = true;
        return std::nullopt;
    }
    return d;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the last six characters, so "c80000", "#c80000" and "ffc80000" all give 200, 0, 0. A pair
// that is missing or not hex leaves that channel of `base`: "c8" changes red only.
eng::Color3B colourOf(std::string_view v, eng::Color3B base) {
    const std::string_view six = v.size() > 6 ? v.substr(v.size() - 6) : v;
    uint8_t* parts[3] = {&base.r, &base.g, &base.b};
    for (size_t i = 0; i < 3; ++i) {
        if (six.size() < 2 * i + 2) break;
        const int hi = hexDigit(six[2 * i]), lo = hexDigit(six[2 * i + 1]);
        if (hi >= 0 && lo >= 0) *parts[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return base;
}

// Reads the opening tag's inside ("fontSize=20 fontColor=c80000") into the segment; false when a number
// does not read. The first attribute's name comes back in `name`.
bool readAttributes(std::string_view inside, eng::Color3B base, RichSegment& seg, std::string& name) {
    bool ok = true;
    size_t at = 0;
    while (at <= inside.size()) {
        size_t space = inside.find(' ', at);
        std::string_view pair =
            inside.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // One past the end stops the loop. After a trailing space `at` equals the size, and the
        // empty pair found there is skipped for want of "=".
        at = space == std::string_view::npos ? inside.size() + 1 : space + 1;
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(pair.substr(0, eq));
        const std::string_view value = pair.substr(eq + 1);
        // The first attribute names the closing tag: "fontSize=20 fontColor=c80000" is closed by
        // [/fontSize].
        if (name.empty()) name = key;
        // Handled before the number check, because a colour made of digits, such as 112233, would
        // otherwise be stored as a number.
        if (key == "fontColor") {
            seg.fontColor = colourOf(value, base);
            seg.attrs[key] = Value(value);
            continue;
        }
        bool failed = false;
        const std::optional<double> number = numberOf(value, failed);
        if (failed) ok = false;
        // A value that is not a number is kept here as text, but "fontSize=big" leaves
        // seg.fontSize unset, so build falls back on the label's size.
        seg.attrs[key] = number ? Value(*number) : Value(value);
        if (key == "fontName")
            seg.fontName = std::string(value);
        else if (key == "fontSize" && number)
            seg.fontSize = static_cast<float>(*number);
        else if (key == "image")
            seg.image = std::string(value);
        else if (key == "scale" && number)
            seg.scale = static_cast<float>(*number);
    }
    return ok && !name.empty();
}

void addPlain(std::vector<RichSegment>& out, std::string_view text) {
    if (text.empty()) return;
    // Plain text next to plain text stays one segment.
    if (!out.empty() && out.back().attrs.empty()) {
        out.back().text += text;
        return;
    }
    RichSegment s;
    s.text = std::string(text);
    out.push_back(std::move(s));
}

// Length in bytes of the UTF-8 character at `i`, from its lead byte: 195 gives 2, 228 gives 3. A
// stray continuation byte counts as 1, and a character cut off at the end is shortened to what is
// left. The result is at least 1, so splitRichElements moves on with each step.
size_t charLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (c >= 192 && c <= 223)
        n = 2;
    else if (c >= 224 && c <= 239)
        n = 3;
    else if (c >= 240 && c <= 247)
        n = 4;
    return std::min(n, s.size() - i);
}

}  // namespace

// Example: "Hi [fontSize=20]x[/fontSize]!" gives "Hi ", then "x" with size 20, then "!".
RichMarkup parseRichMarkup(std::string_view text, eng::Color3B base) {
    RichMarkup out;
    size_t plainFrom = 0;  // the start of text not yet given to a segment
    // `at` is where the search goes on, plainFrom where unclaimed text begins. Skipping a group
    // moves only `at`, so its characters come out later as plain text.
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('[', at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        // A closing tag, or a group without "=", starts no segment.
        if ((!inside.empty() && inside.front() == '/') || inside.find('=') == std::string_view::npos) {
            at = open + 1;
            continue;
        }
        RichSegment seg;
        std::string name;
        const bool attrsOk = readAttributes(inside, base, seg, name);
        const std::string closing = "[/" + name + "]";
        const size_t end = name.empty() ? std::string_view::npos : text.find(closing, close + 1);
        if (end == std::string_view::npos) {
            // Unclosed: the rest reads as plain text.
            out.malformed = true;
            break;
        }
        // Taken as it stands, without looking for markup inside: tags do not nest, and an inner
        // tag is drawn as characters.
        seg.text = std::string(text.substr(close + 1, end - close - 1));
        const size_t after = end + closing.size();
        // Empty content is accepted only for a picture, as in [image=a.png][/image]. A rejected
        // group is drawn whole, tags included, and parsing goes on after it.
        if (!attrsOk || (seg.text.empty() && !seg.image)) {
            out.malformed = true;
            at = after;
            continue;
        }
        // The plain text before the tag goes in first, to keep the reading order.
        addPlain(out.segments, text.substr(plainFrom, open - plainFrom));
        out.segments.push_back(std::move(seg));
        plainFrom = at = after;
    }
    addPlain(out.segments, text.substr(plainFrom));
    return out;
}

std::vector<std::string> splitRichElements(std::string_view content) {
    std::vector<std::string> out;
    for (size_t i = 0; i < content.size();) {
        const size_t n = charLength(content, i);
        out.emplace_back(content.substr(i, n));
        i += n;
    }
    return out;
}

// ---- RichLabel -------------------------------------------------------------------------------------------

std::shared_ptr<RichLabel> RichLabel::create(Params params, eng::UiContextPtr ui, LogHook log) {
    auto l = std::make_shared<RichLabel>();
    l->ui_ = std::move(ui);
    l->log_ = std::move(log);
    l->_fontName = params.fontName;
    l->_fontSize = params.fontSize;
    l->_fontColor = params.fontColor;
    l->_dimensions = params.dimensions;
    l->_containLayer = eng::Node::create();
    l->_containLayer->setName("containLayer");
    l->_containLayer->setContentSize(params.dimensions);
    l->addChild(l->_containLayer);
    // Comes last, since building needs the container and the defaults set above.
    if (params.text) l->setLabelString(*params.text, params.source);
    return l;
}

// An equal text returns at once and keeps its nodes and any typing in progress. Any other text
// replaces all nodes.
void RichLabel::setLabelString(const std::string& text, MarkupSource source) {
    // 1.
    if (_textStr && *_textStr == text) return;
    // 2.
    for (const eng::NodePtr& n : _spriteArray) _containLayer->removeChild(n.get());
    _spriteArray.clear();
    // 3.
    _labelStatus = NotStarted;
    stopAllActions();
    // The typing schedule is stopped separately from the actions. A frame left running would use
    // the old text's progress and duration on the new nodes.
    stopTyping();
    started_ = 0;
    _textStr = text;
    // 4.
    RichMarkup markup;
    // Player text skips the parser and becomes one segment, so brackets typed by a player are
    // drawn as characters and cannot set a font or load a picture.
    if (source == MarkupSource::Player) {
        markup.segments.push_back(RichSegment{.text = text});
    } else {
        markup = parseRichMarkup(text, _fontColor);
        if (markup.malformed) log_.warn("RichLabel: malformed markup drawn as plain text: " + text);
    }
    if (text.empty()) log_.warn("RichLabel: an empty text");
    build(markup);
    layout();
}

void RichLabel::build(const RichMarkup& markup) {
    for (const RichSegment& seg : markup.segments) {
        const std::vector<std::string> elements = splitRichElements(seg.text);
        if (!elements.empty()) {
            // value_or returns a temporary; binding it to a const reference keeps it alive for the
            // loop below.
            const std::string& font = seg.fontName.value_or(_fontName);
            const float size = seg.fontSize.value_or(_fontSize);
            const eng::Color3B colour = seg.fontColor.value_or(_fontColor);
            const eng::TextMetrics& metrics =
                ui_ ? ui_->textMetrics() : eng::defaultUiContext().textMetrics();
            for (const std::string& e : elements) {
                if (e == " ") {
                    // Text measures leave a lone space out; it still takes its advance and its place.
                    auto space = eng::Node::create();
                    // The width is a difference: if "a a" measures 25 and "aa" 18, the space is 7
                    // wide. The height is that of a capital letter.
                    space->setContentSize(
                        {metrics.measure("a a", font, size).width - metrics.measure("aa", font, size).width,
                         metrics.measure("A", font, size).height});
                    // Centred like the texts and pictures, because layout positions nodes by their
                    // centres.
                    space->setAnchorPoint({0.5f, 0.5f});
                    _containLayer->addChild(space);
                    _spriteArray.push_back(space);
                    continue;
                }
                auto t = eng::Text::create(e, font, size, ui_);
                t->setColor(colour);
                t->setAnchorPoint({0.5f, 0.5f});
                _containLayer->addChild(t);
                _spriteArray.push_back(t);
            }
        } else if (seg.image) {
            // Reached only when the segment has no text; with text, an image attribute draws
            // nothing.
            auto pic = eng::Sprite::createWithFile(*seg.image, ui_);
            // A missing picture still takes a slot, drawn as the renderer's labelled box.
            if (pic->getContentSize().width <= 0 || pic->getContentSize().height <= 0)
                pic->setContentSize({_fontSize, _fontSize});
            pic->setScale(seg.scale.value_or(1));
            pic->setAnchorPoint({0.5f, 0.5f});
            _containLayer->addChild(pic);
            _spriteArray.push_back(pic);
        }
    }
}

void RichLabel::layout() {
    const float W = _dimensions.width;
    struct Row {
        std::vector<eng::Node*> nodes;
        float height = 0;
    };
    std::vector<Row> rows(1);
    float cursor = 0, maxWidth = 0;
    for (const eng::NodePtr& n : _spriteArray) {
        const eng::Rect box = n->getBoundingBox();
        const float w = box.size.width, h = box.size.height;
        // A width of 0 means no wrapping. With W = 100 and widths 40, 50 and 30, the first two
        // centre at 20 and 65; 90 + 30 exceeds 100, so the third opens a new row at 15.
        if (W != 0 && cursor + w > W) {
            if (rows.back().nodes.empty()) {
                // Alone on this row; the next node begins a new one.
                n->setPositionX(w / 2);
                rows.back().nodes.push_back(n.get());
                rows.back().height = std::max(rows.back().height, h);
                // If nothing follows, this row stays empty and adds no height.
                rows.emplace_back();
                cursor = 0;
                continue;
            }
            rows.emplace_back();
            n->setPositionX(w / 2);
            cursor = w;
        } else {
            n->setPositionX(cursor + w / 2);
            cursor += w;
        }
        rows.back().nodes.push_back(n.get());
        rows.back().height = std::max(rows.back().height, h);
        maxWidth = std::max(maxWidth, cursor);
    }
    float above = 0;
    for (const Row& r : rows) {
        // Rows go down from 0 and each is as high as its tallest node, with the others centred in
        // it. Heights 20 and 30 give centres at -10 and -35 and a total of 50.
        for (eng::Node* n : r.nodes) n->setPositionY(-(above + r.height / 2));
        above += r.height;
    }
    _maxWidth = maxWidth;
    _maxHeight = above;
}

// Only moves the existing nodes, so their opacity and a running typing effect carry on.
void RichLabel::setDimensions(eng::Size size) {
    _dimensions = size;
    _containLayer->setContentSize(size);
    layout();
}

// ---- Typing effect ---------------------------------------------------------------------------------------

void RichLabel::playFadeInAnim(float wordPerSec) {
    if (!_textStr) return;
    // 1.
    if (_labelStatus == Playing) playEnded();
    // 2.
    _labelStatus = Playing;
    // A speed of zero or less falls back on the default, which also keeps the division below
    // valid.
    const float v = wordPerSec > 0 ? wordPerSec : kDefaultWordsPerSec;
    const size_t n = _spriteArray.size();
    started_ = 0;
    // Leaving here keeps total_ above zero and n - 1 from wrapping round in typingFrame.
    if (n == 0) {
        _labelStatus = Finished;
        return;
    }
    // 3.
    total_ = static_cast<float>(n) / v;
    elapsed_ = 0;
    for (const eng::NodePtr& node : _spriteArray) node->setOpacity(0);
    // 4.
    typing_ = schedule([this](float dt) { typingFrame(dt); }, {.interval = 0, .delay = 0});
}

void RichLabel::typingFrame(float dt) {
    // Holds the label for the whole frame, even if its last outside reference goes away meanwhile.
    auto keep = shared_from_this();
    elapsed_ += dt;
    const size_t n = _spriteArray.size();
    // Progress by time, not by frame: 5 nodes at 2.5 a second take 2 seconds, and after 1 second 4
    // x 0.5 + 1 = 3 have started. The + 1 starts the first node on the first frame.
    const double k = std::floor(static_cast<double>(n - 1) * elapsed_ / total_ + 1);
    // The cap matters after a long frame, which can pass the end; the loop then starts several
    // nodes at once.
    const size_t upTo = std::min(n, static_cast<size_t>(std::max(1.0, k)));
    for (; started_ < upTo; ++started_) _spriteArray[started_]->runAction(eng::FadeIn::create(kFadeSeconds));
    // The status changes when the last node begins to fade, not when it is fully visible.
    if (started_ >= n) {
        _labelStatus = Finished;
        stopTyping();
    }
}

void RichLabel::stopTyping() {
    if (typing_) unschedule(*typing_);
    typing_.reset();
}

// Ends the effect with all nodes shown. The schedule goes first so that no later frame starts a
// fade, and each node's actions stop before its opacity is set, or a running fade would overwrite
// 255.
void RichLabel::playEnded() {
    stopTyping();
    _labelStatus = Finished;
    for (const eng::NodePtr& node : _spriteArray) {
        node->stopAllActions();
        node->setOpacity(255);
    }
}

}  // namespace zq
