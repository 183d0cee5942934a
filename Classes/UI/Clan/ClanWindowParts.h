// What the two clan windows (of a member, of a player without a clan) do alike: the badge
// browser, the tables in the list area, the text inputs, the steppers, a clan's detail panel and
// the touch point a bubble opens at.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"

namespace Game {

namespace clanwindow {

constexpr int kBadgeCount = 40, kBadgeColumns = 8;
constexpr int kMinTrophies = 0, kMaxTrophies = 1000, kTrophyStep = 100;
constexpr int kInputTouchPriority = -140;
constexpr int kDescriptionBytes = 64, kNameBytes = 32;
constexpr float kInputFontSize = 30;
constexpr float kPhoneRowHeight = 85, kRowHeight = 56;
constexpr size_t kPromptBuffer = 64;  // the confirmation and the formatted prompts

// The badge browser on `layer`: 40 buttons in 5 rows of 8, badge 8r + c + 1 in row r (from the
// top) and column c, tagged with their badge, each on its badge's frame.
std::vector<engine::RefPtr<engine::ui::Button>> buildBadgeBrowser(engine::Node* layer, int touchPriority,
                                                                  engine::RefCounted* target,
                                                                  engine::ui::ControlCallback onSelect);

// A table filled from the top in `area`, at its origin, of `size`; null without an area.
engine::ui::TableView* addTable(engine::Node* area, engine::Size size,
                                engine::ui::TableViewDataSource* source,
                                engine::ui::TableViewDelegate* delegate, int touchPriority);
// A row of the list area: its width by 85 on a phone, 56 otherwise.
engine::Size rowSize(const engine::Node* area);

// The one-line input on `sprite` (0.95 of its width, its full height, placeholder of `key`), its
// left edge at 0.025 of the width; `limit` bytes when positive. Null without a sprite.
Base::CursorTextField* addLineField(engine::Sprite* sprite, const char* key, int limit);
// The description area on `sprite` (0.93 of its size), 64 bytes, from its top left corner.
Base::CursorTextArea* addDescriptionArea(engine::Sprite* sprite);
// Shows or hides an input, its touches with it; a null input is skipped.
void showInput(Base::CursorTextField* field, bool visible);
void showInput(Base::CursorTextArea* area, bool visible);
// The inputs' touches go before the window's controls.
void raiseInput(engine::ui::TargetedTouchHandler* input);
// Scales a window's background to the screen's height: the scale, or 0 (nothing done) for a
// missing or flat background.
float fitToScreenHeight(engine::Node* background);

// A caption of `text` in the windows' font, outlined black, centred on `node` at z; null without
// a node.
engine::TextLabel* addCaption(engine::Node* node, const std::string& text, float size, int z);

// The steppers: the join type wraps within 1 to 3, the trophy requirement stays within 0 to 1000.
int stepJoinType(int type, int step);
int stepTrophies(int trophies, int step);

// The labels of a clan's detail panel (any may be null).
struct DetailPanel {
    engine::Sprite* logo = nullptr;
    engine::TextLabel *name = nullptr, *point = nullptr, *member = nullptr, *type = nullptr,
                      *requirement = nullptr, *description = nullptr;
};
// Shows `clan` (texts read within their fields), the values outlined; clearing empties them.
void showDetail(const DetailPanel& panel, const protocol::clan_summary_record_entry& clan);
void clearDetail(const DetailPanel& panel);

// Where a bubble opens for a touch at `world`: in the space of `layer`, lowered by 0.05 of the
// background's scaled height.
engine::Vec2 bubblePoint(const engine::Node* layer, const engine::Node* background, float scaleY,
                         engine::Vec2 world);

// The summary part of a clan record.
protocol::clan_summary_record_entry summaryOf(const protocol::clan_record_entry& clan);

}  // namespace clanwindow

}  // namespace Game
