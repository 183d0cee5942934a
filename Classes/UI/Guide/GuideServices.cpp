/*
 * Holds the one shared hook table, created on first use.
 */
#include "UI/Guide/GuideServices.h"

namespace Game {

GuideServices& guideServices() {
    static GuideServices services;
    return services;
}

}  // namespace Game
