// The Java classes the native side calls and is called from, written once for the bridge, the
// stand-in of the Java side and the game.
#pragma once

namespace platform::java::classes {

inline constexpr const char* kGame = "com/hanvelot/game/HanvelotGame";
inline constexpr const char* kOrlak = "com/hanvelot/orlak/HanvelotGame";
inline constexpr const char* kQuorbel = "com/hanvelot/quorbel/HanvelotGame";
inline constexpr const char* kTebbin = "com/hanvelot/tebbin/HanvelotGame";
inline constexpr const char* kPel = "com/hanvelot/pel/HanvelotGame";
inline constexpr const char* kSarvex = "com/hanvelot/sarvex/HanvelotGame";
inline constexpr const char* kSdkmova = "com/hanvelot/sdkmova/HanvelotGame";
inline constexpr const char* kVideoActivity = "com/hanvelot/game/VideoActivity";
inline constexpr const char* kCGActivity = "com/hanvelot/game/CGActivity";
inline constexpr const char* kRenderer = "com/hanvelot/engine/EngineRenderer";
// The engine's sample application class (holds openURL).
inline constexpr const char* kEngineActivity = "com/hanvelot/engine/EngineActivity";

// The store channel this build is made for.
inline constexpr const char* kChannel = kQuorbel;

// sendToken(long uid, String token), the same on every channel class.
inline constexpr const char* kSendTokenSignature = "(JLjava/lang/String;)V";

}  // namespace platform::java::classes
