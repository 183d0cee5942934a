// Resource loading: the pixel format per sheet, the label table's failure dialog, and the frames
// dropped with the manager at relogin.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataManager/Localization.h"
#include "GameManager/GameResourceManager.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "engine/files.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "fixture.h"

namespace {

using apptest::AppTest;
using Game::GameResourceManager;

class ResourceManagerTest : public AppTest {
protected:
    GameResourceManager* rm() { return GameResourceManager::getInstance(); }
    size_t boxes() {
        size_t n = 0;
        for (engine::Node* c : scene()->children()) n += dynamic_cast<Game::MessageBoxLayer*>(c) != nullptr;
        return n;
    }
};

TEST_F(ResourceManagerTest, PixelFormatAfterEachSheet) {
    struct Step {
        const char* sheet;
        engine::PixelFormat format;
    };
    const Step steps[] = {
        {"UI/UI.plist", engine::PixelFormat::RGBA4444},
        {"UI/RGB5A1.plist", engine::PixelFormat::RGBA8888},
        {"UI/BattleUI.plist", engine::PixelFormat::RGBA4444},
        {"UI/RGB5A1.plist", engine::PixelFormat::RGBA8888},
        {"EffectPicture/EffectPicture.plist", engine::PixelFormat::RGBA4444},
        {"UI/NoSuchSheet.plist", engine::PixelFormat::RGBA4444},  // set even when the sheet is missing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sheet);
        rm()->loadImageResources(s.sheet);
        EXPECT_EQ(engine::Texture2D::defaultPixelFormat(), s.format);
    }
    // The format stays set: the next texture made anywhere records it.
    engine::Texture2D* t = engine::textures().addImage("tips_back.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_TRUE(engine::spriteFrames().hasSheet("UI/UI.plist"));
    EXPECT_EQ(logCount("sprite sheet not loaded:UI/NoSuchSheet.plist"), 1u);
}

TEST_F(ResourceManagerTest, NoFrameIsFoundAfterRelease) {
    rm()->loadImageResources("UI/UI.plist");
    ASSERT_NE(engine::spriteFrames().frameByName("button_close.png"), nullptr);
    GameResourceManager::releaseInstance();
    EXPECT_EQ(engine::spriteFrames().frameByName("button_close.png"), nullptr);
    EXPECT_FALSE(engine::spriteFrames().hasSheet("UI/UI.plist"));
    // The next loading sequence reads the sheets again, and a later end of the old instance
    // leaves the new frames alone.
    rm()->loadImageResources("UI/UI.plist");
    EXPECT_NE(engine::spriteFrames().frameByName("button_close.png"), nullptr);
}

TEST_F(ResourceManagerTest, LabelTableFailureWithoutAMainSceneOnlyReports) {
    ASSERT_EQ(scene(), nullptr);
    engine::files().setResourceRoot(host.writableDir());  // no UI/Labels.xml there
    EXPECT_FALSE(rm()->loadTableResources());
    EXPECT_EQ(logCount("label table not loaded; no main scene"), 1u);
    engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    EXPECT_TRUE(rm()->loadTableResources());
}

TEST_F(ResourceManagerTest, LabelTableFailureWithAMainSceneShowsTheRestartDialog) {
    launchToLoading();
    ASSERT_TRUE(rm()->loadTableResources());
    const size_t before = boxes();
    // A root without the label table but with the layouts a message box is read from.
    const std::filesystem::path root = host.writableDir();
    std::filesystem::copy(std::filesystem::path(VILLAGE_RESOURCES_DIR) / "layouts", root / "layouts");
    engine::files().setResourceRoot(root.string());
    EXPECT_FALSE(rm()->loadTableResources());
    EXPECT_EQ(boxes(), before + 1);
    // Without a table the box still has a text, saying what could not be read.
    EXPECT_EQ(logCount("message box: " + Game::uiLabelFindOrUnreadable("HINT_VERSION_NOT_MATCH")), 1u);
}

}  // namespace
