#include "Asprite/AspriteManager.h"

namespace {
AspriteManager* s_instance = nullptr;
}

AspriteManager* AspriteManager::getInstance() {
    if (!s_instance) s_instance = new AspriteManager();
    return s_instance;
}

void AspriteManager::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool AspriteManager::hasInstance() { return s_instance != nullptr; }
