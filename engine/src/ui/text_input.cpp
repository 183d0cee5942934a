/*
 * Feeds two text entry widgets from one shared keyboard connection, ime(), which alone records who
 * is being edited. Typed text reaches insertText(), which splits it at the first newline: the part
 * before it goes towards the stored string, and the newline leads to closing the keyboard. The
 * label may be drawing a placeholder or asterisks instead of the stored string, so a change to
 * that string is followed by show() or refreshLabel(). TextInput lets its delegate refuse an edit,
 * while EditBox tells its delegate afterwards.
 */
#include "engine/ui/text_input.h"

#include "engine/log.h"
#include "engine/ui/nine_slice.h"

namespace engine::ui {

// Steps back over at most three continuation bytes to the start of the last character. For 0x61
// 0xC3 0xA9, i goes from 2 to 1 and n becomes 2, so both bytes of the last character are counted.
// Non-empty text gives at least 1, so a loop that trims by this amount makes progress.
size_t lastUtf8CharLength(const std::string& text) {
    if (text.empty()) return 0;
    size_t i = text.size() - 1;
    size_t n = 1;
    // Continuation bytes 0x80-0xBF before the lead byte.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && n < 4) {
        --i;
        ++n;
    }
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if ((lead & 0xC0) == 0x80) return 1;  // no lead byte: drop one stray byte
    return n;
}

// Counts the bytes that are not continuation bytes, so 0x61 0xC3 0xA9 gives 2.
size_t utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---- TextInput ----

TextInput* TextInput::create(const std::string& placeholder, const std::string& font, float fontSize) {
    auto* t = new TextInput();
    if (!t->initWithPlaceholder(placeholder, font, fontSize)) {
        delete t;
        return nullptr;
    }
    return manage(t);
}

TextInput* TextInput::create(const std::string& placeholder, Size dimensions, TextHAlignment align,
                             const std::string& font, float fontSize) {
    TextInput* t = create(placeholder, font, fontSize);
    if (t) {
        t->setDimensions(dimensions);
        t->setHorizontalAlignment(align);
    }
    return t;
}

bool TextInput::initWithPlaceholder(const std::string& placeholder, const std::string& font, float fontSize) {
    if (!TextLabel::initWithString("", font, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top))
        return false;
    placeholder_ = placeholder;
    show();
    return true;
}

bool TextInput::isAttached() const { return ime().attached() == this; }

bool TextInput::attachWithIME() { return ime().attach(this); }

bool TextInput::detachWithIME() { return ime().detach(this); }

// The delegate vetoes by returning true; with no delegate, attaching is allowed.
bool TextInput::canAttachWithIme() { return !(delegate_ && delegate_->onTextFieldAttachWithIME(this)); }

void TextInput::didAttachWithIme() {}

bool TextInput::canDetachWithIme() { return !(delegate_ && delegate_->onTextFieldDetachWithIME(this)); }

void TextInput::didDetachWithIme() {}

void TextInput::setString(const std::string& text) {
    inputText_ = text;
    show();
}

void TextInput::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    show();
}

// The label's string may be the placeholder, so inputText_ is what tells typed text apart from it.
void TextInput::show() {
    if (inputText_.empty()) {
        showingPlaceholder_ = true;
        TextLabel::setString(placeholder_);
    } else {
        showingPlaceholder_ = false;
        TextLabel::setString(inputText_);
    }
}

// For "ab\ncd", "ab" is inserted and "cd" is dropped. A delegate that refuses "ab" is still asked
// about the newline, and refusing the newline keeps the keyboard attached.
void TextInput::insertText(const char* text, size_t length) {
    std::string in(text, length);
    size_t lf = in.find('\n');
    std::string head = lf == std::string::npos ? in : in.substr(0, lf);
    if (!head.empty()) {
        if (!(delegate_ && delegate_->onTextFieldInsertText(this, head.data(), head.size()))) {
            inputText_ += head;
            show();
        }
    }
    if (lf == std::string::npos) return;
    if (delegate_ && delegate_->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void TextInput::deleteBackward() {
    size_t n = lastUtf8CharLength(inputText_);
    if (n == 0) return;
    std::string deleted = inputText_.substr(inputText_.size() - n);
    // The delegate is asked while inputText_ still ends with the character; returning true keeps
    // it.
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted.data(), n)) return;
    inputText_.resize(inputText_.size() - n);
    show();
}

// ---- EditBox ----

EditBox* EditBox::create(Size size, NineSlice* background) {
    auto* e = new EditBox();
    if (!e->initWithSize(size, background)) {
        delete e;
        return nullptr;
    }
    return manage(e);
}

bool EditBox::initWithSize(Size size, NineSlice* background) {
    if (!Control::init()) return false;
    background_ = background ? background : NineSlice::createWithSize(size);
    background_->setAnchorPoint(Vec2(0, 0));
    background_->setPosition(Vec2(0, 0));
    background_->setPreferredSize(size);
    addChild(background_.get(), 0);
    label_ = TextLabel::create("", "main.ttf", 20);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    label_->setPosition(Vec2(5, size.height / 2));
    addChild(label_.get(), 1);
    Node::setContentSize(size);
    addTarget(
        this, [this](RefCounted*, ControlEvent) { openKeyboard(); }, ControlEvent::TouchUpInside);
    refreshLabel();
    return true;
}

void EditBox::refreshLabel() {
    if (!label_) return;
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setColor(placeholderColor_);
    } else {
        // One asterisk stands for each character, not each byte, so a two-byte character is masked
        // by one.
        label_->setString(inputFlag_ == EditBoxInputFlag::Password ? std::string(utf8Length(text_), '*')
                                                                   : text_);
        label_->setColor(fontColor_);
    }
}

void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& font, float size) {
    label_->setFontName(font);
    label_->setFontSize(size);
    refreshLabel();
}

void EditBox::setFontColor(Color3B color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color3B color) {
    placeholderColor_ = color;
    refreshLabel();
}

bool EditBox::isEditing() const { return ime().attached() == this; }

void EditBox::openKeyboard() {
    if (isEditing()) return;
    ime().attach(this);
}

void EditBox::closeKeyboard() { ime().detach(this); }

void EditBox::didAttachWithIme() {
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIme() {
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (returning_) {
        // Cleared before the callback, so a detach caused from inside editBoxReturn() does not
        // report a second return.
        returning_ = false;
        if (delegate_) delegate_->editBoxReturn(this);
    }
}

void EditBox::insertText(const char* text, size_t length) {
    std::string in(text, length);
    size_t lf = in.find('\n');
    std::string head = lf == std::string::npos ? in : in.substr(0, lf);
    if (!head.empty()) {
        std::string next = text_ + head;
        // With a limit of 5, "abc" plus "defg" is cut from 7 characters to "abcde". A limit of
        // zero or less means no limit.
        if (maxLength_ > 0) {
            // Cut at a character boundary to the limit.
            while (utf8Length(next) > static_cast<size_t>(maxLength_))
                next.resize(next.size() - lastUtf8CharLength(next));
        }
        // In a full box the cut gives back the old text, and the delegate hears nothing.
        if (next != text_) {
            text_ = next;
            refreshLabel();
            if (delegate_) delegate_->editBoxTextChanged(this, text_);
        }
    }
    if (lf != std::string::npos) {
        // Delegate callbacks during the close may release the box, so this reference keeps it
        // alive until the block ends.
        RefPtr<EditBox> hold(this);
        // Must be set before closing, because didDetachWithIme() reads it to tell a return from a
        // plain end of editing.
        returning_ = true;
        closeKeyboard();
    }
}

void EditBox::deleteBackward() {
    size_t n = lastUtf8CharLength(text_);
    if (n == 0) return;
    text_.resize(text_.size() - n);
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::onExit() {
    // Detaches before the base class exits, so the keyboard is not left attached to a box that has
    // gone.
    if (isEditing()) closeKeyboard();
    Control::onExit();
}

}  // namespace engine::ui
