// The Java side delivers store-channel tokens through the native entries, which reach the
// network manager through the platform hooks.
#include "AppDelegate/PlatformHooks.h"
#include "NetManager/NetManager.h"

namespace Game {

// The hooks keep the plain address of nm and nothing here clears them, so the manager must outlive
// the last hook call. Running this again replaces all six functions, and the newest manager then
// gets the calls.
void installNetManagerHooks(NetManager& nm) {
    PlatformHooks& h = platformHooks();
    NetManager* m = &nm;
    // The pointer from c_str() is good only while the caller's string lives, so it must not be
    // kept after the call.
    h.android_orlak_login = [m](uint32_t uid, const std::string& token, bool relogin) {
        m->android_orlak_login(uid, token.c_str(), relogin);
    };
    h.android_quorbel_login = [m](uint32_t uid, const std::string& token, bool relogin) {
        m->android_quorbel_login(uid, token.c_str(), relogin);
    };
    h.android_pellorin_login = [m](uint32_t uid, const std::string& token, bool relogin) {
        m->android_pellorin_login(uid, token.c_str(), relogin);
    };
    h.android_tebbin_login = [m](const std::string& token, bool relogin) {
        m->android_tebbin_login(token.c_str(), relogin);
    };
    h.android_trevix_login = [m](const std::string& token, bool relogin) {
        m->android_trevix_login(token.c_str(), relogin);
    };
    // A negative channel wraps in the cast: -1 arrives as 4294967295.
    h.setUserId = [m](int channel, uint32_t uid) { m->setUserId(static_cast<unsigned>(channel), uid); };
}

}  // namespace Game
