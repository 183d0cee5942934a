/*
 * Turns touches and keyboard input into edited text with a cursor behind it. A touch inside the
 * input's rectangle opens the keyboard and one outside closes it. Inserted text is cut at a line
 * feed, then goes to the subclass's insert handler, which filters it, checks the byte limit,
 * stores and shows it, and last moves the cursor by the new width. The field keeps one line and
 * shows its right end, while the area holds only the current line itself and leaves finished lines
 * as tagged labels in its parent.
 */
#include "Widgets/CursorTextInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Widgets/WidgetServices.h"
#include "engine/actions.h"
#include "engine/font_metrics.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace Base {

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// A sprite of one black pixel shown 4 points wide and `height` high, blinking for ever.
engine::Sprite* makeCursor(float height) {
    const uint8_t pixel[4] = {0, 0, 0, 255};
    engine::Texture2D* texture =
        engine::Texture2D::createWithPixels(1, 1, engine::PixelFormat::RGBA8888, pixel, sizeof pixel);
    engine::Sprite* cursor = texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    if (!cursor) return nullptr;
    cursor->setTextureRect(Rect(0, 0, 4, height));
    // Hidden until openIME shows it; the blinking changes opacity, not visibility, so the two do
    // not disturb each other.
    cursor->setVisible(false);
    cursor->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.25f), engine::FadeIn::create(0.25f)})));
    return cursor;
}

// One bullet (U+2022) for each character of `text`.
std::string bullets(const std::string& text) {
    std::string out;
    // Counts characters, not bytes: a two-byte letter gives one bullet.
    for (size_t i = engine::ui::utf8Length(text); i > 0; --i) out += "\xE2\x80\xA2";
    return out;
}

// Returns the text before the first line feed and drops the rest: "ab\ncd" gives "ab" with
// hadLineFeed set. A null text counts as empty.
std::string cutAtLineFeed(const char* text, size_t length, bool& hadLineFeed) {
    std::string in(text ? text : "", text ? length : 0);
    size_t lf = in.find('\n');
    hadLineFeed = lf != std::string::npos;
    return hadLineFeed ? in.substr(0, lf) : in;
}

}  // namespace

// ---- CursorTextInput ----

void CursorTextInput::buildCursor(float height, Size size) {
    inputSize_ = size;
    cursor_ = makeCursor(height);
    if (cursor_) {
        cursor_->setPosition(Vec2(0, contentSize().height * 0.5f));
        addChild(cursor_);
    }
    // The position reported by cursorPosition when no cursor sprite could be made.
    cursorPosition_ = Vec2(0, contentSize().height / 2);
}

Vec2 CursorTextInput::cursorPosition() const { return cursor_ ? cursor_->position() : cursorPosition_; }

void CursorTextInput::moveCursorTo(float x) {
    if (cursor_) cursor_->setPositionX(x);
}

void CursorTextInput::setLengthLimit(int bytes) {
    lengthLimit_ = bytes;
    lengthLimitOn_ = true;
}

void CursorTextInput::setTouchPriority(int priority) {
    touchPriority_ = priority;
    engine::ui::touches().setPriority(static_cast<engine::ui::TargetedTouchHandler*>(this), priority);
}

// One refused byte refuses the whole piece. Bytes of multi-byte UTF-8 characters pass unless only
// digits are taken.
bool CursorTextInput::acceptsText(const char* text, size_t length) const {
    for (size_t i = 0; text && i < length; ++i) {
        // Unsigned, because with a signed char the UTF-8 bytes from 0x80 up would be negative,
        // compare below 0x20 and be invalid arguments for isdigit.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            engine::log("text input: a control character is refused");
            return false;
        }
        if (digitsOnly_ && !(std::isdigit(c) || c == '+' || c == '-' || c == ' ')) {
            engine::log("text input: only digits are taken here");
            return false;
        }
    }
    return true;
}

void CursorTextInput::onEnter() {
    TextInput::onEnter();
    engine::ui::touches().addTargeted(this, touchPriority_, swallows_);
    setDelegate(this);
}

void CursorTextInput::onExit() {
    engine::ui::touches().remove(static_cast<engine::ui::TargetedTouchHandler*>(this));
    // Detaches directly instead of through closeIME, so that leaving the scene does not call the
    // field's selector.
    if (isAttached()) detachWithIME();
    TextInput::onExit();
}

bool CursorTextInput::touchInside(engine::ui::Touch* touch) const {
    // getRect is relative to the anchor, so the touch must be converted to that same space.
    return touch && getRect().containsPoint(convertToNodeSpaceAR(touch->location()));
}

bool CursorTextInput::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!acceptsTouches()) return false;
    engine::log("width: %f, height: %f.", inputSize_.width, inputSize_.height);
    bool inside = touchInside(touch);
    if (inside)
        openIME();
    else
        closeIME();
    return inside && claimsInside_;
}

bool CursorTextInput::onTextFieldAttachWithIME(engine::ui::TextInput*) {
    // An empty line needs the explicit zero, since the content width may then be that of the
    // place-holder.
    moveCursorTo(lineText().empty() ? 0 : contentSize().width);
    return false;
}

bool CursorTextInput::refuseTooLong() {
    Game::widgetShowWarnning("INPUT_TOO_LONG");
    return true;
}

void CursorTextInput::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {}

void CursorTextInput::openIME() {
    if (cursor_) cursor_->setVisible(true);
    attachWithIME();
}

void CursorTextInput::closeIME() {
    if (cursor_) cursor_->setVisible(false);
    detachWithIME();
}

bool CursorTextInput::onTextFieldDetachWithIME(engine::ui::TextInput*) { return false; }

void CursorTextInput::insertText(const char* text, size_t length) {
    bool lf = false;
    std::string head = cutAtLineFeed(text, length, lf);
    // Only a line feed with nothing before it closes the keyboard: "ab\n" inserts "ab" and leaves
    // it open. Cutting here also keeps the line feed from acceptsText, which would refuse the
    // whole piece.
    if (!head.empty())
        onTextFieldInsertText(this, head.data(), head.size());
    else if (lf)
        closeIME();
}

// ---- CursorTextField ----

CursorTextField* CursorTextField::textFieldWithPlaceHolder(const char* placeholder, Size fieldSize,
                                                           const char* font, float fontSize) {
    auto* f = new CursorTextField();
    if (!f->initWithPlaceholder("", font ? font : "main.ttf", fontSize)) {
        delete f;
        return nullptr;
    }
    if (placeholder) f->setPlaceHolder(placeholder);
    // Comes after the initialisation because buildCursor takes the cursor's height from the
    // content size.
    f->initCursorSprite(fontSize, fieldSize);
    return engine::manage(f);
}

void CursorTextField::initCursorSprite(float height, Size size) {
    buildCursor(height, size);
    text_.clear();
}

void CursorTextField::setTargetAndSelector(engine::RefCounted* target, std::function<void()> selector) {
    // Stored without retaining, so the target must stay alive until it is replaced or the field no
    // longer closes its keyboard.
    target_ = target;
    selector_ = std::move(selector);
}

void CursorTextField::setString(const std::string& text) {
    // A masked field never shows its text, even when it is set.
    TextInput::setString(masked_ ? bullets(text) : text);
    if (text.empty()) text_.clear();
}

void CursorTextField::initBackground(engine::Sprite* sprite) {
    if (!sprite) return;
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(0, 0));
    addChild(sprite, -1);
    setContentSize(sprite->contentSize());
}

Rect CursorTextField::getRect() const {
    // Starts at the anchor and is centred on it vertically: a 200 by 40 field gives y from -20 to
    // 20.
    return Rect(0, -inputSize_.height / 2, inputSize_.width, inputSize_.height);
}

void CursorTextField::closeIME() {
    // Read before the base call detaches the keyboard. Each touch outside the field comes through
    // here, and without this check each would call the selector again.
    bool wasOpen = isAttached();
    CursorTextInput::closeIME();
    if (wasOpen && target_ && selector_ && !text_.empty()) {
        // Runs a copy, so the callback may set a new selector without destroying the function that
        // is running.
        auto fn = selector_;
        fn();
    }
}

void CursorTextField::setMasked(bool masked) {
    masked_ = masked;
    // Unmasking does not undo this: a field once masked stays secret until setSecret(false).
    if (masked) secret_ = true;
    showText();
}

void CursorTextField::showText() {
    TextInput::setString(masked_ ? bullets(text_) : text_);
    showRightEnd();
}

void CursorTextField::wipeText() {
    std::fill(text_.begin(), text_.end(), '\0');
    text_.clear();
    setString("");
}

// Crops the label to the field's width from the right: a 260 wide label in a 200 wide field starts
// at 60, and one of 120 is shown whole. It must run before the cursor is moved, as that reads the
// content width.
void CursorTextField::showRightEnd() {
    float labelWidth = measured().width;
    float labelHeight = measured().height;
    if (labelWidth >= inputSize_.width)
        setTextureRect(Rect(labelWidth - inputSize_.width, 0, inputSize_.width, labelHeight));
    else
        setTextureRect(Rect(0, 0, labelWidth, labelHeight));
}

bool CursorTextField::onTextFieldInsertText(engine::ui::TextInput*, const char* text, size_t length) {
    engine::log("Width: %f", contentSize().width);
    // A secret's text and length stay out of the log.
    if (!secret_) {
        engine::log("Text: %s", std::string(text, length).c_str());
        engine::log("Length: %d", static_cast<int>(length));
    }
    if (!acceptsText(text, length)) return true;
    // The limit is checked before adding, so one insertion may end above it.
    if (lengthLimitOn_ && static_cast<int>(text_.size()) >= lengthLimit_) return refuseTooLong();
    text_.append(text, length);
    showText();
    moveCursorTo(contentSize().width);
    return true;
}

void CursorTextField::deleteBackward() {
    // The length in bytes of the last character, so that a multi-byte character is removed whole.
    size_t n = engine::ui::lastUtf8CharLength(text_);
    if (n == 0) return;
    std::string deleted = text_.substr(text_.size() - n);
    onTextFieldDeleteBackward(this, deleted.data(), n);
}

bool CursorTextField::onTextFieldDeleteBackward(engine::ui::TextInput*, const char*, size_t length) {
    // Without this clamp the unsigned subtraction below would wrap to a huge size.
    if (length > text_.size()) length = text_.size();
    text_.resize(text_.size() - length);
    showText();
    moveCursorTo(text_.empty() ? 0 : contentSize().width);
    return false;
}

// ---- CursorTextArea ----

CursorTextArea* CursorTextArea::textAreaWithPlaceHolder(const char* placeholder, Size areaSize,
                                                        const char* font, float fontSize) {
    auto* a = new CursorTextArea();
    if (!a->initWithPlaceholder("", font ? font : "main.ttf", fontSize)) {
        delete a;
        return nullptr;
    }
    if (placeholder) a->setPlaceHolder(placeholder);
    a->initCursorSprite(fontSize, areaSize);
    return engine::manage(a);
}

float CursorTextArea::textHeight() const {
    return engine::roundUpPoints(engine::fontMetrics().lineHeight(fontName(), fontSize()));
}

void CursorTextArea::initCursorSprite(float height, Size size) {
    buildCursor(height, size);
    currentLine_.clear();
    text_.clear();
    float th = textHeight();
    // Only whole lines count: a height of 100 with lines of 24 gives 4.
    lineLimit_ = th > 0 ? static_cast<int>(size.height / th) : 0;
}

void CursorTextArea::onExit() {
    CursorTextInput::onExit();
    currentLine_.clear();
    text_.clear();
}

// finishLine moves the input down by a line each time, so the rectangle is shifted up by as much
// to keep covering the original area. With a height of 100 and two finished lines of 20, y starts
// at -60 and ends at 40, which is the old top. The label tagged 1 supplies the line height.
Rect CursorTextArea::getRect() const {
    if (lineIndex_ == 0) return Rect(0, -inputSize_.height, inputSize_.width, inputSize_.height);
    float labelHeight = 0;
    if (parent())
        if (engine::Node* first = parent()->childByTag(1)) labelHeight = first->contentSize().height;
    return Rect(0, lineIndex_ * labelHeight - inputSize_.height, inputSize_.width, inputSize_.height);
}

void CursorTextArea::showLine() { TextInput::setString(currentLine_); }

// Leaves the finished text as a label where the input stood and moves the input below it. Labels
// are tagged from 1 by line number, which is how getRect and deletion find them. The area needs a
// parent before its text wraps.
void CursorTextArea::finishLine(const std::string& finished, const std::string& font, float fontSize) {
    lineIndex_ += 1;
    auto* label = engine::TextLabel::create(finished, font, fontSize);
    if (label && parent()) {
        label->setColor(color());
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(position());
        parent()->addChild(label, 1, lineIndex_);
        setPositionY(positionY() - label->contentSize().height);
    }
}

// Measures by showing: the piece is added to the line, and the content width then decides. In a
// 200 wide area, a 190 wide line with a piece that makes it 205 is finished without the piece,
// which starts the next line. A piece is never split.
bool CursorTextArea::addToLines(const std::string& piece, const std::string& font, float fontSize) {
    std::string before = currentLine_;
    currentLine_ += piece;
    showLine();
    if (contentSize().width >= inputSize_.width) {
        // lineIndex_ counts from zero, so with a limit of 4 the line at index 3 is the last.
        if (lineIndex_ + 1 >= lineLimit_) {
            // The area is full: the piece is neither stored nor shown, so that deleting removes
            // what the player sees.
            currentLine_ = before;
            showLine();
            return false;
        }
        finishLine(before, font, fontSize);
        currentLine_ = piece;
        showLine();
    }
    // Wrapping adds no line feed here, so the whole text is the pieces joined together.
    text_ += piece;
    return true;
}

bool CursorTextArea::onTextFieldInsertText(engine::ui::TextInput*, const char* text, size_t length) {
    engine::log("Width: %f", contentSize().width);
    engine::log("Height: %f", contentSize().height);
    // A secret's text and length stay out of the log.
    if (!secret_) {
        engine::log("Text: %s", std::string(text, length).c_str());
        engine::log("Length: %d", static_cast<int>(length));
    }
    if (!acceptsText(text, length)) return true;
    // Unlike the field, the area counts the new piece too: with a limit of 10 and 9 bytes stored,
    // a three-byte character is refused.
    if (lengthLimitOn_ && static_cast<int>(text_.size() + length) > lengthLimit_) return refuseTooLong();
    if (addToLines(std::string(text, length), fontName(), fontSize())) moveCursorTo(contentSize().width);
    return true;
}

void CursorTextArea::deleteBackward() {
    if (currentLine_.empty()) return;
    size_t n = engine::ui::lastUtf8CharLength(currentLine_);
    std::string deleted = currentLine_.substr(currentLine_.size() - n);
    onTextFieldDeleteBackward(this, deleted.data(), n);
}

// Removes the bytes from both the current line and the whole text. When the current line becomes
// empty below another, the label above is taken back as the line being edited.
bool CursorTextArea::onTextFieldDeleteBackward(engine::ui::TextInput*, const char*, size_t length) {
    if (!secret_) engine::log("field text before: %s", currentLine_.c_str());
    if (length > currentLine_.size()) length = currentLine_.size();
    currentLine_.resize(currentLine_.size() - length);
    if (!secret_) {
        engine::log("field text after: %s", currentLine_.c_str());
        engine::log("area text before: %s", text_.c_str());
    }
    text_.resize(text_.size() >= length ? text_.size() - length : 0);
    if (!currentLine_.empty()) {
        showLine();
        moveCursorTo(contentSize().width);
        return false;
    }
    if (lineIndex_ < 1) {
        showLine();
        moveCursorTo(0);
    } else if (parent()) {
        // The label tagged lineIndex_ is the last finished line: at index 2, label 2 becomes the
        // current line and the index drops to 1.
        engine::Node* label = parent()->childByTag(lineIndex_);
        auto* text = dynamic_cast<engine::TextLabel*>(label);
        if (text) {
            setPositionY(positionY() + text->contentSize().height);
            // The height and text are read before removeChild, which may destroy the label.
            currentLine_ = text->string();
            showLine();
            parent()->removeChild(text, true);
        }
        moveCursorTo(contentSize().width);
    }
    // Also runs on the first line, where the resulting -1 marks that everything was deleted; the
    // index is then put back to 0.
    lineIndex_ -= 1;
    if (lineIndex_ == -1) {
        lineIndex_ = 0;
        currentLine_.clear();
        text_.clear();
        TextInput::setString("");  // the place-holder shows
    }
    return false;
}

// Adds the text one UTF-8 character at a time, so that lines can wrap between any two characters.
// It calls addToLines directly, without the byte limit or the character filter.
void CursorTextArea::setDefaultString(const char* text, const char* font, float fontSize) {
    if (!text) return;
    std::string s(text);
    size_t i = 0;
    while (i < s.size()) {
        unsigned char lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the character's length: 0xC3 means 2 bytes and 0xE2 means 3. A stray
        // continuation byte is taken as 1, so the loop still advances.
        size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character cut off at the end of the string is shortened to the bytes that are there.
        if (i + n > s.size()) n = s.size() - i;
        addToLines(s.substr(i, n), font ? font : fontName(), fontSize);
        i += n;
    }
}

}  // namespace Base
