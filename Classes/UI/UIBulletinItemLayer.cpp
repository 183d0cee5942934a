/*
 * Builds one clan mail row from a layout and fills it from a mail record. The static factory reads
 * the layout, which binds the labels and the stamp through the table, then hands the record to the
 * same fill routine a list calls when it reuses the row. Filling dresses the sprites first and
 * then writes the texts, so one row can show many mails in turn. A label the layout left unbound
 * is skipped.
 */
#include "UI/UIBulletinItemLayer.h"

#include <cstring>
#include <utility>

#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Popup/PopupWindow.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

using W = UIBulletinItemLayer;

// The whole text (a mail's body holds up to 960 bytes), in the rows' font; a null label is skipped.
void setRecordText(engine::TextLabel* label, const std::string& text, bool outline = false) {
    if (!label) return;
    label->setString(text);
    label->setFontName(PopupWindowBase::kFont);
    if (outline) {
        // A reused row already carries an outline from its last mail, so the old one is taken off
        // before the new one is added; otherwise each refill would stack another.
        Base::removeStroke(label);
        Base::addStroke(label, engine::Color3B::BLACK);
    }
}

// What the window test opens: a row of a mail sent now.
engine::Node* openSample() {
    // Braces zero the whole record, so fields not set below are zero.
    protocol::clan_mail_record_entry mail{};
    std::strncpy(mail.name, "Elder", sizeof mail.name);
    std::strncpy(mail.title, "Clan war tonight", sizeof mail.title);
    std::strncpy(mail.body, "Everybody fills the castle before nine.", sizeof mail.body);
    mail.time = nowtime();
    return UIBulletinItemLayer::initUIBulletinItemLayer(mail);
}

}  // namespace

// Alpha 0 keeps the layer itself invisible; what shows is the card added in setSprites() and the
// layout's nodes.
bool UIBulletinItemLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UIBulletinItemLayer>& UIBulletinItemLayer::bindings() {
    static const auto table = engine::layout::Bindings<W>()
                                  .member("stampSprite", &W::stampSprite_)
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("title", &W::title_)
                                  .member("content", &W::content_)
                                  .member("fromLabel", &W::fromLabel_)
                                  .member("from", &W::from_)
                                  .member("timeLabel", &W::timeLabel_);
    return table;
}

UIBulletinItemLayer* UIBulletinItemLayer::initUIBulletinItemLayer(
    const protocol::clan_mail_record_entry& mail) {
    // The cast gives null both when nothing was read and when the layout's root is of another
    // class, so one test covers both.
    auto* row = dynamic_cast<UIBulletinItemLayer*>(readWindow(kLayout));
    if (!row) {
        engine::log("initUIBulletinItemLayer: %s yields no row", kLayout);
        return nullptr;
    }
    row->setItemData(mail);
    return row;
}

void UIBulletinItemLayer::setItemData(const protocol::clan_mail_record_entry& mail) {
    setSprites();
    setStaticText(mail);
}

void UIBulletinItemLayer::setSprites() {
    // A refilled row keeps its card.
    if (!childByTag(kCardTag)) {
        // The middle rectangle starts at (25, 80) and measures 25 by 55; the card is then
        // stretched to the row's own size and centred. Its z of -1 puts it behind the texts, and
        // kCardTag is how the next fill finds it.
        if (auto* card = engine::ui::NineSlice::createWithFrameName(kCard, engine::Rect(25, 80, 25, 55))) {
            const engine::Size s = contentSize();
            card->setPreferredSize(s);
            card->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            addChild(card, -1, kCardTag);
        }
    }
    if (stampSprite_) {
        stampSprite_->setDisplayFrameWithName(kStamp);
        stampSprite_->setScale(kStampScale);
    }
}

void UIBulletinItemLayer::setStaticText(const protocol::clan_mail_record_entry& mail) {
    setRecordText(titleLabel_.get(), uiLabelFind("INBOX_TITLE"));
    setRecordText(title_.get(), recordText(mail.title), true);
    setRecordText(content_.get(), recordText(mail.body));
    setRecordText(fromLabel_.get(), uiLabelFind("INBOX_FROM"));
    setRecordText(from_.get(), recordText(mail.name), true);
    // The age is worked out at the moment of filling and does not advance by itself; the text
    // changes when setItemData() runs again.
    setRecordText(timeLabel_.get(), ageText(mail.time, nowtime(), kAgeBuffer));
}

engine::TextLabel* UIBulletinItemLayer::label(const std::string& m) const {
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"titleLabel", &titleLabel_}, {"title", &title_}, {"content", &content_},
        {"fromLabel", &fromLabel_},   {"from", &from_},   {"timeLabel", &timeLabel_}};
    // Exact, case-sensitive match. Null means either an unknown name or a known label that the
    // layout did not bind.
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    return nullptr;
}

REGISTER_WINDOW(UIBulletinItemLayer, "BulletinItemLayer", openSample)

}  // namespace Game
