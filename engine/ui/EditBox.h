#pragma once
// EditBox: a text-entry box over a background picture.
//
// On a device the platform's keyboard does the typing; headless (and in tests) the same path is driven by
// beginEditing / typeText / deleteBackward / pressReturn / endEditing, which is what the keyboard glue
// calls too. A tap released on the box begins editing.
//
// Events, in order: Began when editing starts; Changed after each edit that changed the text; Ended and
// then Return whenever editing stops (the return key, endEditing, the box being disabled or leaving the
// scene). setText by code reports nothing.
//
// Typing rules. The maximum length counts characters, not bytes; typing that would pass it is cut at the
// limit (0 or less: no limit). Numeric mode keeps digits (and a leading minus), decimal mode digits and one
// point, phone mode digits and "+-*# "; the single-line modes turn the return key into the end of editing,
// while the any-text mode (multi line) types a line break.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng {

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag { InitialCapsAllCharacters, Password, Sensitive, InitialCapsWord, InitialCapsSentence };
enum class EditBoxReturnType { Default, Done, Send, Search, Go, Next };
enum class EditBoxEvent { Began, Changed, Ended, Return };

class EditBox : public Widget {
public:
    static std::shared_ptr<EditBox> create(Size size, std::string_view background = {},
                                           TextureResType type = TextureResType::Local, UiContextPtr ctx = nullptr);
    explicit EditBox(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) {}
    ~EditBox() override;
    std::string_view kind() const override { return "EditBox"; }

    void setBackground(std::string_view name, TextureResType type = TextureResType::Local);
    const Picture& getBackground() const { return background_; }

    void setText(std::string text) {
        text_ = std::move(text);
        markChanged();
    }
    const std::string& getText() const { return text_; }
    // What the box shows: the text, masked for passwords, or the placeholder while the text is empty.
    std::string getDisplayedText() const;
    void setPlaceHolder(std::string text) {
        placeholder_ = std::move(text);
        markChanged();
    }
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFontName(std::string f) {
        font_ = std::move(f);
        markChanged();
    }
    const std::string& getFontName() const { return font_; }
    void setFontSize(float s) {
        fontSize_ = s;
        markChanged();
    }
    float getFontSize() const { return fontSize_; }
    void setFontColor(Color4B c) {
        fontColor_ = c;
        markChanged();
    }
    Color4B getFontColor() const { return fontColor_; }
    void setPlaceholderFontName(std::string f) {
        placeholderFont_ = std::move(f);
        markChanged();
    }
    const std::string& getPlaceholderFontName() const { return placeholderFont_; }
    void setPlaceholderFontSize(float s) {
        placeholderSize_ = s;
        markChanged();
    }
    float getPlaceholderFontSize() const { return placeholderSize_; }
    void setPlaceholderFontColor(Color4B c) {
        placeholderColor_ = c;
        markChanged();
    }
    Color4B getPlaceholderFontColor() const { return placeholderColor_; }

    void setInputMode(EditBoxInputMode m) {
        mode_ = m;
        markChanged();
    }
    EditBoxInputMode getInputMode() const { return mode_; }
    void setInputFlag(EditBoxInputFlag f) {
        flag_ = f;
        markChanged();
    }
    EditBoxInputFlag getInputFlag() const { return flag_; }
    void setReturnType(EditBoxReturnType r) {
        returnType_ = r;
        markChanged();
    }
    EditBoxReturnType getReturnType() const { return returnType_; }
    void setMaxLength(int n) {
        maxLength_ = n;
        markChanged();
    }
    int getMaxLength() const { return maxLength_; }
    bool isMultiLine() const { return mode_ == EditBoxInputMode::Any; }

    using EventHandler = std::function<void(EditBox& sender, EditBoxEvent event)>;
    // One handler; registering again replaces it.
    void registerEventHandler(EventHandler h) { handler_ = std::move(h); }
    void unregisterEventHandler() { handler_ = nullptr; }

    // ---- Editing (keyboard glue and tests) -------------------------------------------------------------
    bool isEditing() const { return editing_; }
    // Refused (false) while disabled or not touch-enabled; true when editing (already or now).
    bool beginEditing();
    // Types text at the end, under the rules above; begins editing first when needed. Returns whether the
    // text changed.
    bool typeText(std::string_view typed);
    bool deleteBackward();
    void pressReturn();
    void endEditing();

    void setEnabled(bool on) override;

protected:
    void releaseUpEvent() override;
    void onExit() override;
    NodePtr createClone() const override;

private:
    void emit(EditBoxEvent e);
    std::string filter(std::string_view typed) const;

    Picture background_;
    std::string text_;
    std::string placeholder_;
    std::string font_ = "Arial";
    float fontSize_ = 20;
    Color4B fontColor_;
    std::string placeholderFont_ = "Arial";
    float placeholderSize_ = 20;
    Color4B placeholderColor_{192, 192, 192, 255};
    EditBoxInputMode mode_ = EditBoxInputMode::SingleLine;
    EditBoxInputFlag flag_ = EditBoxInputFlag::InitialCapsAllCharacters;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    int maxLength_ = -1;
    bool editing_ = false;
    EventHandler handler_;
};

}  // namespace eng
