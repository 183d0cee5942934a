// A headless host over the shipped resources with the tables, the animation sheets and their
// images loaded as the loading sequence leaves them, and a running scene to put views in.
#pragma once

#include <gtest/gtest.h>

#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "DataManager/GameTables.h"
#include "engine/scene.h"
#include "engine/test/host.h"

namespace testsupport {

class ShippedScene : public ::testing::Test {
protected:
    static engine::test::TestHost::Options options(float width = 1136, float height = 640) {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        o.frameWidth = width;
        o.frameHeight = height;
        return o;
    }
    explicit ShippedScene(engine::test::TestHost::Options o = options()) : host(o) {}

    // Tables and sheets; call first in SetUp (after anything that must exist before textures).
    void loadShipped() {
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
        AspriteManager::getInstance()->loadAllAsprite();
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        scene = engine::Scene::create();
        host.runScene(scene);
    }
    void TearDown() override {
        if (scene) scene->removeAllChildren();
        host.drain();
        Game::GameEnginePlayerManager::getInstance()->removeAll();
        AspriteManager::purgeInstance();
        Game::purgeGameTables();
    }

    engine::test::TestHost host;
    engine::Scene* scene = nullptr;
};

}  // namespace testsupport
