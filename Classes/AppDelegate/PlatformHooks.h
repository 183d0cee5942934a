// The one place where the platform shell (native entries, Java wrappers, analytics events)
// reaches parts of the game that are built elsewhere: the game manager, the network manager,
// the loading layer, the shop and the home village. Each owner fills its hooks when it starts;
// an empty hook is logged and skipped (and a query answers the neutral value given below).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Game {

struct PlatformHooks {
    // Game::GameManager
    std::function<bool()> getisLogin;  // empty: false
    std::function<void(bool)> setisLogin;
    std::function<void()> relogin;
    std::function<void()> resumeMusic;
    std::function<void(bool)> setisVideoPlayeing;
    // The loading layer on the main scene (child tag 10): clears its pause flag; false when the
    // scene holds no loading layer (empty: false).
    std::function<bool()> resumeLoadingLayer;

    // Game::NetManager channel logins: (uid, token, relogin) or (token, relogin).
    std::function<void(uint32_t, const std::string&, bool)> android_orlak_login;
    std::function<void(uint32_t, const std::string&, bool)> android_quorbel_login;
    std::function<void(const std::string&, bool)> android_tebbin_login;
    std::function<void(uint32_t, const std::string&, bool)> android_pellorin_login;
    std::function<void(const std::string&, bool)> android_trevix_login;
    std::function<void(int, uint32_t)> setUserId;

    // Game::ShopLayer::payResult on the shop layer that Game::ShopStore holds, when one is open.
    std::function<void(int, bool)> payResult;

    // The renderer's native-init entry (surface size in pixels): the application delegate.
    std::function<void(int, int)> rendererInit;

    // A money purchase through the home village (Game::ShopStore::buyForMoney over its Quorbel
    // channel), and the level of its town
    // hall for the analytics events (empty, or no village or town hall: 0).
    std::function<void(unsigned)> buyProductForAndroidQuorbel;
    std::function<int()> homeTownHallLevel;
};

PlatformHooks& platformHooks();

}  // namespace Game
