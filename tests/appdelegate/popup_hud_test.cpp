// A pop-up window over the started game: opened on the home or visit HUD at the bar's place,
// closed by a touch outside its panel or by its close button, it goes back to the bar of the
// mode's own manager with its building selected there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameManager/BuildManager.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "Village/Building/Building.h"
#include "Village/Building/BuildingKinds.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

// Puts a small pop-up window over the running game's HUD, closes it by each route and checks which
// info bar comes back and for which building. The owner node carries the building and holds the
// window as its first child; the tests hang it on the current HUD layer, and closing takes it off
// again and rebuilds that mode's bar. The window's layout is written to disk by the fixture, which
// has to happen before the game starts.
class UIHudProbeLayer : public Game::PopupWindow<UIHudProbeLayer> {
public:
    // Matches the class attribute in the layout text below, which names the type to create for the
    // root layer.
    static constexpr const char* kClassName = "UIHudProbeLayer";
    ENGINE_CREATE_FUNC(UIHudProbeLayer)
    static const engine::layout::Bindings<UIHudProbeLayer>& bindings() {
        // Built once on the first call and then shared. The window adds no bindings of its own, so
        // the layout can use only the names that the pop-up base binds.
        static const auto table = popupBindings();
        return table;
    }
    // The building is set on the owner before the window is opened in it, so it is already there
    // when the layout loads.
    static Game::PopupOwner* initUIHudProbeLayer(Game::Building* building) {
        Game::PopupOwner* owner = Game::PopupOwner::create();
        if (owner) owner->setBuilding(building);
        return openIn(owner, "HudProbeLayer.ccbi");
    }
};

// A panel of the shipped sheet's frame with a close button, in the middle of the screen.
const char* kLayout =
    "<layout version=\"1\"><color-layer class=\"UIHudProbeLayer\" size=\"100%,100%\">"
    "<sprite name=\"backgroundSprite\" frame=\"info_background9.png\" position=\"50%,50%\" "
    "size=\"400,300\" anchor=\"0.5,0.5\"/>"
    "<button name=\"closeButton\" position=\"80%,80%\" on-touch-up-inside=\"onClose\">"
    "<background state=\"normal\" frame=\"info_background9.png\"/></button>"
    "</color-layer></layout>";

class PopupHudTest : public HudTest {
protected:
    // The directory comes first because ofstream does not create one. The stream is a temporary,
    // closed at the end of its statement, so the file is complete before the game starts and
    // searches the path.
    void SetUp() override {
        std::filesystem::path dir = std::filesystem::path(host.writableDir()) / "probe";
        std::filesystem::create_directories(dir / "layouts");
        std::ofstream(dir / "layouts" / "HudProbeLayer.layout") << kLayout;
        host.addSearchPath(dir.string());
        HudTest::SetUp();
    }
    // The window for the town hall on the current HUD, as the bar adds it.
    engine::RefPtr<Game::PopupOwner> openOnHud() {
        // Kept in the fixture so that tests can compare it with the bar's building after the
        // close. The returned reference keeps the owner alive once it is off the tree, so its
        // parent can still be read.
        hall = home()->getBuilding(Game::kBuildingTownHall);
        engine::RefPtr<Game::PopupOwner> owner = UIHudProbeLayer::initUIHudProbeLayer(hall);
        EXPECT_TRUE(owner);
        if (!owner) return owner;
        hud()->getCurUILayer()->addChild(owner.get(), Game::PopupWindowBase::kBarWindowZ,
                                         Game::PopupWindowBase::kBarWindowTag);
        host.step();
        return owner;
    }
    // Gives null for a missing owner, for one without children, or when the first child is of
    // another type.
    static UIHudProbeLayer* windowOf(Game::PopupOwner* owner) {
        return owner && !owner->children().empty() ? dynamic_cast<UIHudProbeLayer*>(owner->children()[0])
                                                   : nullptr;
    }
    Game::Building* hall = nullptr;
};

TEST_F(PopupHudTest, BothClosePathsReopenTheHomeBarOnTheWindowsBuilding) {
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "close button" : "outside");
        // Clears the selection left by the previous round, so the bar's building at the end comes
        // from this close.
        Game::BuildManager::getInstance()->unselectBuilding();
        engine::RefPtr<Game::PopupOwner> owner = openOnHud();
        UIHudProbeLayer* w = windowOf(owner.get());
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->panel(), nullptr);
        Game::BuildingInfoLayer* bar = hud()->getCurUILayer()->getBuildingInfoLayer();
        ASSERT_NE(bar, nullptr);
        // The count before the close makes the later check exact: one more means the bar was
        // rebuilt once, not skipped or built twice.
        const int built = bar->createCount();
        clearSounds();
        // The outside touch lands 4 units in from the visible corner, clear of the centred 400 by
        // 300 panel. Only the button makes the click sound.
        if (button)
            fingers.tapNode(w->closeButton());
        else
            fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(4, 4));
        EXPECT_EQ(owner->parent(), nullptr);
        EXPECT_EQ(bar->getBuilding(), hall);
        EXPECT_EQ(bar->createCount(), built + 1);
        EXPECT_EQ(played(Game::kAudioEffectButtonClick), button);
        host.step();
    }
}

TEST_F(PopupHudTest, InAVisitTheWindowReturnsToTheVisitHudsBar) {
    // The mode changes before the window opens, because the owner is added to whichever HUD layer
    // is current at that moment.
    hud()->changeMode(3);
    engine::RefPtr<Game::PopupOwner> owner = openOnHud();
    UIHudProbeLayer* w = windowOf(owner.get());
    ASSERT_NE(w, nullptr);
    Game::BuildingInfoLayer* visitBar = hud()->getModeInfoBar(3);
    ASSERT_NE(visitBar, nullptr);
    Game::BuildingInfoLayer* homeBar = hud()->getModeUI(0)->getBuildingInfoLayer();
    const int homeBuilt = homeBar->createCount();
    fingers.tapNode(w->closeButton());
    EXPECT_EQ(owner->parent(), nullptr);
    EXPECT_EQ(visitBar->getBuilding(), hall);
    EXPECT_EQ(homeBar->createCount(), homeBuilt) << "the home bar stays as it was";
    hud()->changeMode(0);
}

TEST_F(PopupHudTest, TheWindowSwallowsTheMapsTouchesAtHome) {
    engine::RefPtr<Game::PopupOwner> owner = openOnHud();
    UIHudProbeLayer* w = windowOf(owner.get());
    ASSERT_NE(w, nullptr);
    // Starts with nothing selected, so a touch that leaked through to the map could show up as a
    // selected building.
    Game::BuildManager::getInstance()->unselectBuilding();
    // On the panel, over the map: nothing under the window hears it.
    fingers.tap(engine::test::TouchInjector::worldCentre(w->backgroundSprite()));
    host.step();
    EXPECT_EQ(Game::BuildManager::getInstance()->getSelectedBuilding(), nullptr);
    // A touch on the panel also must not count as one outside it, so the window is still attached.
    EXPECT_EQ(owner->parent(), hud()->getCurUILayer());
}

}  // namespace
}  // namespace apptest
