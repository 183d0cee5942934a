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

class CursorTextField : public engine::ui::TextInput,
                        public engine::ui::TextInputDelegate,
                        public engine::ui::TargetedTouchHandler {
public:
    static constexpr int kTouchPriority = -131;

    static CursorTextField* textFieldWithPlaceHolder(const char* placeholder, engine::Size fieldSize, const char* font,
                                                     float fontSize);

    void setLengthLimit(int bytes);
    // Called when the keyboard closes with text in the field.
    void setTargetAndSelector(engine::RefCounted* target, std::function<void()> selector);
    template <class T>
    void setTargetAndSelector(T* target, void (T::*fn)()) {
        setTargetAndSelector(target, target && fn ? std::function<void()>([target, fn] { (target->*fn)(); }) : nullptr);
    }
    virtual bool getFieldVisible() const { return fieldVisible_; }
    virtual void setFieldVisible(bool visible) { fieldVisible_ = visible; }
    // Sets the label; an empty string also empties the text.
    void setString(const std::string& text) override;
    void setString(const char* text) { setString(std::string(text ? text : "")); }
    // Replaces the text without touching the display.
    void setInputText(const char* text) { text_ = text ? text : ""; }
    const std::string& inputText() const { return text_; }
    void initBackground(engine::Sprite* sprite);
    void openIME();
    void closeIME();
    bool isInTextField(engine::ui::Touch* touch) const;
    engine::Rect getRect() const;

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

    bool onTextFieldAttachWithIME(engine::ui::TextInput* sender) override;
    bool onTextFieldDetachWithIME(engine::ui::TextInput* sender) override;
    bool onTextFieldInsertText(engine::ui::TextInput* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(engine::ui::TextInput* sender, const char* deleted, size_t length) override;

    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    void onEnter() override;
    void onExit() override;

    engine::Sprite* cursor() const { return cursor_; }
    engine::Vec2 cursorPosition() const;

    CursorTextField() = default;

protected:
    void initCursorSprite(float height, engine::Size size);

private:
    void showRightEnd();
    engine::Sprite* cursor_ = nullptr;  // a child
    engine::Vec2 cursorPosition_;
    std::string text_;
    engine::Size fieldSize_;
    engine::RefCounted* target_ = nullptr;
    std::function<void()> selector_;
    bool lengthLimitOn_ = false;
    int lengthLimit_ = 0;
    bool fieldVisible_ = false;
};

class CursorTextArea : public engine::ui::TextInput,
                       public engine::ui::TextInputDelegate,
                       public engine::ui::TargetedTouchHandler {
public:
    static constexpr int kTouchPriority = -133;

    static CursorTextArea* textAreaWithPlaceHolder(const char* placeholder, engine::Size areaSize, const char* font,
                                                   float fontSize);

    void setLengthLimit(int bytes);
    virtual bool getAreaVisible() const { return areaVisible_; }
    virtual void setAreaVisible(bool visible) { areaVisible_ = visible; }
    void setTextAreaString(const char* text) { text_ = text ? text : ""; }
    const std::string& getTextAreaString() const { return text_; }
    void setDefaultString(const char* text, const char* font, float fontSize);
    void openIME();
    void closeIME();
    bool isInTextArea(engine::ui::Touch* touch) const;
    engine::Rect getRect() const;

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

    bool onTextFieldAttachWithIME(engine::ui::TextInput* sender) override;
    bool onTextFieldDetachWithIME(engine::ui::TextInput* sender) override;
    bool onTextFieldInsertText(engine::ui::TextInput* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(engine::ui::TextInput* sender, const char* deleted, size_t length) override;

    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    void onEnter() override;
    void onExit() override;

    int lineIndex() const { return lineIndex_; }
    int lineLimit() const { return lineLimit_; }
    const std::string& currentLine() const { return currentLine_; }
    engine::Sprite* cursor() const { return cursor_; }
    engine::Vec2 cursorPosition() const;

    CursorTextArea() = default;

protected:
    void initCursorSprite(float height, engine::Size size);

private:
    void showLine();
    void finishLine(const std::string& finished, const std::string& font, float fontSize);
    float textHeight() const;
    engine::Sprite* cursor_ = nullptr;
    engine::Vec2 cursorPosition_;
    std::string currentLine_;
    engine::Size areaSize_;
    std::string text_;
    int lineIndex_ = 0;
    int lineLimit_ = 0;
    bool lengthLimitOn_ = false;
    int lengthLimit_ = 0;
    bool areaVisible_ = false;
};

}  // namespace Base
