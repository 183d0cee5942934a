/*
 * Receives calls coming from Java and passes them to the game through the hooks in
 * platformHooks(), looked up at the time of each call. The channel logins narrow the uid, read the
 * current login flag and then run their channel's hook, while two channels send no login. For
 * in-process use, install() registers the same bodies behind wrappers that unpack a generic
 * argument list.
 */
#include "AppDelegate/NativeEntries.h"

#include "AppDelegate/PlatformHooks.h"
#include "engine/log.h"
#include "platform/analytics.h"
#include "platform/android_log.h"
#include "platform/java.h"
#include "platform/java_classes.h"

#include <utility>
#include <vector>

namespace Game::NativeEntries {

namespace {

namespace java = platform::java;

// Runs a hook that the owning part of the game has not connected yet as a logged no-op.
template <class F, class... Args>
void call(const char* what, const F& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    } else {
        engine::logTagged(engine::LogLevel::Debug, "main", "%s: not connected", what);
    }
}

// An unconnected hook counts as not logged in, and unlike call() this leaves no log line.
bool isLogin() {
    const auto& hook = platformHooks().getisLogin;
    return hook ? hook() : false;
}

// Keeps the uid modulo 2^32: 4294967301 becomes 5, and -1 becomes 4294967295.
uint32_t low32(int64_t uid) { return static_cast<uint32_t>(static_cast<uint64_t>(uid)); }

// The stored type must match exactly: an int32_t at this position yields 0, just as a missing
// argument does. The two readers below follow the same rule, with 0 or empty text as the fallback.
int64_t argLong(const std::vector<java::Value>& args, size_t i) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<int64_t>(&args[i])) return *v;
    }
    return 0;
}

int32_t argInt(const std::vector<java::Value>& args, size_t i) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<int32_t>(&args[i])) return *v;
    }
    return 0;
}

std::string argText(const std::vector<java::Value>& args, size_t i) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<std::string>(&args[i])) return *v;
    }
    return {};
}

}  // namespace

// Runs while the library loads; the returned value tells the VM which JNI version the library
// needs.
jint onLoad(JavaVM* vm) {
    platform::android::logPrint(platform::android::LogPriority::Debug, "main", "JNI_Onload");
    java::setVm(vm);
    platform::analytics::TDGAJniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

void rendererInit(int width, int height) {
    call("rendererInit", platformHooks().rendererInit, width, height);
}

// Any nonzero ok counts as success, including negative values.
void payResult(int code, int ok) { call("payResult", platformHooks().payResult, code, ok != 0); }

void sendTokenGame(int64_t uid, const std::string&) { engine::log("game sendToken uid:%u\n", low32(uid)); }

void sendTokenOrlak(int64_t uid, const std::string& token) {
    uint32_t id = low32(uid);
    // Read before the login hook runs, so the hook gets the state from before its own work.
    bool relogin = isLogin();
    engine::log("orlak sendToken uid:%u\n", id);
    call("android_orlak_login", platformHooks().android_orlak_login, id, token, relogin);
}

void sendTokenQuorbel(int64_t uid, const std::string& token) {
    uint32_t id = low32(uid);
    bool relogin = isLogin();
    engine::log("quorbel sendToken uid:%u\n", id);
    call("android_quorbel_login", platformHooks().android_quorbel_login, id, token, relogin);
}

// The uid goes no further than the log; the hook receives just the token and the flag.
void sendTokenTebbin(int64_t uid, const std::string& token) {
    bool relogin = isLogin();
    engine::log("tebbin sendToken uid:%u\n", low32(uid));
    call("android_tebbin_login", platformHooks().android_tebbin_login, token, relogin);
}

void sendTokenPel(int64_t uid, const std::string& token) {
    uint32_t id = low32(uid);
    bool relogin = isLogin();
    engine::log("pel sendToken uid:%u relogin:%d\n", id, relogin ? 1 : 0);
    // The id is handed over before the login hook runs, so keep these two calls in this order.
    call("setUserId", platformHooks().setUserId, 3, id);
    call("android_pellorin_login", platformHooks().android_pellorin_login, id, token, relogin);
}

// The hook's name differs from the channel's. As with tebbin, the uid is only logged.
void sendTokenSarvex(int64_t uid, const std::string& token) {
    bool relogin = isLogin();
    engine::log("sarvex sendToken uid:%u relogin:%d\n", low32(uid), relogin ? 1 : 0);
    call("android_trevix_login", platformHooks().android_trevix_login, token, relogin);
}

void sendTokenSdkmova(int64_t uid, const std::string&) {
    engine::log("sdkmova sendToken uid:%u\n", low32(uid));
    // No login message: the channel's word is enough; loading goes on, or the game starts over.
    call("setisLogin", platformHooks().setisLogin, true);
    // A true result means loading went on and ends the call here. A false result or an unconnected
    // hook falls through to relogin.
    const auto& resume = platformHooks().resumeLoadingLayer;
    if (resume && resume()) return;
    call("relogin", platformHooks().relogin);
}

void playVideoFinish() {
    call("resumeMusic", platformHooks().resumeMusic);
    call("setisVideoPlayeing", platformHooks().setisVideoPlayeing, false);
}

void install() {
    namespace jc = platform::java::classes;
    using Args = std::vector<java::Value>;
    using SendToken = void (*)(int64_t, const std::string&);
    // Pairs each channel's Java class with its body; all share one method name and signature, so a
    // new channel needs just one more entry.
    const std::pair<const char*, SendToken> channels[] = {
        {jc::kGame, sendTokenGame},       {jc::kOrlak, sendTokenOrlak}, {jc::kQuorbel, sendTokenQuorbel},
        {jc::kTebbin, sendTokenTebbin},   {jc::kPel, sendTokenPel},     {jc::kSarvex, sendTokenSarvex},
        {jc::kSdkmova, sendTokenSdkmova},
    };
    for (const auto& [cls, body] : channels) {
        // The function pointer is copied into the lambda, which therefore stays valid after this
        // local array is gone.
        java::registerNative(cls, "sendToken", jc::kSendTokenSignature,
                             [body = body](const Args& a) { body(argLong(a, 0), argText(a, 1)); });
    }
    // Missing or mistyped arguments arrive as 0, so an incomplete call reports a failed payment.
    java::registerNative(jc::kGame, "payResult", "(II)V",
                         [](const Args& a) { payResult(argInt(a, 0), argInt(a, 1)); });
    java::registerNative(jc::kVideoActivity, "PlayVideoFinish", "()V",
                         [](const Args&) { playVideoFinish(); });
    java::registerNative(jc::kCGActivity, "PlayVideoFinish", "()V", [](const Args&) { playVideoFinish(); });
    java::registerNative(jc::kRenderer, "nativeInit", "(II)V",
                         [](const Args& a) { rendererInit(argInt(a, 0), argInt(a, 1)); });
}

}  // namespace Game::NativeEntries
