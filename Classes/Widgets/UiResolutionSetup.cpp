// Resolution set-up by screen height.
#include "Widgets/UiResolutionSetup.h"

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/surface.h"

// Compares the frame height against strict bounds, so 640 falls to the branch above 480. A
// 1136x640 frame thus gets a 1136x640 design, 960x640 resources and a scale of 960 / 1136, about
// 0.845.
UiResolutionSetup::UiResolutionSetup() {
    engine::Director& director = engine::Director::instance();
    engine::Surface& surface = director.surface();
    engine::Size frame = surface.frameSize();
    engine::log("origScreenSize:     (%g, %g)", frame.width, frame.height);
    engine::Application* app = engine::Application::instance();
    // With no application object the platform counts as Android, so the check below passes.
    engine::Platform platform = app ? app->targetPlatform() : engine::Platform::Android;
    bool accepted = platform == engine::Platform::Windows || platform == engine::Platform::Android ||
                    platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
    // Returning here leaves the search order, content scale and design resolution as they were.
    if (!ENGINE_CHECK(accepted)) {
        engine::log("Unknown platform!");
        return;
    }
    // A local copy: directories are appended behind the entries already there and count only once
    // the list is set back.
    std::vector<std::string> order = engine::files().searchResolutionsOrder();
    engine::Size design, resource;
    if (frame.height > 768) {
        design = resource = engine::Size(2048, 1536);
        order.push_back("resources-ipadhd");
    } else if (frame.height > 640) {
        design = resource = engine::Size(1024, 768);
        order.push_back("resources-ipad");
        order.push_back("resources-iphonehd");
    } else if (frame.height > 480) {
        // A frame wider than 960 gets the wide design; the resource size is 960x640 either way.
        design = frame.width > 960 ? engine::Size(1136, 640) : engine::Size(960, 640);
        resource = engine::Size(960, 640);
        order.push_back("resources-iphonehd");
    } else {
        design = resource = engine::Size(480, 320);
        order.push_back("resources-iphone");
    }
    engine::files().setSearchResolutionsOrder(order);
    // Comes to 1 except for the wide design, where the two widths differ.
    float scale = resource.width / design.width;
    director.setContentScaleFactor(scale);
    surface.setDesignResolution(design.width, design.height, engine::ResolutionPolicy::ExactFit);
    engine::log("contentScaleFactor: %f", scale);
    engine::log("designSize:         (%g, %g)", design.width, design.height);
}

namespace Game {

WindowSizes windowSizes() {
    engine::Director& director = engine::Director::instance();
    return WindowSizes{director.surface().frameSize(), director.surface().designSize(),
                       director.visibleSize(), director.visibleOrigin()};
}

bool isPhoneScreen() {
    // One short side is enough: 1136x640 is a phone by its height, 1024x768 is not.
    const engine::Size f = engine::Director::instance().surface().frameSize();
    return f.width < 1024 || f.height < 768;
}

}  // namespace Game

unsigned availableMemory() { return 0; }

void printFontList() {}
