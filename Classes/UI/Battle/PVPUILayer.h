// The HUD of a live battle, built in code: the player's resource bar, the defender's panel, the
// troop board, the Next button with the search cost, the end-battle button with its confirm box,
// the stage and count-down labels, the count-down animation, the stars flying into the star
// frame and the destruction percentage. At the end it adds the result screen, or takes the
// player home when nothing was deployed.
#pragma once

#include <cstdint>

#include "UI/UIBaseLayer.h"
#include "engine/ui/touch_layer.h"

class ExpandControlButton;

namespace engine {
class Sprite;
class TextLabel;
namespace ui {
class Button;
}
}  // namespace engine

namespace Game {

class OpponentResourceLayer;
class TroopBoardLayer;
class UserResourceLayer;

class PVPUILayer : public UIBaseLayer {
public:
    static constexpr int kTroopBoardTag = 100001;
    static constexpr int kStarFrameTag = 100002;
    static constexpr int kEndBattleTag = 100010;
    static constexpr int kResultTag = 100100;
    static constexpr int kResultZ = 10;
    static constexpr int kNextPriority = -138;
    static constexpr int kEndPlaceholderPriority = -139;
    static constexpr int kEndPriority = -134;
    static constexpr float kStarSeconds = 0.8f;
    static constexpr int kCountDownAnimationAt = 3;
    // The confirm box's fixed text.
    static constexpr const char* kSurrenderText = "您确定要立即结束战斗吗?";

    ENGINE_CREATE_FUNC(PVPUILayer)
    bool init() override;
    int getMode() const override { return 1; }

    void visitInit() override;
    void updateGoldCapacity(int capacity) override;
    void updateUserGold(int gold, int previous) override;
    void updateElixirCapacity(int capacity) override;
    void updateUserElixir(int elixir, int previous) override;
    void updateBattleStar(int star) override;
    void updateBattleProcess(int percent) override { setGoalPercentage(percent); }
    virtual bool getIsBeginBattle() const { return isBeginBattle_; }
    virtual void setIsBeginBattle(bool v) { isBeginBattle_ = v; }

    // What the HUD root passes on in a battle.
    virtual void onBattleWaitingCountdown(int seconds);
    virtual void onBattleCountdown(int seconds);
    virtual void setGoalPercentage(int percent);
    virtual void updateUnitCountInTroopBoard(int type, int level, int count);
    virtual void updateHeroCountInTroopBoard(int heroType);
    virtual void updateClanCountInTroopBoard();
    virtual void updateBattleBegin();
    virtual void updateBattleEnd();

    // Every deployment in a live battle.
    void setSurrenderText();
    // A troop was dropped: the board's guide tip goes.
    void removeTroopTipsLabel();

    // Button callbacks.
    void onNext();
    void surrenderMessage();
    void onEndorSurrender(engine::Node* pressed);

    // ---- what tests look at ----
    UserResourceLayer* resourceBar() const { return resources_; }
    OpponentResourceLayer* opponentPanel() const { return opponent_; }
    TroopBoardLayer* troopBoard() const { return troopBoard_; }
    engine::ui::Button* nextButton() const { return nextButton_; }
    engine::TextLabel* nextLabel() const { return nextLabel_; }
    engine::ui::Button* endPlaceholder() const { return endPlaceholder_; }
    ExpandControlButton* endButton() const { return endButton_; }
    engine::TextLabel* endLabel() const { return endLabel_; }
    engine::TextLabel* stageLabel() const { return stageLabel_; }
    engine::TextLabel* countDownLabel() const { return countDownLabel_; }
    engine::Sprite* starFrame() const { return starFrame_; }
    engine::TextLabel* percentageLabel() const { return percentageLabel_; }
    uint32_t shownPercentage() const { return shownPercentage_; }
    bool began() const { return began_; }

private:
    void addButtons();
    void clearButtons();
    void addTroopBoard();
    void addOppResourceUI();
    void clearOppResourceUI();
    void removeStarandProgress();
    void stepPercentage(float dt);
    void setEndText(const char* key);

    UserResourceLayer* resources_ = nullptr;
    OpponentResourceLayer* opponent_ = nullptr;
    TroopBoardLayer* troopBoard_ = nullptr;
    bool isBeginBattle_ = false;
    engine::TextLabel* stageLabel_ = nullptr;
    engine::TextLabel* countDownLabel_ = nullptr;
    engine::TextLabel* endLabel_ = nullptr;
    engine::ui::Button* nextButton_ = nullptr;
    engine::TextLabel* nextLabel_ = nullptr;
    engine::ui::Button* endPlaceholder_ = nullptr;
    ExpandControlButton* endButton_ = nullptr;
    engine::Sprite* starFrame_ = nullptr;
    uint32_t shownPercentage_ = 0, goalPercentage_ = 0;
    engine::TextLabel* percentageLabel_ = nullptr;
    bool began_ = false;
};

}  // namespace Game
