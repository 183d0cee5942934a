#include "UI/Mail/UILogItemLayer.h"

#include <algorithm>
#include <utility>

#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

namespace {
constexpr engine::Color3B kNotAvailableColour{78, 79, 74};
constexpr int kReplayNotAvailableSize = 17, kRevengeNotAvailableSize = 20;

void setOutlined(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    PopupWindowBase::setText(label, text, true);
}

void setNotAvailable(engine::TextLabel* label, const char* key, int size) {
    if (!label) return;
    Base::removeStroke(label);
    label->setFontName(PopupWindowBase::kFont);
    label->setFontSize(static_cast<float>(size));
    label->setString(uiLabelFind(key));
    label->setColor(kNotAvailableColour);
}

void empty(engine::TextLabel* label) {
    if (label) label->setString("");
}
}  // namespace

bool UILogItemLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UILogItemLayer>& UILogItemLayer::bindings() {
    using W = UILogItemLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("backgroundSprite", &W::backgroundSprite_)
                                  .member("outcomeLabelSprite", &W::outcomeLabelSprite_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("opponentNameLabel", &W::opponentNameLabel_)
                                  .member("opponentClanName", &W::opponentClanName_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .member("percentageLabel", &W::percentageLabel_)
                                  .member("shareButtonLabel", &W::shareButtonLabel_)
                                  .member("replayButtonLabel", &W::replayButtonLabel_)
                                  .member("revengeButtonLabel", &W::revengeButtonLabel_)
                                  .member("pointLootedLabelBm", &W::pointLootedLabelBm_)
                                  .member("opponentPointLabelBm", &W::opponentPointLabelBm_)
                                  .member("waterLootedLabelBm", &W::waterLootedLabelBm_)
                                  .member("sunLootedLabelBm", &W::sunLootedLabelBm_)
                                  .member("troopSV", &W::troopSV_);
    return table;
}

UILogItemLayer* UILogItemLayer::initUILogItemLayer(const protocol::user_battle_log_record_entry& log,
                                                   TabType_MAIL tab, engine::Node* mailLayer) {
    auto* row = dynamic_cast<UILogItemLayer*>(readWindow(kLayout));
    if (!row) {
        engine::log("initUILogItemLayer: %s yields no row", kLayout);
        return nullptr;
    }
    row->setTabType(tab);
    row->setMailLayer(mailLayer);
    row->setItemData(log);
    return row;
}

const protocol::battle_log_player& UILogItemLayer::opponent(const protocol::user_battle_log_record_entry& log,
                                                            TabType_MAIL tab) {
    return tab == TabType_MAIL_Defense ? log.attacker : log.defender;
}

bool UILogItemLayer::lost(const protocol::user_battle_log_record_entry& log, TabType_MAIL tab) {
    return tab == TabType_MAIL_Defense ? log.stars > 0 : log.stars == 0;
}

void UILogItemLayer::setItemData(const protocol::user_battle_log_record_entry& log) {
    const protocol::battle_log_player& other = opponent(log, tab_);
    userId_ = other.uid;
    opponentName_ = recordText(other.name);
    clanId_ = other.clanId;
    logId_ = log.id;
    setSprites(log);
    setStaticText(log);
    setButtons(log);
    setStars(log);
    // PENDING: the strip of the troops and heroes used (scrollable above ten tiles).
}

void UILogItemLayer::setSprites(const protocol::user_battle_log_record_entry& log) {
    if (tab_ != TabType_MAIL_Defense && tab_ != TabType_MAIL_Offense) return;
    const bool loss = lost(log, tab_);
    if (backgroundSprite_)
        backgroundSprite_->setDisplayFrameWithName(loss ? kLossBackground : kWinBackground);
    if (outcomeLabelSprite_) outcomeLabelSprite_->setDisplayFrameWithName(loss ? kLossText : kWinText);
}

void UILogItemLayer::setStaticText(const protocol::user_battle_log_record_entry& log) {
    const protocol::battle_log_player& other = opponent(log, tab_);
    setOutlined(opponentNameLabel_.get(), opponentName_);
    const bool inClan = other.clanId != 0;
    if (clanLogoSprite_) {
        if (inClan) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(other.clanBadge));
        clanLogoSprite_->setVisible(inClan);
    }
    if (opponentClanName_) {
        opponentClanName_->setVisible(inClan);
        if (inClan) setOutlined(opponentClanName_.get(), recordText(other.clanName));
    }
    if (opponentPointLabelBm_) opponentPointLabelBm_->setString(formatText("%d", int32_t{other.trophies}));
    if (sunLootedLabelBm_) sunLootedLabelBm_->setString(formatText("%d", int32_t{log.gold}));
    if (waterLootedLabelBm_) waterLootedLabelBm_->setString(formatText("%d", int32_t{log.elixir}));
    setOutlined(timeLabel_.get(), ageText(log.time, nowtime(), kTextBuffer));
    if (percentageLabel_) setOutlined(percentageLabel_.get(), formatText("%d%%", int{log.percent}));
    if (pointLootedLabelBm_) {
        pointLootedLabelBm_->setString(formatText("%d", int{log.trophyChange}));
        pointLootedLabelBm_->setScale(kPointScale);
    }
}

void UILogItemLayer::setButtons(const protocol::user_battle_log_record_entry& log) {
    removeChildByTag(kButtonsTag, true);
    addChild(engine::Node::create(), 0, kButtonsTag);
    Village* home = clanHomeVillage();
    const bool replayable = home && ((tab_ == TabType_MAIL_Defense && home->hasDefenseBattleTape(log.id)) ||
                                     (tab_ == TabType_MAIL_Offense && home->hasAttackBattleTape(log.id)));
    empty(shareButtonLabel_.get());
    if (replayable)
        empty(replayButtonLabel_.get());  // PENDING: the share (in a clan) and replay buttons.
    else
        setNotAvailable(replayButtonLabel_.get(), "REPLAY_NOT_AVAILABLE", kReplayNotAvailableSize);
    if (tab_ == TabType_MAIL_Defense && log.unread327 != 0)
        setNotAvailable(revengeButtonLabel_.get(), "REVENGE_NOT_AVAILABLE", kRevengeNotAvailableSize);
    else
        empty(revengeButtonLabel_.get());  // PENDING: the revenge button of a defence log.
}

void UILogItemLayer::setStars(const protocol::user_battle_log_record_entry& log) {
    removeChildByTag(kStarsTag, true);
    engine::Node* stars = engine::Node::create();
    addChild(stars, 1, kStarsTag);
    if (!backgroundSprite_) return;
    const engine::Size c = backgroundSprite_->contentSize();
    const engine::Size s(c.width * backgroundSprite_->scaleX(), c.height * backgroundSprite_->scaleY());
    const int won = std::min<int>(log.stars, 3);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = engine::Sprite::createWithFrameName(i < won ? kStar : kStarPlace);
        if (!star) continue;
        star->setPosition(
            engine::Vec2(0.722f * s.width + 0.029f * s.width * static_cast<float>(i), 0.553f * s.height));
        stars->addChild(star);
    }
}

engine::Sprite* UILogItemLayer::sprite(const std::string& m) const {
    if (m == "backgroundSprite") return backgroundSprite_.get();
    if (m == "outcomeLabelSprite") return outcomeLabelSprite_.get();
    if (m == "clanLogoSprite") return clanLogoSprite_.get();
    return nullptr;
}

engine::TextLabel* UILogItemLayer::label(const std::string& m) const {
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"opponentNameLabel", &opponentNameLabel_},
        {"opponentClanName", &opponentClanName_},
        {"timeLabel", &timeLabel_},
        {"percentageLabel", &percentageLabel_},
        {"shareButtonLabel", &shareButtonLabel_},
        {"replayButtonLabel", &replayButtonLabel_},
        {"revengeButtonLabel", &revengeButtonLabel_}};
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    return nullptr;
}

engine::BitmapLabel* UILogItemLayer::bitmap(const std::string& m) const {
    if (m == "pointLootedLabelBm") return pointLootedLabelBm_.get();
    if (m == "opponentPointLabelBm") return opponentPointLabelBm_.get();
    if (m == "waterLootedLabelBm") return waterLootedLabelBm_.get();
    if (m == "sunLootedLabelBm") return sunLootedLabelBm_.get();
    return nullptr;
}

// The window test opens the bare row; the mail box fills it.
REGISTER_WINDOW(UILogItemLayer, "LogItemLayer", [] { return readWindow(UILogItemLayer::kLayout); })

}  // namespace Game
