#include "UI/Resource/UserResourceLayer.h"

#include <string>

#include "Base/TextConvert.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace Game {

namespace {

constexpr float kRowHeight = 56;
constexpr float kBarWidth = 220;
constexpr float kWidth = 300;

engine::Sprite* frameOrEmpty(const char* name) {
    engine::Sprite* s = engine::Sprite::createWithFrameName(name);
    return s ? s : engine::Sprite::create();
}

}  // namespace

bool UserResourceLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Size window = contentSize();
    const char* icons[] = {"icon_gold.png", "icon_elixir.png", "icon_gem.png"};
    for (int i = 0; i < 3; ++i) {
        Row& r = rows_[i];
        r.node = engine::Node::create();
        r.node->setContentSize(engine::Size(kWidth, kRowHeight));
        r.node->setAnchorPoint(engine::Vec2(1, 1));
        r.node->setPosition(engine::Vec2(window.width - 10, window.height - 10 - i * kRowHeight));
        addChild(r.node, 0);
        engine::Sprite* back = frameOrEmpty("process_mini_2.png");
        back->setAnchorPoint(engine::Vec2(1, 0.5f));
        back->setPosition(engine::Vec2(kWidth - 30, kRowHeight / 2));
        back->setScaleX(back->contentSize().width > 0 ? kBarWidth / back->contentSize().width : 1);
        r.node->addChild(back, 0);
        if (i < 2) {
            r.fill = frameOrEmpty(i == 0 ? "process_gold.png" : "process_elixir.png");
            r.fill->setAnchorPoint(engine::Vec2(0, 0.5f));
            r.fill->setPosition(engine::Vec2(0, back->contentSize().height / 2));
            back->addChild(r.fill, 1);
            r.capacityLabel = engine::BitmapLabel::create("0", "Numbers.fnt");
            if (r.capacityLabel) {
                r.capacityLabel->setAnchorPoint(engine::Vec2(1, 0));
                r.capacityLabel->setScale(0.4f);
                r.capacityLabel->setPosition(engine::Vec2(kWidth - 40, kRowHeight - 14));
                r.node->addChild(r.capacityLabel, 2);
            }
        }
        engine::Sprite* icon = frameOrEmpty(icons[i]);
        icon->setPosition(engine::Vec2(kWidth - 18, kRowHeight / 2));
        r.node->addChild(icon, 2);
        r.amount = engine::BitmapLabel::create("0", "Numbers.fnt");
        if (r.amount) {
            r.amount->setAnchorPoint(engine::Vec2(1, 0.5f));
            r.amount->setScale(0.7f);
            r.amount->setPosition(engine::Vec2(kWidth - 44, kRowHeight / 2));
            r.node->addChild(r.amount, 2);
        }
        redraw(r);
    }
    return true;
}

void UserResourceLayer::redraw(Row& row) {
    if (row.amount) row.amount->setString(convertDigital(row.value));
    if (row.capacityLabel) row.capacityLabel->setString(convertDigital(row.capacity));
    if (!row.fill) return;
    // A capacity of 0 shows a full bar.
    float share = row.capacity > 0 ? static_cast<float>(row.value) / static_cast<float>(row.capacity) : 1.0f;
    if (share < 0) share = 0;
    if (share > 1) share = 1;
    float w = row.fill->contentSize().width;
    engine::Node* back = row.fill->parent();
    float backWidth = back ? back->contentSize().width : 0;
    row.fill->setScaleX(w > 0 ? backWidth * share / w : 0);
}

void UserResourceLayer::updateGold(int gold, int previous) {
    if (gold < 0 || previous < 0) return;
    rows_[0].value = rows_[0].capacity > 0 && gold > rows_[0].capacity ? rows_[0].capacity : gold;
    redraw(rows_[0]);
}

void UserResourceLayer::updateElixir(int elixir, int previous) {
    if (elixir < 0 || previous < 0) return;
    rows_[1].value = rows_[1].capacity > 0 && elixir > rows_[1].capacity ? rows_[1].capacity : elixir;
    redraw(rows_[1]);
}

void UserResourceLayer::updateGoldCapacity(int capacity) {
    rows_[0].capacity = capacity;
    redraw(rows_[0]);
}

void UserResourceLayer::updateElixirCapacity(int capacity) {
    rows_[1].capacity = capacity;
    redraw(rows_[1]);
}

void UserResourceLayer::updateGem(int gems) {
    rows_[2].value = gems;
    redraw(rows_[2]);
}

void UserResourceLayer::closeGemUI() {
    if (rows_[2].node) rows_[2].node->setVisible(false);
}

float UserResourceLayer::goldFill() const {
    const Row& r = rows_[0];
    return r.capacity > 0 ? static_cast<float>(r.value) / static_cast<float>(r.capacity) : 1.0f;
}

float UserResourceLayer::elixirFill() const {
    const Row& r = rows_[1];
    return r.capacity > 0 ? static_cast<float>(r.value) / static_cast<float>(r.capacity) : 1.0f;
}

}  // namespace Game
