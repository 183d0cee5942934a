// The cloud transition every mode switch happens behind: a full-screen layer holding the closing
// or the opening clouds (child tag 3), each read from its layout with its first timeline running.
// While closed it swallows every touch; over the closed clouds the opponent search plays its
// timeline with the running character.
#pragma once

#include "engine/animation.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class UICloudOpenLayer : public engine::Layer,
                         public engine::layout::BoundByTable<UICloudOpenLayer>,
                         public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UICloudOpenLayer";
    static constexpr const char* kLayout = "cloud-open.ccbi";
    static constexpr const char* kOpen = "Open";

    ENGINE_CREATE_FUNC(UICloudOpenLayer)
    // The layout's root with "Open" running; null (logged) when the file yields no cloud layer.
    static engine::Node* initUICloudOpenLayer();

    static const engine::layout::Bindings<UICloudOpenLayer>& bindings();
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}
};

class UICloudCloseLayer : public engine::Layer,
                          public engine::layout::BoundByTable<UICloudCloseLayer>,
                          public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UICloudCloseLayer";
    static constexpr const char* kLayout = "cloud-close.ccbi";
    static constexpr const char* kClose = "Close";
    static constexpr const char* kSearch = "Search";

    ENGINE_CREATE_FUNC(UICloudCloseLayer)
    // The layout's root with "Close" running; null (logged) when the file yields no cloud layer.
    static engine::Node* initUICloudCloseLayer();

    // The sprite the running character is attached to (null when the layout lacks it).
    engine::Sprite* animationSprite() const { return animationSprite_.get(); }

    static const engine::layout::Bindings<UICloudCloseLayer>& bindings();
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}

private:
    engine::RefPtr<engine::Sprite> animationSprite_;
};

// The layout reader's loader of cloud layer W: its create-node is W's create().
template <class W>
class CloudLayerLoader : public engine::layout::LayerLoader {
public:
    static CloudLayerLoader* loader() { return engine::manage(new CloudLayerLoader()); }
    engine::Node* createNode(engine::Node*, engine::layout::LayoutReader&) override { return W::create(); }
};
using UICloudOpenLayerLoader = CloudLayerLoader<UICloudOpenLayer>;
using UICloudCloseLayerLoader = CloudLayerLoader<UICloudCloseLayer>;

class UITransitionLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    ENGINE_CREATE_FUNC(UITransitionLayer)
    ~UITransitionLayer() override;
    bool init() override;

    static constexpr int kCloudTag = 3;
    static constexpr int kOldCloudTag = 2;  // cleared with the clouds on every switch
    static constexpr int kTouchPriority = -65535;
    static constexpr const char* kCharacterAnimation = "character_animation";
    static constexpr const char* kCharacterFrame = "animation_tamir_korvel%d.png";
    static constexpr int kCharacterFrames = 10;
    static constexpr float kCharacterFrameDelay = 0.12f;

    void closeCloud();
    void openCloud();
    // Only over the closed clouds: their "Search" timeline and the running character.
    void playSearchAnimation();

    // Builds the running character's animation (once per layer) and puts it in the cache.
    void setCharacterAnimation();
    // The running character on `sprite` at its origin, animated forever.
    void playCharacterAnimation(engine::Sprite* sprite);

    bool isClosed() const { return blocking_; }
    bool isSearching() const { return searching_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchMoved(engine::ui::Touch*, engine::ui::TouchEvent*) override {}
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

private:
    void replaceCloud(engine::Node* cloud);

    bool blocking_ = false;
    bool searching_ = false;
    engine::RefPtr<engine::Animation> character_;
};

}  // namespace Game
