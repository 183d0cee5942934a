// The seven login days as a column of cells, shared by the activity centre's page and its
// stand-alone twin: each cell shows the day's rewards and a claim button, a claimed label or a
// grey button for a day still ahead. The two differ only in the look given here.
#pragma once

#include <functional>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "engine/ui/control.h"

namespace Game {

class Village;

struct LoginRewardStyle {
    float listWidth;     // the container's width
    bool nineSliceCell;  // the cell a nine-slice of the frame, else a plain sprite
    const char* cellFrame;
    float cellX;  // the cell's centre x past w / 2
    float captionSize;
    float captionX;    // of the cell's width
    float frameStart;  // the first reward frame's x, of the frame's width
    float frameGap;    // the gap between frames, of the frame's width
    int firstRow;      // the row the view starts at without a claimable day
};

// The centre's page and the twin's window.
extern const LoginRewardStyle kActivityLoginDays;
extern const LoginRewardStyle kGiftCodeLoginDays;

class LoginRewardList {
public:
    static constexpr float kListHeight = 1251;
    static constexpr float kCellWidth = 626, kCellHeight = 166, kCellStep = 1.0723f;
    static constexpr int kDays = 7;
    static constexpr int kGiftTagBase = 100;
    static constexpr int kButtonPriority = -134;
    static constexpr const char* kClaimedName = "HAVE_RECEIVED";

    using ClaimAction = std::function<void(engine::RefCounted* sender, engine::ui::ControlEvent event)>;

    // Fills the container with the seven cells of the home village; `target` names the claim
    // buttons' action. Returns the row the view starts at (the first claimable day's, counted
    // from the bottom; the style's first row without one).
    static int build(engine::Node* container, const LoginRewardStyle& style, Village& home,
                     engine::RefCounted* target, const ClaimAction& claim);
    // The claimed day's cell turned once: its claim button hidden and off, the claimed label
    // added. False when the day is not claimed, has no cell or no claim button, or turned already.
    static bool markClaimed(engine::Node* container, Village& home, uint32_t day);
    // The claim's request and the particle on its button.
    static void claim(engine::RefCounted* sender, const char* source);

    static engine::Node* cell(engine::Node* container, int day);
    static engine::ui::Button* claimButton(engine::Node* container, int day);
};

}  // namespace Game
