// The animation-file manager: one process-wide instance, destroyed by purgeInstance.
#pragma once

class AspriteManager {
public:
    static AspriteManager* getInstance();
    static void purgeInstance();
    static bool hasInstance();
};
