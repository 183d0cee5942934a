#include "Village/Battle/ProjectileLaunch.h"

#include "engine/log.h"

namespace Game {

namespace {

ProjectileLauncher* installedLauncher = nullptr;

}  // namespace

// PENDING: the battle's projectile lists make the shots; until then a shot is logged and lost.
bool ProjectileLauncher::launch(const ProjectileShot& shot) {
    engine::log("projectile %d (%s) on side %d is not made: no projectile lists\n",
                static_cast<int>(shot.type), shot.name.c_str(), shot.side);
    return false;
}

ProjectileLauncher& projectileLauncher() {
    static ProjectileLauncher none;
    return installedLauncher ? *installedLauncher : none;
}
void setProjectileLauncher(ProjectileLauncher* launcher) { installedLauncher = launcher; }

}  // namespace Game
