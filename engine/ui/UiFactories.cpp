/*
 * Builds widgets from the JSON objects of a layout. registerUiWidgets stores a create function for
 * each kind and, where children belong in a special place, a finish function. create makes the
 * object and sets it up through Keys, whose typed reads come back empty for a missing or mistyped
 * key, so ifSet skips the setter and the widget's default stands. finish runs once the children
 * are there and moves them into the container, item list, element list or stencil slot. The order
 * of calls matters in places, since some setters overwrite what earlier ones did.
 */
#include "engine/ui/UiFactories.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng {

using nlohmann::json;

namespace {

// Typed reads of one node object; a missing key or a key of the wrong type gives nullopt.
struct Keys {
    // Held by reference, so a Keys must not outlive the JSON object it reads. The values in the
    // optionals it returns are copies and may.
    const json& j;

    // Gives null for a missing key, and also when j is not an object, since find then returns
    // end(). A JSON null gives a non-null pointer, which the type tests of the other reads turn
    // away.
    const json* at(const char* k) const {
        auto it = j.find(k);
        return it == j.end() ? nullptr : &*it;
    }
    std::optional<bool> flag(const char* k) const {
        auto v = at(k);
        return v && v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt;
    }
    std::optional<float> num(const char* k) const {
        auto v = at(k);
        return v && v->is_number() ? std::optional<float>(v->get<float>()) : std::nullopt;
    }
    // Stricter than num, which takes 20 and 20.5 alike: a value written 10.0 is stored as a float
    // and gives nullopt here, so "maxLength": 10.0 leaves the limit untouched.
    std::optional<int> integer(const char* k) const {
        auto v = at(k);
        return v && v->is_number_integer() ? std::optional<int>(v->get<int>()) : std::nullopt;
    }
    std::optional<std::string> text(const char* k) const {
        auto v = at(k);
        return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
    }
    // Missing, mistyped and empty all come out as "", so the picture loaders below are called even
    // without their key and then get an empty name.
    std::string name(const char* k) const { return text(k).value_or(""); }
    // One wrong element rejects the whole array, and so does a length outside lo to hi, both ends
    // included. v may be null, so the result of at can be passed straight in.
    static std::optional<std::vector<float>> numbers(const json* v, size_t lo, size_t hi) {
        if (!v || !v->is_array() || v->size() < lo || v->size() > hi) return std::nullopt;
        std::vector<float> out;
        for (auto& e : *v) {
            if (!e.is_number()) return std::nullopt;
            out.push_back(e.get<float>());
        }
        return out;
    }
    std::optional<Vec2> vec2(const char* k) const {
        auto n = numbers(at(k), 2, 2);
        return n ? std::optional<Vec2>(Vec2{(*n)[0], (*n)[1]}) : std::nullopt;
    }
    std::optional<Size> size(const char* k) const {
        auto v = vec2(k);
        return v ? std::optional<Size>(Size{v->x, v->y}) : std::nullopt;
    }
    std::optional<Rect> rect(const char* k) const {
        auto n = numbers(at(k), 4, 4);
        return n ? std::optional<Rect>(Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}) : std::nullopt;
    }
    // The clamp comes first because casting a float that does not fit uint8_t is undefined. 300
    // becomes 255, -5 becomes 0, and 127.9 drops its fraction to 127.
    static uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 255.0f)); }
    // Alpha is opaque when left out: [255,128,0] gives alpha 255, [255,128,0,64] gives 64. Parts
    // out of range are clamped, not rejected.
    static std::optional<Color4B> color4Of(const json* v) {
        auto n = numbers(v, 3, 4);
        if (!n) return std::nullopt;
        return Color4B{byte((*n)[0]), byte((*n)[1]), byte((*n)[2]), n->size() == 4 ? byte((*n)[3]) : uint8_t{255}};
    }
    std::optional<Color4B> color4(const char* k) const { return color4Of(at(k)); }
    std::optional<Color3B> color3(const char* k) const {
        auto c = color4(k);
        return c ? std::optional<Color3B>(Color3B{c->r, c->g, c->b}) : std::nullopt;
    }
    // Only the integer 1 selects sprite frames; 2, 1.0 or "1" fall back to files, as does a
    // missing key.
    TextureResType resType() const { return integer("resType").value_or(0) == 1 ? TextureResType::Plist : TextureResType::Local; }
    // N is deduced from the table, so a table can grow without other edits. The match is exact and
    // case-sensitive: "Left" does not find "left" and gives nullopt, the same as no key at all.
    template <class E, size_t N>
    std::optional<E> choice(const char* k, const std::pair<const char*, E> (&names)[N]) const {
        auto t = text(k);
        if (!t) return std::nullopt;
        for (auto& [n, e] : names)
            if (*t == n) return e;
        return std::nullopt;
    }
};

// f runs before ifSet returns, which is why the callers' lambdas can capture locals by reference.
// A lambda taking a std::string by value gets its own copy and may move from it.
template <class T, class F>
void ifSet(const std::optional<T>& v, F&& f) {
    if (v) f(*v);
}

constexpr std::pair<const char*, TextHAlignment> kHAlign[] = {
    {"left", TextHAlignment::Left}, {"center", TextHAlignment::Center}, {"right", TextHAlignment::Right}};
constexpr std::pair<const char*, TextVAlignment> kVAlign[] = {
    {"top", TextVAlignment::Top}, {"center", TextVAlignment::Center}, {"bottom", TextVAlignment::Bottom}};
constexpr std::pair<const char*, ScrollDirection> kDirection[] = {{"none", ScrollDirection::None},
                                                                 {"vertical", ScrollDirection::Vertical},
                                                                 {"horizontal", ScrollDirection::Horizontal},
                                                                 {"both", ScrollDirection::Both}};

// setEnabled also sets bright, so "bright" has to be applied after it. With "enabled": false and
// "bright": true the widget takes no touches but keeps its normal look; in the other order
// setEnabled would turn bright off again.
void widgetKeys(Widget& w, const Keys& k) {
    ifSet(k.flag("ignoreSize"), [&](bool b) { w.ignoreContentAdaptWithSize(b); });
    ifSet(k.flag("touchEnabled"), [&](bool b) { w.setTouchEnabled(b); });
    ifSet(k.flag("swallow"), [&](bool b) { w.setSwallowTouches(b); });
    ifSet(k.flag("enabled"), [&](bool b) { w.setEnabled(b); });
    ifSet(k.flag("bright"), [&](bool b) { w.setBright(b); });
}

void layoutKeys(Layout& l, const Keys& k) {
    static constexpr std::pair<const char*, BackGroundColorType> types[] = {
        {"none", BackGroundColorType::None}, {"solid", BackGroundColorType::Solid}, {"gradient", BackGroundColorType::Gradient}};
    ifSet(k.choice("bgColorType", types), [&](auto t) { l.setBackGroundColorType(t); });
    ifSet(k.color3("bgColor"), [&](Color3B c) { l.setBackGroundColor(c); });
    // Either end alone is enough: the setter takes both colours at once, so the missing one is
    // filled with the layout's current colour. With only "bgEndColor" the start colour stays as it
    // was.
    auto s = k.color3("bgStartColor"), e = k.color3("bgEndColor");
    if (s || e) l.setBackGroundColor(s.value_or(l.getBackGroundStartColor()), e.value_or(l.getBackGroundEndColor()));
    ifSet(k.vec2("bgVector"), [&](Vec2 v) { l.setBackGroundColorVector(v); });
    ifSet(k.integer("bgOpacity"), [&](int o) { l.setBackGroundColorOpacity(Keys::byte(static_cast<float>(o))); });
    l.setBackGroundImage(k.name("bgImage"), k.resType());
    ifSet(k.flag("bgScale9"), [&](bool b) { l.setBackGroundImageScale9Enabled(b); });
    ifSet(k.rect("bgCapInsets"), [&](Rect r) { l.setBackGroundImageCapInsets(r); });
    ifSet(k.flag("clipping"), [&](bool b) { l.setClippingEnabled(b); });
}

void textKeys(Text& t, const Keys& k) {
    ifSet(k.text("font"), [&](std::string f) { t.setFontName(std::move(f)); });
    ifSet(k.num("fontSize"), [&](float s) { t.setFontSize(s); });
    ifSet(k.color4("textColor"), [&](Color4B c) { t.setTextColor(c); });
    ifSet(k.choice("hAlign", kHAlign), [&](auto a) { t.setTextHorizontalAlignment(a); });
    ifSet(k.choice("vAlign", kVAlign), [&](auto a) { t.setTextVerticalAlignment(a); });
    // The presence of the object switches the outline on: {} gives an opaque black one of size 1.
    // A value of another type, true included, is ignored. The shadow below follows the same rule.
    if (auto o = k.at("outline"); o && o->is_object()) {
        Keys ok{*o};
        t.enableOutline(ok.color4("color").value_or(Color4B{0, 0, 0, 255}), ok.integer("size").value_or(1));
    }
    if (auto sh = k.at("shadow"); sh && sh->is_object()) {
        Keys sk{*sh};
        t.enableShadow(sk.color4("color").value_or(Color4B{0, 0, 0, 255}), sk.size("offset").value_or(Size{2, -2}));
    }
    ifSet(k.text("text"), [&](std::string s) { t.setString(std::move(s)); });
    ifSet(k.size("areaSize"), [&](Size s) { t.setTextAreaSize(s); });
}

// The picture loads after the widget keys: while content adapt is ignored its size wins over a size key.
void pictureKeys(PictureWidget& w, const Keys& k) {
    ifSet(k.flag("scale9"), [&](bool on) { w.setScale9Enabled(on); });
    ifSet(k.rect("capInsets"), [&](Rect r) { w.setCapInsets(r); });
    widgetKeys(w, k);
    w.loadTexture(k.name("image"), k.resType());
}

void scrollKeys(ScrollView& v, const Keys& k) {
    layoutKeys(v, k);
    ifSet(k.choice("direction", kDirection), [&](auto d) { v.setDirection(d); });
    ifSet(k.flag("bounce"), [&](bool b) { v.setBounceEnabled(b); });
    ifSet(k.flag("inertia"), [&](bool b) { v.setInertiaScrollEnabled(b); });
    ifSet(k.flag("scrollBar"), [&](bool b) { v.setScrollBarEnabled(b); });
}

// The children the reader added to the node itself, apart from the node's own container.
std::vector<NodePtr> layoutChildren(Node& n, const Node* keep) {
    // Collecting and removing are separate passes because removeChild changes the list the first
    // loop walks. The shared pointers in out keep the children alive while they have no parent.
    // With keep null no child is spared.
    std::vector<NodePtr> out;
    for (auto& c : n.getChildren())
        if (c.get() != keep) out.push_back(c);
    for (auto& c : out) n.removeChild(c.get(), false);
    return out;
}

void scroll2DKeys(ScrollView2D& v, const Keys& k) {
    ifSet(k.choice("direction", kDirection), [&](auto d) { v.setDirection(d); });
    ifSet(k.flag("bounce"), [&](bool b) { v.setBounceable(b); });
    ifSet(k.flag("clipping"), [&](bool b) { v.setClippingToBounds(b); });
    ifSet(k.num("minScale"), [&](float s) { v.setMinScale(s); });
    ifSet(k.num("maxScale"), [&](float s) { v.setMaxScale(s); });
    ifSet(k.size("containerSize"), [&](Size s) { v.getContainer()->setContentSize(s); });
}

// Serves both ScrollView2D and TableView. The static_cast is unchecked, so this may only be
// registered for kinds whose create returns a ScrollView2D or a class derived from it.
void finishScroll2D(Node& n, const json&) {
    auto& v = static_cast<ScrollView2D&>(n);
    // The children come off the node first and go back through the view's own addChild, which puts
    // them in the container with their z-order kept. The container is spared, or it would be added
    // to itself.
    for (auto& c : layoutChildren(n, v.getContainer())) v.addChild(c, c->getLocalZOrder());
}

}  // namespace

// The stored factories outlive this call, so those that need the context capture the shared
// pointer by value and keep the context alive as long as the registry holds them. A null ctx is
// passed on to the widgets as null.
void registerUiWidgets(NodeFactoryRegistry& registry, UiContextPtr ctx) {
    auto add = [&](const char* kind, NodeFactory f) { registry.add(kind, std::move(f)); };

    add("Widget", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto w = Widget::create(ctx);
        widgetKeys(*w, Keys{j});
        return w;
    }});

    // One lambda, copied into two entries: Layout and Panel build the same thing under two names.
    auto layout = [ctx](std::string_view, const json& j) -> NodePtr {
        auto l = Layout::create(ctx);
        Keys k{j};
        widgetKeys(*l, k);
        layoutKeys(*l, k);
        return l;
    };
    add("Layout", {.create = layout});
    add("Panel", {.create = layout});

    add("Button", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto b = Button::create(ctx);
        Keys k{j};
        ifSet(k.flag("scale9"), [&](bool on) { b->setScale9Enabled(on); });
        ifSet(k.rect("capInsets"), [&](Rect r) { b->setCapInsets(r); });
        // All three pictures share one "resType", so a button in a layout cannot mix files and
        // sprite frames.
        b->loadTextures(k.name("normal"), k.name("pressed"), k.name("disabled"), k.resType());
        ifSet(k.text("title"), [&](std::string s) { b->setTitleText(std::move(s)); });
        ifSet(k.text("titleFont"), [&](std::string s) { b->setTitleFontName(std::move(s)); });
        ifSet(k.num("titleSize"), [&](float s) { b->setTitleFontSize(s); });
        ifSet(k.color3("titleColor"), [&](Color3B c) { b->setTitleColor(c); });
        ifSet(k.flag("zoomOnPress"), [&](bool on) { b->setPressedActionEnabled(on); });
        ifSet(k.num("zoomScale"), [&](float s) { b->setZoomScale(s); });
        // A button given a size keeps it (its children are placed for it), unless it says to take its picture's.
        if (j.contains("size")) b->ignoreContentAdaptWithSize(false);
        // Applied after the size test above so that an explicit "ignoreSize" has the last word: a
        // button with both "size" and "ignoreSize": true ends with true, although the size key had
        // just set false.
        widgetKeys(*b, k);
        return b;
    }});

    add("Text", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto t = Text::create(ctx);
        Keys k{j};
        widgetKeys(*t, k);
        textKeys(*t, k);
        return t;
    }});
    add("TextBMFont", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto t = TextBMFont::create(ctx);
        Keys k{j};
        t->setFntFile(k.name("fnt"));
        widgetKeys(*t, k);
        textKeys(*t, k);
        return t;
    }});

    add("ImageView", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto v = ImageView::create(ctx);
        pictureKeys(*v, Keys{j});
        return v;
    }});

    add("CheckBox", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto c = CheckBox::create(ctx);
        Keys k{j};
        widgetKeys(*c, k);
        // The names go by position and all are strings, so a swapped pair would still compile and
        // show the wrong picture.
        c->loadTextures(k.name("background"), k.name("backgroundSelected"), k.name("cross"),
                        k.name("backgroundDisabled"), k.name("crossDisabled"), k.resType());
        ifSet(k.flag("selected"), [&](bool on) { c->setSelected(on); });
        return c;
    }});

    add("Slider", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto s = Slider::create(ctx);
        Keys k{j};
        widgetKeys(*s, k);
        s->loadBarTexture(k.name("bar"), k.resType());
        s->loadProgressBarTexture(k.name("progressBar"), k.resType());
        s->loadSlidBallTextures(k.name("ball"), k.name("ballPressed"), k.name("ballDisabled"), k.resType());
        // The maximum goes in before the percent, so with "maxPercent": 200 and "percent": 150 the
        // slider already has its final range when setPercent runs.
        ifSet(k.integer("maxPercent"), [&](int m) { s->setMaxPercent(m); });
        ifSet(k.integer("percent"), [&](int p) { s->setPercent(p); });
        return s;
    }});

    add("LoadingBar", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto b = LoadingBar::create(ctx);
        Keys k{j};
        static constexpr std::pair<const char*, LoadingBarDirection> dirs[] = {{"left", LoadingBarDirection::Left},
                                                                              {"right", LoadingBarDirection::Right}};
        // pictureKeys applies the widget keys itself, so there is no separate widgetKeys call here
        // or in ImageView.
        pictureKeys(*b, k);
        ifSet(k.choice("direction", dirs), [&](auto d) { b->setDirection(d); });
        // A float here but an integer for Slider: 33.5 is passed to a loading bar and ignored on a
        // slider.
        ifSet(k.num("percent"), [&](float p) { b->setPercent(p); });
        return b;
    }});

    add("ScrollView", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto v = ScrollView::create(ctx);
        Keys k{j};
        widgetKeys(*v, k);
        scrollKeys(*v, k);
        return v;
    }, .finish = [](Node& n, const json& j) {
        auto& v = static_cast<ScrollView&>(n);
        for (auto& c : layoutChildren(n, v.getInnerContainer())) v.addChild(c, c->getLocalZOrder());
        // Set here, after the children have moved in, and not with the other keys in create.
        // Keys{j} is a temporary, but size returns a value that does not point into it.
        ifSet(Keys{j}.size("innerSize"), [&](Size s) { v.setInnerContainerSize(s); });
    }});

    add("ListView", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto v = ListView::create(ctx);
        Keys k{j};
        widgetKeys(*v, k);
        scrollKeys(*v, k);
        static constexpr std::pair<const char*, ListViewGravity> gravities[] = {
            {"left", ListViewGravity::Left},     {"right", ListViewGravity::Right},   {"center", ListViewGravity::CenterHorizontal},
            {"top", ListViewGravity::Top},       {"bottom", ListViewGravity::Bottom}, {"centerVertical", ListViewGravity::CenterVertical}};
        ifSet(k.num("itemsMargin"), [&](float m) { v->setItemsMargin(m); });
        ifSet(k.choice("gravity", gravities), [&](auto g) { v->setGravity(g); });
        return v;
    }, .finish = [](Node& n, const json&) {
        auto& v = static_cast<ListView&>(n);
        // Items are appended in the order of the node's child list. Unlike in ScrollView, their
        // z-order is not passed along.
        for (auto& c : layoutChildren(n, v.getInnerContainer())) v.pushBackCustomItem(c);
        v.doLayout();
    }});

    add("EditBox", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        Keys k{j};
        auto b = EditBox::create(k.size("size").value_or(Size{}), k.name("background"), k.resType(), ctx);
        static constexpr std::pair<const char*, EditBoxInputMode> modes[] = {
            {"any", EditBoxInputMode::Any},      {"email", EditBoxInputMode::EmailAddress}, {"numeric", EditBoxInputMode::Numeric},
            {"phone", EditBoxInputMode::PhoneNumber}, {"url", EditBoxInputMode::Url},       {"decimal", EditBoxInputMode::Decimal},
            {"singleLine", EditBoxInputMode::SingleLine}};
        static constexpr std::pair<const char*, EditBoxInputFlag> flags[] = {
            {"password", EditBoxInputFlag::Password},         {"sensitive", EditBoxInputFlag::Sensitive},
            {"capsWord", EditBoxInputFlag::InitialCapsWord}, {"capsSentence", EditBoxInputFlag::InitialCapsSentence},
            {"capsAll", EditBoxInputFlag::InitialCapsAllCharacters}};
        static constexpr std::pair<const char*, EditBoxReturnType> returns[] = {
            {"default", EditBoxReturnType::Default}, {"done", EditBoxReturnType::Done}, {"send", EditBoxReturnType::Send},
            {"search", EditBoxReturnType::Search},   {"go", EditBoxReturnType::Go},     {"next", EditBoxReturnType::Next}};
        widgetKeys(*b, k);
        ifSet(k.text("text"), [&](std::string s) { b->setText(std::move(s)); });
        ifSet(k.text("placeholder"), [&](std::string s) { b->setPlaceHolder(std::move(s)); });
        ifSet(k.text("font"), [&](std::string s) { b->setFontName(std::move(s)); });
        ifSet(k.num("fontSize"), [&](float s) { b->setFontSize(s); });
        ifSet(k.color4("fontColor"), [&](Color4B c) { b->setFontColor(c); });
        ifSet(k.color4("placeholderColor"), [&](Color4B c) { b->setPlaceholderFontColor(c); });
        ifSet(k.integer("maxLength"), [&](int m) { b->setMaxLength(m); });
        ifSet(k.choice("inputMode", modes), [&](auto m) { b->setInputMode(m); });
        // The key holds a single word, so a layout can set one flag and not a combination such as
        // password with sensitive.
        ifSet(k.choice("inputFlag", flags), [&](auto f) { b->setInputFlag(f); });
        ifSet(k.choice("returnType", returns), [&](auto r) { b->setReturnType(r); });
        return b;
    }});

    add("RichText", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto r = RichText::create(ctx);
        Keys k{j};
        widgetKeys(*r, k);
        ifSet(k.num("verticalSpace"), [&](float s) { r->setVerticalSpace(s); });
        static constexpr std::pair<const char*, RichWrapMode> wraps[] = {{"word", RichWrapMode::PerWord}, {"char", RichWrapMode::PerChar}};
        ifSet(k.choice("wrap", wraps), [&](auto w) { r->setWrapMode(w); });
        ifSet(k.choice("hAlign", kHAlign), [&](auto a) { r->setHorizontalAlignment(a); });
        if (auto els = k.at("elements"); els && els->is_array())
            for (auto& e : *els) {
                if (!e.is_object()) continue;
                Keys ek{e};
                int tag = ek.integer("tag").value_or(0);
                // A true "newline" takes over the entry: only the tag is still used, and a "text"
                // beside it is dropped. False is the same as leaving the key out.
                if (ek.flag("newline").value_or(false)) {
                    r->pushBackElement(RichElement::makeNewLine(tag));
                    continue;
                }
                auto text = ek.text("text");
                if (!text) continue;
                // Only r, g and b are used below; opacity has its own key. A colour of
                // [255,0,0,64] without "opacity" gives opacity 255, not 64.
                Color4B c = ek.color4("color").value_or(Color4B{});
                auto el = RichElement::makeText(tag, {c.r, c.g, c.b},
                                                Keys::byte(static_cast<float>(ek.integer("opacity").value_or(255))), *text,
                                                ek.text("font").value_or("Helvetica"), ek.num("fontSize").value_or(20));
                el.underline = ek.flag("underline").value_or(false);
                r->pushBackElement(std::move(el));
            }
        return r;
    }, .finish = [](Node& n, const json&) {
        auto& r = static_cast<RichText&>(n);
        // There is no container to spare, so null takes every child. The elements made in create
        // are already in, which puts the children after all the text, each with its own tag,
        // colour and opacity.
        for (auto& c : layoutChildren(n, nullptr))
            r.pushBackElement(RichElement::makeCustomNode(c->getTag(), c->getColor(), c->getOpacity(), c));
        r.formatText();
    }});

    add("Sprite", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        auto s = Sprite::create(ctx);
        Keys k{j};
        // The key used decides between frame and file, not "resType". "frame" wins when both are
        // given; with neither, setTexture gets an empty name.
        if (auto f = k.text("frame")) s->setSpriteFrame(*f);
        else s->setTexture(k.name("image"));
        ifSet(k.flag("flipX"), [&](bool b) { s->setFlippedX(b); });
        ifSet(k.flag("flipY"), [&](bool b) { s->setFlippedY(b); });
        return s;
    }});

    add("ProgressTimer", {.create = [ctx](std::string_view, const json& j) -> NodePtr {
        Keys k{j};
        // The sprite comes first because the timer is created from it. "frame" wins over "image"
        // here too.
        auto s = k.text("frame") ? Sprite::createWithSpriteFrameName(k.name("frame"), ctx) : Sprite::createWithFile(k.name("image"), ctx);
        auto p = ProgressTimer::create(s);
        static constexpr std::pair<const char*, ProgressTimerType> types[] = {{"radial", ProgressTimerType::Radial},
                                                                             {"bar", ProgressTimerType::Bar}};
        ifSet(k.choice("type", types), [&](auto t) { p->setType(t); });
        ifSet(k.flag("reverse"), [&](bool b) { p->setReverseDirection(b); });
        ifSet(k.vec2("midpoint"), [&](Vec2 m) { p->setMidpoint(m); });
        ifSet(k.vec2("changeRate"), [&](Vec2 r) { p->setBarChangeRate(r); });
        ifSet(k.num("percent"), [&](float v) { p->setPercentage(v); });
        return p;
    }});

    add("ClippingNode", {.create = [](std::string_view, const json& j) -> NodePtr {
        auto c = ClippingNode::create();
        Keys k{j};
        ifSet(k.flag("inverted"), [&](bool b) { c->setInverted(b); });
        ifSet(k.num("alphaThreshold"), [&](float a) { c->setAlphaThreshold(a); });
        return c;
    }, .finish = [](Node& n, const json&) {
        auto& c = static_cast<ClippingNode&>(n);
        if (Node* s = n.getChildByName("stencil")) {
            // A second owner must be taken before removeChild: the parent may hold the only
            // reference, and the raw pointer would dangle once it lets go. Without a child named
            // "stencil" nothing is set.
            NodePtr stencil = n.sharedChild(s);
            n.removeChild(s, false);
            c.setStencil(stencil);
        }
    }});

    add("Particle", {.create = [](std::string_view, const json& j) -> NodePtr {
        Keys k{j};
        auto p = ParticleSystem::create(k.name("file"));
        // Applied after create has been given the file, so the key replaces a duration that came
        // from there.
        ifSet(k.num("duration"), [&](float d) { p->setDuration(d); });
        ifSet(k.flag("autoRemove"), [&](bool b) { p->setAutoRemoveOnFinish(b); });
        return p;
    }});

    add("ScrollView2D", {.create = [](std::string_view, const json& j) -> NodePtr {
        auto v = ScrollView2D::create({});
        scroll2DKeys(*v, Keys{j});
        return v;
    }, .finish = finishScroll2D});

    add("TableView", {.create = [](std::string_view, const json& j) -> NodePtr {
        auto t = TableView::create({});
        Keys k{j};
        scroll2DKeys(*t, k);
        static constexpr std::pair<const char*, TableFillOrder> orders[] = {{"topDown", TableFillOrder::TopDown},
                                                                           {"bottomUp", TableFillOrder::BottomUp}};
        // Without the key, or with a word outside the table, the fill order the TableView was
        // created with stays.
        ifSet(k.choice("fillOrder", orders), [&](auto o) { t->setVerticalFillOrder(o); });
        return t;
    }, .finish = finishScroll2D});
}

}  // namespace eng
