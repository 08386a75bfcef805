/*
 * Turns keyboard input into edits of one UTF-8 string and reports each step to a single handler.
 * Typed text passes through the mode filter, then the length cut, and is appended at the end;
 * deletion also works only there. All editing hangs on editing_, which beginEditing sets and
 * endEditing clears. Edits hold a shared pointer to the box while events go out, so it must be
 * owned by a shared_ptr.
 */
#include "engine/ui/EditBox.h"

#include "engine/ui/Text.h"

namespace eng {

namespace {

// Byte length of the well-formed UTF-8 character that starts at s[i] (1 for a stray byte or a malformed
// or cut-off sequence).
size_t wellFormedCharLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. The loop below then
    // requires continuation bytes, so C3 A9 gives 2 but C3 41 gives 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::shared_ptr<EditBox> EditBox::create(Size size, std::string_view background, TextureResType type,
                                         UiContextPtr ctx) {
    auto b = std::make_shared<EditBox>(std::move(ctx));
    b->setContentSize(size);
    b->setBackground(background, type);
    b->setTouchEnabled(true);
    return b;
}

EditBox::~EditBox() = default;

void EditBox::setBackground(std::string_view name, TextureResType type) {
    markChanged();
    if (!name.empty()) background_ = resolvePicture(context(), name, type);
}

std::string EditBox::getDisplayedText() const {
    if (text_.empty()) return placeholder_;
    // One star per character, not per byte. The placeholder above is returned unmasked even in
    // password mode.
    if (flag_ == EditBoxInputFlag::Password) return std::string(utf8Length(text_), '*');
    return text_;
}

void EditBox::emit(EditBoxEvent e) {
    markChanged();  // every event follows a change of the text or of editing
    // Calls a copy, so a handler may replace or unregister itself while it runs.
    if (auto h = handler_) h(*this, e);
}

bool EditBox::beginEditing() {
    if (editing_) return true;
    if (!isEnabled() || !isTouchEnabled()) return false;
    editing_ = true;
    emit(EditBoxEvent::Began);
    return true;
}

std::string EditBox::filter(std::string_view typed) const {
    std::string out;
    // A point already in the box counts too: typing "1.2.3" into an empty box keeps "1.23", and
    // typing ".5" after "1.2" keeps only the 5.
    bool hasPoint = text_.find('.') != std::string::npos;
    for (size_t i = 0; i < typed.size();) {
        size_t n = wellFormedCharLen(typed, i);
        std::string_view ch = typed.substr(i, n);
        i += n;
        // Multi-byte characters become '\0' here, so the digit and phone modes drop them.
        char c = ch.size() == 1 ? ch[0] : '\0';
        bool digit = c >= '0' && c <= '9';
        bool keep = true;
        switch (mode_) {
            case EditBoxInputMode::Numeric:
                // A minus passes only as the very first character, so "-1-2" becomes "-12".
                keep = digit || (c == '-' && text_.empty() && out.empty());
                break;
            case EditBoxInputMode::Decimal:
                keep = digit || (c == '.' && !hasPoint);
                if (c == '.' && keep) hasPoint = true;
                break;
            case EditBoxInputMode::PhoneNumber:
                keep = digit || (c != '\0' && std::string_view("+-*# ").find(c) != std::string_view::npos);
                break;
            case EditBoxInputMode::Any:
                break;
            default:
                keep = c != '\n' && c != '\r';
                break;
        }
        if (keep) out.append(ch);
    }
    return out;
}

bool EditBox::typeText(std::string_view typed) {
    if (!beginEditing()) return false;
    std::string add = filter(typed);
    if (maxLength_ > 0) {
        size_t have = utf8Length(text_);
        // Text set by code may already exceed the limit; testing first keeps the unsigned
        // subtraction from wrapping.
        size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : static_cast<size_t>(maxLength_) - have;
        size_t cut = 0, chars = 0;
        while (cut < add.size() && chars < room) {
            // Advances by whole characters: with room for 2, "héy" is cut after 3 bytes, as "hé".
            cut += wellFormedCharLen(add, cut);
            ++chars;
        }
        add.resize(cut);
    }
    if (add.empty()) return false;
    auto keep = shared_from_this();
    text_ += add;
    emit(EditBoxEvent::Changed);
    return true;
}

bool EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return false;
    // Steps back over continuation bytes to the lead byte, so one call removes a whole character.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    auto keep = shared_from_this();
    text_.resize(i);
    emit(EditBoxEvent::Changed);
    return true;
}

void EditBox::pressReturn() {
    if (!editing_) return;
    if (isMultiLine())
        typeText("\n");
    else
        endEditing();
}

void EditBox::endEditing() {
    if (!editing_) return;
    auto keep = shared_from_this();
    // Cleared before the events, so a handler that calls endEditing again returns at once and the
    // pair is not repeated.
    editing_ = false;
    emit(EditBoxEvent::Ended);
    emit(EditBoxEvent::Return);
}

void EditBox::setEnabled(bool on) {
    markChanged();
    Widget::setEnabled(on);
    if (!on) endEditing();
}

void EditBox::releaseUpEvent() {
    // The base call may run listeners that drop the last outside reference; this keeps the box
    // alive for beginEditing.
    auto keep = shared_from_this();
    Widget::releaseUpEvent();
    beginEditing();
}

void EditBox::onExit() {
    endEditing();
}

NodePtr EditBox::createClone() const {
    // editing_ is not copied, so a clone starts idle, though with the same text and handler.
    auto b = std::make_shared<EditBox>();
    copyWidgetProperties(*b);
    b->background_ = background_;
    b->text_ = text_;
    b->placeholder_ = placeholder_;
    b->font_ = font_;
    b->fontSize_ = fontSize_;
    b->fontColor_ = fontColor_;
    b->placeholderFont_ = placeholderFont_;
    b->placeholderSize_ = placeholderSize_;
    b->placeholderColor_ = placeholderColor_;
    b->mode_ = mode_;
    b->flag_ = flag_;
    b->returnType_ = returnType_;
    b->maxLength_ = maxLength_;
    b->handler_ = handler_;
    return b;
}

}  // namespace eng
