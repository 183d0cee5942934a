// One test fixture made of the parts a test needs, each set up in its constructor and undone in
// its destructor (the last part first):
//
//   class SettingFile : public testsupport::Fixture<testsupport::TempRoots> {};
//
// The parts: PlatformReset (support/platform_reset.h), GameReset (support/game_state.h),
// LoopbackLogin (support/loopback_login.h), TempRoots (support/temp_roots.h), GlHost
// (support/gl_host.h). A fixture that owns a test host holds GameReset as a member declared after
// the host, so the game is released while the host still stands.
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

template <class... Parts>
class Fixture : public ::testing::Test, public Parts... {};

}  // namespace testsupport
