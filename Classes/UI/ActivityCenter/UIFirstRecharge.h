// The activity centre's two offer pages, one family of layouts: the first-purchase reward (its
// button leads to the shop's gem packs before the first purchase and claims the reward after
// it) and the fifth hero sold in two store packages. Their purchase and claim actions close the
// centre they were given.
#pragma once

#include <cstdint>

#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
}

namespace Game {

class UIActivityCenter;

// What the two pages share: the touch handling and the centre they close.
class OfferPage : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static constexpr int kTouchPriority = -133;
    static constexpr int kButtonPriority = -134;
    // Both pages' loaders go by this name.
    static constexpr const char* kLoaderName = "UIFirstRechage";

    void setCentre(UIActivityCenter* centre) { centre_ = centre; }
    UIActivityCenter* centre() const { return centre_; }

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return true; }
    void onEnter() override;

protected:
    virtual void lowerButtons() = 0;
    // Closes the centre (nothing without one).
    void closeCentre();

private:
    UIActivityCenter* centre_ = nullptr;  // the ancestor that holds the page
};

class UIFirstRecharge : public OfferPage,
                        public engine::layout::BoundByTable<UIFirstRecharge>,
                        public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = OfferPage::kLoaderName;
    static constexpr const char* kLayout = "UIFirstRechage";
    // The fixed caption under the VIP trial.
    static constexpr const char* kTrialCaption = "七天体验";
    static constexpr float kLabelSize = 18;

    ENGINE_CREATE_FUNC(UIFirstRecharge)
    static const engine::layout::Bindings<UIFirstRecharge>& bindings();
    // The page with its rewards, touch on; the two numbers are not used.
    static UIFirstRecharge* InitFirstRechargeLayer(float, float);

    void addReward();
    void payMoney(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    engine::ui::Button* payButton() const { return payButton_.get(); }
    engine::Sprite* caption() const { return caption_; }
    engine::Sprite* box(int i) const;  // 1..4

private:
    friend class engine::layout::Bindings<UIFirstRecharge>;
    void lowerButtons() override;
    engine::RefPtr<engine::Node> background_, alfBackground_;
    engine::RefPtr<engine::Sprite> ruven_, box1_, box2_, box3_, box4_, string1_, string2_, string3_, string4_;
    engine::RefPtr<engine::ui::Button> payButton_;
    engine::Sprite* caption_ = nullptr;
};

class UIHeroComeBack : public OfferPage, public engine::layout::BoundByTable<UIHeroComeBack> {
public:
    static constexpr const char* kClassName = OfferPage::kLoaderName;
    static constexpr const char* kLayout = "UIFirstRechage_1";
    // The android_pay rows of the two packages.
    static constexpr uint32_t kHeroAndExpPackage = 13;
    static constexpr uint32_t kHeroAndThronePackage = 15;
    static constexpr int kMostThronesWithoutAsking = 2;

    ENGINE_CREATE_FUNC(UIHeroComeBack)
    static const engine::layout::Bindings<UIHeroComeBack>& bindings();
    static UIHeroComeBack* InitHeroComeBackLayer(float, float);
    void addReward() {}  // the layout shows the offer

    void BuyAltarAndHero(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void BuyExpAndHero(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirmToBuyHeroAndEXP(engine::Node* pressed, void* data);

    engine::ui::Button* heroButton() const { return payHeroButton_.get(); }
    engine::ui::Button* expButton() const { return payExpButton_.get(); }

private:
    friend class engine::layout::Bindings<UIHeroComeBack>;
    void lowerButtons() override;
    // Starts the store purchase of the pay row; false without the row (nothing happens then).
    bool buy(uint32_t package);
    engine::RefPtr<engine::Node> background_;
    engine::RefPtr<engine::Sprite> ruven_, string1_, string2_, string3_;
    engine::RefPtr<engine::ui::Button> payHeroButton_, payExpButton_;
};

}  // namespace Game
