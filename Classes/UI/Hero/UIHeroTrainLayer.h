// Ability training: training books spent on the hero's five trained bonuses as pending steps
// under their limits, drawn as a radar diagram; confirm sends one strengthen request per book
// spent, reset gives the books back, and a book can be bought for gems.
#pragma once

#include <array>
#include <vector>

#include "UI/Guide/IGameUIObject.h"
#include "UI/Hero/HeroPanel.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"

namespace Game {

// A forward declaration is enough because this header handles card rows through pointers alone;
// code that reads their fields needs the full type.
struct CardEntry;

// The five train handlers funnel into train() and the five info handlers into showBubble(), with
// the ability as argument. A change to how a step is spent therefore belongs in train(), not in a
// handler.
class UIHeroTrainLayer : public PopupWindow<UIHeroTrainLayer>, public IGameUIObject {
public:
    static constexpr const char* kClassName = "UIHeroTrainLayer";
    static constexpr const char* kLayoutFile = "HeroTrainLayer1";
    static constexpr const char* kCompleteTimeline = "trainComplete";
    static constexpr int kGuideAbility = 29;
    static constexpr int kGuideTrain = 30;
    static constexpr uint32_t kBookCard = 1;
    static constexpr int kDiagramTag = 2015;
    static constexpr int kBubbleTag = 2014;
    static constexpr float kFullRadius = 110;
    static constexpr int kButtonPriority = -130;

    // The abilities in the order of their values: damage, hit points, against heroes, against
    // resources, against defences.
    enum Ability { Damage, HitPoints, VsHeroes, VsResources, VsDefences, kAbilities };

    ENGINE_CREATE_FUNC(UIHeroTrainLayer)
    ~UIHeroTrainLayer() override;
    bool init() override;
    static const engine::layout::Bindings<UIHeroTrainLayer>& bindings();
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;

    // The result is the panel node and not the window, so a caller that wants the window has to
    // reach it through that node.
    static UIHeroPanelNode* initUIHeroTrainLayer(Building* throne, Hero* hero);

    // The window keeps no building pointer of its own; the answer is asked from the owner each
    // time, so it follows a change made there.
    virtual Building* getBuilding() const { return ownerBuilding(); }
    virtual void setBuilding(Building* throne);
    virtual Hero* getHero() const { return hero_; }
    // Stores the bare pointer without taking a reference or redrawing; a window already on screen
    // keeps its old figures until its content is set again.
    virtual void setHero(Hero* hero) { hero_ = hero; }
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;

    void setContent();
    void drawDiagram();
    void calculateDirections();
    void playLabelAnimation(const std::array<int, kAbilities>& increments);
    // Returns the stored price as it stands, which is 0 until some code sets it.
    int getGemCost() const { return bookPrice_; }

    // The sender is dropped here because the ability alone decides what is trained, while the info
    // handlers below pass theirs on to showBubble().
    void onDPSTrain(engine::RefCounted* sender) { train(Damage); }
    void onHPTrain(engine::RefCounted* sender) { train(HitPoints); }
    void onHeroTrain(engine::RefCounted* sender) { train(VsHeroes); }
    void onResourceTrain(engine::RefCounted* sender) { train(VsResources); }
    void onDefensiveTrain(engine::RefCounted* sender) { train(VsDefences); }
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onReset(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBookPurchase(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onDPSInfo(engine::RefCounted* sender, engine::ui::ControlEvent) { showBubble(Damage, sender); }
    void onHPInfo(engine::RefCounted* sender, engine::ui::ControlEvent) { showBubble(HitPoints, sender); }
    void onHeroInfo(engine::RefCounted* sender, engine::ui::ControlEvent) { showBubble(VsHeroes, sender); }
    void onResourceInfo(engine::RefCounted* sender, engine::ui::ControlEvent) {
        showBubble(VsResources, sender);
    }
    void onDefensiveInfo(engine::RefCounted* sender, engine::ui::ControlEvent) {
        showBubble(VsDefences, sender);
    }
    void onInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBack(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // Being static, it has no window of its own to work on and must get it from target.
    static void purchase(engine::RefCounted* target, engine::RefCounted* button, void* data);

    // The mode is ignored, so the window claims touches in every mode.
    bool claimsTouchInMode(int) const override { return true; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    bool has(Ability a) const { return radii_[diagramIndex(a)] >= 0; }
    // Indexed straight by the ability's enum value, as limit() and pending() are; a must be below
    // kAbilities, since no range check is made.
    int value(Ability a) const { return value_[a]; }
    int limit(Ability a) const { return limit_[a]; }
    int pending(Ability a) const { return pending_[a]; }
    int books() const { return books_; }
    int committedBooks() const { return committedBooks_; }
    int abilityCount() const { return abilityCount_; }
    // A negative radius marks an ability that has() reports as absent, so test has() before using
    // the number as a length. radii_ must be filled first, because an empty vector has no element
    // to read.
    float radius(Ability a) const { return radii_[diagramIndex(a)]; }
    bool bubbleShown() const { return bubbleShown_; }
    // Translates an ability into its position in radii_. The diagram has its own order, so
    // indexing radii_ directly with an enum value can read another ability's radius.
    static int diagramIndex(Ability a);
    // The corners of the diagram drawn now (empty: none drawn).
    std::vector<engine::Vec2> diagramPoints() const;

    engine::ui::MenuItem* menuItem(Ability a) const;
    engine::ui::Button* infoButton(Ability a) const;
    engine::TextLabel* valueLabel(Ability a) const;
    engine::TextLabel* pendingLabel(Ability a) const;
    engine::ui::Button* button(const char* member) const;
    engine::TextLabel* bookNumLabel() const { return bookNumLabel_.get(); }
    engine::TextLabel* priceLabel() const { return priceLabel_; }
    engine::Node* trainBackground() const { return trainBackground_.get(); }
    engine::Node* pentagonSprite() const { return pentagonSprite_.get(); }
    engine::Node* animationNode() const { return animationNode_.get(); }
    engine::TextLabel* text(const char* member) const;

protected:
    void lowerControls() override;

private:
    // Opens the private fields below to the binding class, which takes them as member pointers.
    friend class engine::layout::Bindings<UIHeroTrainLayer>;
    void train(Ability a);
    void showBubble(Ability a, engine::RefCounted* sender);
    void hideBubble();
    void rebuildRadii();
    const CardEntry* book() const;
    int bookColumn(Ability a) const;

    // Not owned: the hero has to outlive its use here, and the pointer is null until setHero() is
    // called.
    Hero* hero_ = nullptr;

    // These and the following RefPtr fields each hold a reference, so a node stays alive here even
    // if it is taken out of the scene.
    engine::RefPtr<engine::TextLabel> titleLabel_, levelLabel_, expLabel_, instructLabel_, bookNumLabel_;
    engine::RefPtr<engine::ui::Button> backButton_, infoButton_, resetButton_, confirmButton_, gemButton_;
    engine::RefPtr<engine::Node> avatarBackground_, trainBackground_, animationNode_;
    engine::RefPtr<engine::Sprite> avatarSprite_, currentProgress_, pentagonSprite_;
    engine::RefPtr<engine::ui::Menu> abilityMenu_;
    engine::RefPtr<engine::ui::MenuItem> dpsMenuItem_, hpMenuItem_, heroMenuItem_, resourceMenuItem_,
        defensiveMenuItem_;
    engine::RefPtr<engine::ui::Button> dpsInfoButton_, hpInfoButton_, heroInfoButton_, resourceInfoButton_,
        defensiveInfoButton_;
    engine::RefPtr<engine::TextLabel> dpsLabel_, hpLabel_, heroLabel_, resourceLabel_, defensiveLabel_;
    engine::RefPtr<engine::TextLabel> dpsPlusLabel_, hpPlusLabel_, heroPlusLabel_, resourcePlusLabel_,
        defensivePlusLabel_;

    bool bubbleShown_ = false;
    // This array and the three after it have one element per ability and start at zero. They are
    // sized by kAbilities, so a new enum value must go before it to get a place in them.
    std::array<int, kAbilities> value_{};
    std::array<int, kAbilities> limit_{};
    std::array<int, kAbilities> pending_{};
    std::array<int, kAbilities> spent_{};  // books spent on each since the last confirm or reset
    int books_ = 0;
    int committedBooks_ = 0;
    int bookPrice_ = 0;
    // A bare pointer, unlike the labels above: it holds no reference and is valid only while
    // something else keeps the label alive.
    engine::TextLabel* priceLabel_ = nullptr;
    int abilityCount_ = 0;
    std::vector<engine::Vec2> directions_;
    // Addressed through diagramIndex(), not by the enum value, with a negative number for an
    // ability the hero lacks.
    std::vector<float> radii_;
    bool guideRegistered_ = false;
};

}  // namespace Game
