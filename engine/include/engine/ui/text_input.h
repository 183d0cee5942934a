// Text input with the system keyboard: a text label that shows a place-holder while empty,
// attaches to the keyboard and reports to a delegate; and the edit box control.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/ui/control.h"
#include "engine/ui/ime.h"

namespace engine::ui {

class TextInput;

// Answers true to refuse the step (as the engine's text field delegate does).
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextInput* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextInput* /*sender*/) { return false; }
    virtual bool onTextFieldInsertText(TextInput* /*sender*/, const char* /*text*/, size_t /*length*/) {
        return false;
    }
    virtual bool onTextFieldDeleteBackward(TextInput* /*sender*/, const char* /*deleted*/,
                                           size_t /*length*/) {
        return false;
    }
};

// Bytes of the UTF-8 character that ends `text` (1 for a stray byte, 0 for an empty text).
size_t lastUtf8CharLength(const std::string& text);
// Number of UTF-8 characters.
size_t utf8Length(const std::string& text);

class TextInput : public TextLabel, public ImeClient {
public:
    static TextInput* create(const std::string& placeholder, const std::string& font, float fontSize);
    static TextInput* create(const std::string& placeholder, Size dimensions, TextHAlignment align,
                             const std::string& font, float fontSize);
    bool initWithPlaceholder(const std::string& placeholder, const std::string& font, float fontSize);

    void setDelegate(TextInputDelegate* d) { delegate_ = d; }
    TextInputDelegate* delegate() const { return delegate_; }

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttached() const;

    // The typed text (the label shows the place-holder while it is empty).
    const std::string& text() const { return inputText_; }
    // Hides the label's setString: the label shows the place-holder while the text is empty.
    virtual void setString(const std::string& text);
    void setPlaceHolder(const std::string& placeholder);
    const std::string& placeHolder() const { return placeholder_; }
    void setColorSpaceHolder(Color3B c) { placeholderColor_ = c; }
    size_t charCount() const { return utf8Length(inputText_); }

    // Keyboard: text is cut at its first line feed, a line feed closes the keyboard.
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    std::string contentText() const override { return inputText_; }
    bool canAttachWithIme() override;
    void didAttachWithIme() override;
    bool canDetachWithIme() override;
    void didDetachWithIme() override;

protected:
    TextInput() = default;

private:
    void show();
    TextInputDelegate* delegate_ = nullptr;
    std::string inputText_;
    std::string placeholder_;
    Color3B placeholderColor_{127, 127, 127};
    Color3B textColor_{255, 255, 255};
    bool showingPlaceholder_ = false;
};

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

enum class EditBoxInputMode {
    Any = 0,
    EmailAddress = 1,
    Numeric = 2,
    PhoneNumber = 3,
    Url = 4,
    Decimal = 5,
    SingleLine = 6
};
enum class EditBoxInputFlag {
    Password = 0,
    Sensitive = 1,
    InitialCapsWord = 2,
    InitialCapsSentence = 3,
    InitialCapsAll = 4
};
enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

// A control on a nine-slice background that opens the keyboard when tapped.
class EditBox : public Control, public ImeClient {
public:
    static EditBox* create(Size size, NineSlice* background);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const std::string& font, float size);
    void setFontColor(Color3B color);
    void setPlaceHolder(const std::string& placeholder);
    const std::string& placeHolder() const { return placeholder_; }
    void setPlaceholderFontColor(Color3B color);
    void setInputMode(EditBoxInputMode m) { inputMode_ = m; }
    EditBoxInputMode inputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag f) { inputFlag_ = f; }
    void setReturnType(KeyboardReturnType t) { returnType_ = t; }
    KeyboardReturnType returnType() const { return returnType_; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    NineSlice* background() const { return background_.get(); }
    TextLabel* label() const { return label_.get(); }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const;

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    std::string contentText() const override { return text_; }
    void didAttachWithIme() override;
    void didDetachWithIme() override;

    void onExit() override;

protected:
    EditBox() = default;
    bool initWithSize(Size size, NineSlice* background);

private:
    void refreshLabel();
    RefPtr<NineSlice> background_;
    RefPtr<TextLabel> label_;
    std::string text_;
    std::string placeholder_;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{127, 127, 127};
    EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::InitialCapsAll;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    int maxLength_ = 0;
    EditBoxDelegate* delegate_ = nullptr;
    bool returning_ = false;
};

}  // namespace engine::ui
