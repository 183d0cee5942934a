/*
 * Builds the column of seven login-day cells from the village's login records and the reward
 * tables, and later turns a cell to its claimed look. For each day build makes the cell, fills in
 * the reward frames, then picks a claim button, a claimed label or a grey picture from the day's
 * record and the day reached. A pressed button leads to claim, which sends the request through the
 * home village; the cell changes when markClaimed runs after the record says claimed. No state is
 * kept here: cells and buttons are found again by their tag, day - 1.
 */
#include "UI/ActivityCenter/LoginRewardList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "UI/Hero/HeroPanel.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/fx/particle_system.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

// The values follow the field order of LoginRewardStyle. Rows count from the bottom, so a first
// row of 6 starts at day 1 and a first row of 0 at day 7.
const LoginRewardStyle kActivityLoginDays{636,   true, "giftCode_Background.png", 10, 26, 0.505f, 0.6f,
                                          0.04f, 6};
const LoginRewardStyle kGiftCodeLoginDays{825, false, "quest_item_bg.png", 4, 31, 0.5f, 1.25f, 0.1786f, 0};

namespace {

using engine::Size;
using engine::Vec2;
using L = LoginRewardList;

// The values of RewardType that rewardPicture can draw; another value leaves the frame without a
// picture.
constexpr uint32_t kLotteryTroop = 1, kLotteryCard = 2, kLotteryGold = 3, kLotteryElixir = 4, kLotteryGem = 5;
constexpr const char* kParticle = "particle/rewardClaim.plist";

float visibleHeight() { return engine::Director::instance().visibleSize().height; }

// The anchor is the label's middle, so callers give the point it is centred on.
engine::TextLabel* outlined(const std::string& s, float size,
                            engine::Color3B colour = engine::Color3B::WHITE) {
    engine::TextLabel* label = engine::TextLabel::create(s, "main.ttf", size);
    label->setColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    Base::addStroke(label, engine::Color3B::BLACK);
    return label;
}

// Sits at the same share of the cell as the gift icon and is drawn at 2, above the gift at 0 and
// the claim button at 1.
void addClaimedLabel(engine::Node* cell) {
    const Size s = cell->contentSize();
    engine::TextLabel* done = outlined(uiLabelFind("HAVE_RECEIVED"), 32);
    done->setName(L::kClaimedName);
    done->setPosition(Vec2(s.width * 0.8516f, s.height / 2));
    cell->addChild(done, 2);
}

// The picture of one reward in its frame; null (logged when the row names nothing) for none.
engine::Sprite* rewardPicture(const LotteryEntry& l, Size f) {
    // The offsets below are shares of the visible height: on a view 768 high, 0.0247 is about 19
    // and 0.0144 about 11.
    const float v = visibleHeight();
    engine::Sprite* picture = nullptr;
    switch (l.RewardType) {
        case kLotteryTroop: {
            // The ranges are tested before the casts because the star is narrowed to one byte: a
            // star of 257 would become 1 and look up a different character.
            const bool known =
                l.RewardId > 0 && l.RewardStar > 0 && l.RewardStar <= 0xFF &&
                findCharacter(static_cast<uint32_t>(l.RewardId), static_cast<uint8_t>(l.RewardStar));
            if (!known) {
                engine::log("not exist lottery rewardid:%d, star:%d", l.RewardId, l.RewardStar);
                return nullptr;
            }
            picture = frameSprite(l.Icon);
            const Size p = picture->contentSize();
            picture->setScale(0.65f);
            picture->setPosition(Vec2(p.width / 2 - v * 0.0144f, p.height / 2 + v * 0.0247f));
            // The stars run right from the picture's lower left corner, each step as wide as a
            // scaled star, so they touch without overlapping: stars 40 wide start at 0, 28 and 56.
            // As children they shrink with the picture too.
            for (int k = 0; k < l.RewardStar; ++k) {
                engine::Sprite* star = frameSprite("mail_star.png");
                star->setAnchorPoint(Vec2(0, 0));
                star->setScale(0.7f);
                star->setPosition(Vec2(star->contentSize().width * 0.7f * static_cast<float>(k), 0));
                picture->addChild(star);
            }
            return picture;
        }
        case kLotteryCard: {
            // The id must fit one byte before the cast, or 257 would find card 1.
            const CardEntry* card =
                l.RewardId > 0 && l.RewardId <= 0xFF ? findCard(static_cast<uint8_t>(l.RewardId)) : nullptr;
            if (!card) {
                engine::log("not exist lottery rewardid:%d", l.RewardId);
                return nullptr;
            }
            picture = frameSprite(l.Icon);
            const Size p = picture->contentSize();
            picture->setScale(0.54f);
            // A card with an Exp value is centred across the frame, where addRewards writes that
            // number over it; one without is placed from its own size.
            if (card->Exp == 0) {
                picture->setPosition(Vec2(p.width / 2 - v * 0.0274f, p.height / 2 + v * 0.0144f));
            } else {
                picture->setPosition(Vec2(f.width / 2, p.height / 2 + v * 0.0261f));
            }
            return picture;
        }
        case kLotteryGold:
        case kLotteryElixir:
            picture = frameSprite(l.Icon);
            picture->setScale(0.65f);
            picture->setPosition(Vec2(f.width / 2, picture->contentSize().height / 2 + v * 0.01f));
            return picture;
        // Gems keep their full size and sit higher than gold and elixir, which are drawn at 0.65.
        case kLotteryGem:
            picture = frameSprite(l.Icon);
            picture->setPosition(Vec2(f.width / 2, picture->contentSize().height / 2 + v * 0.055f));
            return picture;
        default:
            return nullptr;
    }
}

void addRewards(engine::Node* cell, const LoginRewardStyle& style, int day,
                const std::vector<uint32_t>& rewards) {
    // Counts the frames placed, not the ids read, so an id missing from the table leaves no hole
    // in the row.
    int j = 0;
    for (uint32_t id : rewards) {
        const LotteryEntry* l = findLottery(id);
        if (!l) {
            engine::log("not exist lottery id:%d of login day:%d", id, day);
            continue;
        }
        engine::Sprite* frame = frameSprite("donate_avatar_bg.png");
        const Size f = frame->contentSize();
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        // With a frame 100 wide, a start of 0.6 and a gap of 0.04, the centres fall at 60, 164 and
        // 268.
        frame->setPosition(
            Vec2(f.width * style.frameStart + static_cast<float>(j) * (f.width + f.width * style.frameGap),
                 f.height * 0.66f));
        cell->addChild(frame, 1);
        ++j;
        if (auto* amount = engine::BitmapLabel::create(std::to_string(l->RewardNumber), "Numbers.fnt")) {
            amount->setAnchorPoint(Vec2(0.5f, 0.5f));
            amount->setScale(0.7f);
            amount->setPosition(Vec2(f.width / 2, f.height * 0.146f));
            frame->addChild(amount, 2);
        }
        if (engine::Sprite* picture = rewardPicture(*l, f)) {
            picture->setAnchorPoint(Vec2(0.5f, 0.5f));
            frame->addChild(picture, 1);
        }
        // The card is looked up a second time because rewardPicture returns only the sprite. The
        // number is drawn at 3, above the picture at 1 and the amount at 2.
        if (l->RewardType == kLotteryCard && l->RewardId > 0 && l->RewardId <= 0xFF) {
            const CardEntry* card = findCard(static_cast<uint8_t>(l->RewardId));
            if (card && card->Exp != 0) {
                engine::TextLabel* exp =
                    outlined(std::to_string(card->Exp), 20, engine::Color3B{255, 230, 128});
                exp->setPosition(Vec2(f.width / 2, f.height * 0.42f));
                frame->addChild(exp, 3);
            }
        }
    }
}

// A nine-slice cell is stretched to the fixed cell size, while a plain sprite keeps its picture's
// size; build therefore measures the finished cell.
engine::Node* makeCell(const LoginRewardStyle& style) {
    const Size size(L::kCellWidth, L::kCellHeight);
    if (style.nineSliceCell) {
        engine::ui::NineSlice* n =
            engine::ui::NineSlice::createWithFrameName(style.cellFrame, engine::Rect(25, 80, 25, 55));
        // Without the frame picture a nine-slice made from the size alone stands in, so the day
        // still has a cell to carry its children.
        if (!n) n = engine::ui::NineSlice::createWithSize(size);
        n->setPreferredSize(size);
        return n;
    }
    return frameSprite(style.cellFrame);
}

}  // namespace

// Call it once per container: cells are added, not replaced, and a second set would carry the same
// tags, which the lookups rely on.
int LoginRewardList::build(engine::Node* container, const LoginRewardStyle& style, Village& home,
                           engine::RefCounted* target, const ClaimAction& claim) {
    int row = style.firstRow;
    bool found = false;
    const float v = visibleHeight();
    const uint32_t reached = home.getLoginRewardDay();
    for (int day = 1; day <= kDays; ++day) {
        const int i = day - 1;
        engine::Node* cell = makeCell(style);
        const Size cs = cell->contentSize();
        // A cell without a height falls back to the fixed one; with 0 all seven would be placed at
        // the same y.
        const float w = cs.width, h = cs.height > 0 ? cs.height : kCellHeight;
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Day 1 is at the top: with h = 166 its centre is 166 * 1.0723 * 6 + 83, about 1151, and
        // day 7's is 83.
        cell->setPosition(Vec2(w / 2 + style.cellX, h * kCellStep * static_cast<float>(6 - i) + h / 2));
        container->addChild(cell, 1, i);

        // The four corner ornaments, mirrored into their corners.
        for (int corner = 0; corner < 4; ++corner) {
            engine::Sprite* o = frameSprite("printing.png");
            const Size s = o->contentSize();
            // Corners 0 and 2 are on the left, 1 and 3 on the right; 2 and 3 are the bottom pair.
            const bool right = corner % 2 == 1, bottom = corner >= 2;
            o->setAnchorPoint(Vec2(0.5f, 0.5f));
            o->setPosition(Vec2(right ? w - s.width / 2 - 9 : s.width / 2 + 9,
                                bottom ? 2 * s.height + 18 - h / 2 : h - s.height / 2 - 9));
            if (right) o->setScaleX(-1);
            if (bottom) o->setScaleY(-1);
            cell->addChild(o);
        }
        engine::Sprite* gift = frameSprite("icon_packs.png");
        gift->setAnchorPoint(Vec2(0.5f, 0.5f));
        gift->setPosition(Vec2(w * 0.8516f, h / 2));
        // Gift tags run from 100 to 106, clear of the claim button's 0 to 6 in the same cell, so
        // claimButton does not meet the gift.
        cell->addChild(gift, 0, kGiftTagBase + i);

        engine::TextLabel* caption =
            outlined(uiLabelFind("CUMULATIVE_DAYS"), style.captionSize, engine::Color3B{255, 230, 128});
        caption->setPosition(Vec2(w * style.captionX, h * 0.87f));
        cell->addChild(caption);
        engine::TextLabel* number = outlined(std::to_string(day), 31, engine::Color3B{249, 160, 21});
        number->setPosition(Vec2(w / 2 + h * 0.1f, h * 0.87f));
        cell->addChild(number);

        protocol::login_reward_entry* record = home.getLoginReward(static_cast<uint32_t>(day));
        // The rewards follow the hall level held in the day's record, so a day without a record
        // has no row to look up.
        const LoginRewardEntry* rewardRow = record ? findLoginReward(record->hallLevel) : nullptr;
        if (!rewardRow) {
            // The day keeps its cell, without rewards.
            engine::log("no login reward row for hall level:%d, day:%d", record ? record->hallLevel : 0, day);
        } else {
            // Days is indexed from 0, and at most ten ids are copied however large the count is.
            const LoginRewardDay& rewards = rewardRow->Days[i];
            addRewards(cell, style, day,
                       std::vector<uint32_t>(rewards.reward,
                                             rewards.reward + std::min<uint32_t>(rewards.count, 10)));
        }

        const Vec2 at(gift->position().x, gift->position().y - v * 0.0066f);
        // With day 3 reached and only day 1 claimed, day 1 gets the label, days 2 and 3 a button,
        // and days 4 to 7 the grey picture.
        if (static_cast<uint32_t>(day) <= reached && record && record->claimed == 0) {
            // Days run upwards, so the first match is the earliest claimable day; day 3 gives row
            // 6 - 2 = 4.
            if (!found) {
                row = 6 - i;
                found = true;
            }
            engine::ui::NineSlice* back =
                engine::ui::NineSlice::createWithFrameName("button_clan_create.png");
            if (!back) back = engine::ui::NineSlice::createWithSize(Size(160, 56));
            back->setPreferredSize(back->originalSize());
            engine::ui::Button* button = engine::ui::Button::create(back);
            // claim reads the day back from this tag, and claimButton finds the button by it, so
            // both must stay day - 1.
            button->setTag(i);
            button->setPreferredSize(back->originalSize());
            button->setAdjustBackgroundImage(false);
            button->addTarget(target, claim, engine::ui::ControlEvent::TouchUpInside);
            button->setAnchorPoint(Vec2(0.5f, 0.5f));
            button->setEnabled(true);
            button->setPosition(at);
            button->setTouchPriority(kButtonPriority);
            const Size bs = button->contentSize();
            engine::TextLabel* title = outlined(uiLabelFind("RECEIVEREWARD"), 32);
            title->setPosition(Vec2(bs.width / 2, bs.height / 2));
            button->addChild(title, 1);
            cell->addChild(button, 1, i);
        } else if (static_cast<uint32_t>(day) <= reached) {
            addClaimedLabel(cell);
        } else {
            // A plain sprite, not a button: it takes no claim action, and claimButton returns null
            // for a day still ahead.
            engine::Sprite* ahead = frameSprite("button_clan_create.png");
            heropanel::grey(ahead, true);
            ahead->setAnchorPoint(Vec2(0.5f, 0.5f));
            ahead->setPosition(at);
            const Size as = ahead->contentSize();
            engine::TextLabel* title = outlined(uiLabelFind("RECEIVEREWARD"), 32);
            title->setPosition(Vec2(as.width / 2, as.height / 2));
            ahead->addChild(title);
            cell->addChild(ahead, 1);
        }
    }
    return row;
}

// Null for a missing container or a day outside 1 to 7, so callers can pass days unchecked.
engine::Node* LoginRewardList::cell(engine::Node* container, int day) {
    return container && day >= 1 && day <= kDays ? container->childByTag(day - 1) : nullptr;
}

// The cell and its button share the number day - 1 under different parents; the cast turns a child
// of another type into null.
engine::ui::Button* LoginRewardList::claimButton(engine::Node* container, int day) {
    engine::Node* c = cell(container, day);
    return c ? dynamic_cast<engine::ui::Button*>(c->childByTag(day - 1)) : nullptr;
}

// The village's record must already say claimed when this is called; otherwise the cell stays as
// it is.
bool LoginRewardList::markClaimed(engine::Node* container, Village& home, uint32_t day) {
    protocol::login_reward_entry* record = home.getLoginReward(day);
    if (!record || record->claimed == 0) return false;
    engine::ui::Button* button = claimButton(container, static_cast<int>(day));
    // An event arrives once per registration; the cell turns once.
    if (!button || !button->isVisible()) return false;
    // The hidden button is also the mark that this cell has turned: the test above reads it on a
    // repeated event, so a second label is not added.
    button->setVisible(false);
    button->setEnabled(false);
    addClaimedLabel(cell(container, static_cast<int>(day)));
    return true;
}

// Leaves the button as it is, because the cell turns in markClaimed and not at the press.
void LoginRewardList::claim(engine::RefCounted* sender, const char* source) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    // The tag counts from 0 and the request from 1: tag 2 asks for day 3. Without a home village
    // nothing is asked, yet the particle still plays.
    if (Village* home = clanHomeVillage()) home->receiveLoginReward(static_cast<uint32_t>(button->tag() + 1));
    if (auto* particle = engine::fx::ParticleSystem::create(kParticle)) {
        const Size s = button->contentSize();
        // The particle removes itself when finished, so repeated presses do not pile up children
        // on the button.
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(Vec2(s.width / 2, s.height / 2));
        button->addChild(particle, 10);
    } else {
        engine::log("%s function:%s line:%d", source, __func__, __LINE__);
    }
}

}  // namespace Game
