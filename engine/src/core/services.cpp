#include "engine/services.h"

#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/notifications.h"
#include "engine/ref.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void resetServices() {
    Director::resetInstance();
    notifications().reset();
    files().reset();
    Application::resetReloadState();
    for (auto& fn : hooks()) fn();
    FramePool::current().drain();
}

void addServiceReset(std::function<void()> fn) {
    if (fn) hooks().push_back(std::move(fn));
}

}  // namespace engine
