// Text inputs with a blinking cursor over the engine's text field: a one-line field that shows
// the end of a long text, and a multi-line area that wraps into finished-line labels.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/text_input.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {
class Sprite;
}

namespace Base {

// What the field and the area share: the blinking cursor, the byte limit, the keyboard and the
// touch that opens or closes it.
class CursorTextInput : public engine::ui::TextInput,
                        public engine::ui::TextInputDelegate,
                        public engine::ui::TargetedTouchHandler {
public:
    void setLengthLimit(int bytes);
    void openIME();
    virtual void closeIME();

    // A secret input (a password, a code) writes none of its text to the log.
    void setSecret(bool secret) { secret_ = secret; }
    bool isSecret() const { return secret_; }
    // Only digits and "+- " are taken (a phone number); others are refused with a log line.
    void setDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }
    bool isDigitsOnly() const { return digitsOnly_; }
    // The touch priority, applied when the input enters the scene (again at once when it runs).
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    // Whether `text` may go in: no control characters, and only digits where asked. A refusal
    // is logged without the text.
    bool acceptsText(const char* text, size_t length) const;

    // The input's rectangle, relative to its anchor.
    virtual engine::Rect getRect() const = 0;

    void insertText(const char* text, size_t length) override;
    bool onTextFieldAttachWithIME(engine::ui::TextInput* sender) override;
    bool onTextFieldDetachWithIME(engine::ui::TextInput* sender) override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onEnter() override;
    void onExit() override;

    engine::Sprite* cursor() const { return cursor_; }
    engine::Vec2 cursorPosition() const;

protected:
    // The touch registration: its priority, whether it swallows, whether a touch inside is claimed.
    CursorTextInput(int touchPriority, bool swallows, bool claimsInside)
        : touchPriority_(touchPriority), swallows_(swallows), claimsInside_(claimsInside) {}
    // Touches are ignored (not claimed) while this is false.
    virtual bool acceptsTouches() const = 0;
    // The text of the line the cursor stands after.
    virtual const std::string& lineText() const = 0;
    // Stores the size and adds the hidden, blinking cursor at the left edge.
    void buildCursor(float height, engine::Size size);
    void moveCursorTo(float x);
    bool touchInside(engine::ui::Touch* touch) const;
    // Shows "INPUT_TOO_LONG"; true for the delegate's answer.
    bool refuseTooLong();

    engine::Size inputSize_;
    bool lengthLimitOn_ = false;
    int lengthLimit_ = 0;
    bool secret_ = false;
    bool digitsOnly_ = false;

private:
    engine::Sprite* cursor_ = nullptr;  // a child
    engine::Vec2 cursorPosition_;
    int touchPriority_;
    bool swallows_;
    bool claimsInside_;
};

class CursorTextField : public CursorTextInput {
public:
    static constexpr int kTouchPriority = -131;

    static CursorTextField* textFieldWithPlaceHolder(const char* placeholder, engine::Size fieldSize,
                                                     const char* font, float fontSize);

    // Called when the keyboard closes with text in the field.
    void setTargetAndSelector(engine::RefCounted* target, std::function<void()> selector);
    template <class T>
    void setTargetAndSelector(T* target, void (T::*fn)()) {
        setTargetAndSelector(
            target, target && fn ? std::function<void()>([target, fn] { (target->*fn)(); }) : nullptr);
    }
    virtual bool getFieldVisible() const { return fieldVisible_; }
    virtual void setFieldVisible(bool visible) { fieldVisible_ = visible; }
    // Sets the label; an empty string also empties the text.
    void setString(const std::string& text) override;
    void setString(const char* text) { setString(std::string(text ? text : "")); }
    // Replaces the text without touching the display.
    void setInputText(const char* text) { text_ = text ? text : ""; }
    const std::string& inputText() const { return text_; }
    // A masked field shows a bullet for each character and is secret.
    void setMasked(bool masked);
    bool isMasked() const { return masked_; }
    // Overwrites the text in memory before emptying it (a password's copy does not linger).
    void wipeText();
    void initBackground(engine::Sprite* sprite);
    void closeIME() override;
    bool isInTextField(engine::ui::Touch* touch) const { return touchInside(touch); }
    engine::Rect getRect() const override;

    void deleteBackward() override;

    bool onTextFieldInsertText(engine::ui::TextInput* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(engine::ui::TextInput* sender, const char* deleted,
                                   size_t length) override;

    CursorTextField() : CursorTextInput(kTouchPriority, false, true) {}

protected:
    void initCursorSprite(float height, engine::Size size);
    bool acceptsTouches() const override { return getFieldVisible(); }
    const std::string& lineText() const override { return text_; }

private:
    void showRightEnd();
    // Shows the text, or its bullets when masked.
    void showText();
    std::string text_;
    bool masked_ = false;
    engine::RefCounted* target_ = nullptr;
    std::function<void()> selector_;
    bool fieldVisible_ = false;
};

class CursorTextArea : public CursorTextInput {
public:
    static constexpr int kTouchPriority = -133;

    static CursorTextArea* textAreaWithPlaceHolder(const char* placeholder, engine::Size areaSize,
                                                   const char* font, float fontSize);

    virtual bool getAreaVisible() const { return areaVisible_; }
    virtual void setAreaVisible(bool visible) { areaVisible_ = visible; }
    void setTextAreaString(const char* text) { text_ = text ? text : ""; }
    const std::string& getTextAreaString() const { return text_; }
    void setDefaultString(const char* text, const char* font, float fontSize);
    bool isInTextArea(engine::ui::Touch* touch) const { return touchInside(touch); }
    engine::Rect getRect() const override;

    void deleteBackward() override;

    bool onTextFieldInsertText(engine::ui::TextInput* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(engine::ui::TextInput* sender, const char* deleted,
                                   size_t length) override;

    // Leaving the stage also empties the current line and the whole text.
    void onExit() override;

    int lineIndex() const { return lineIndex_; }
    int lineLimit() const { return lineLimit_; }
    const std::string& currentLine() const { return currentLine_; }

    // The area never claims a touch.
    CursorTextArea() : CursorTextInput(kTouchPriority, true, false) {}

protected:
    void initCursorSprite(float height, engine::Size size);
    bool acceptsTouches() const override { return getAreaVisible(); }
    const std::string& lineText() const override { return currentLine_; }

private:
    void showLine();
    void finishLine(const std::string& finished, const std::string& font, float fontSize);
    // Appends to the current line, wrapping into a finished line at the area's width; false when
    // the area is full and nothing was added.
    bool addToLines(const std::string& piece, const std::string& font, float fontSize);
    float textHeight() const;
    std::string currentLine_;
    std::string text_;
    int lineIndex_ = 0;
    int lineLimit_ = 0;
    bool areaVisible_ = false;
};

}  // namespace Base
