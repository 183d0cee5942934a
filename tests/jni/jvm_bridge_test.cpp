// The Java bridge and the native entries against a real JVM.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppDelegate/JFunction.h"
#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/analytics.h"
#include "platform/java.h"

namespace {

namespace java = platform::java;

// Written with slashes, the form FindClass takes. The bridge's own log lines for missing methods
// name this same class, so what JFunction calls lands in the record that takeJavaCalls reads.
constexpr const char* kChannel = "com/hanvelot/quorbel/HanvelotGame";

// Stays null until Jvm::SetUp has created the VM. If creation fails, the assertion at the top of
// the fixture's SetUp stops each test before its body.
JavaVM* g_vm = nullptr;

// One JVM for the whole process (a process can create only one).
class Jvm : public ::testing::Environment {
public:
    // The options hold bare pointers, so classPath has to live until JNI_CreateJavaVM returns. The
    // thread that runs this becomes attached to the VM, which is why the tests can later ask for a
    // current env without attaching.
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + VILLAGE_JAVA_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not know makes creation fail. With JNI_TRUE such options could be
        // dropped silently, and the tests would run without the checks they count on.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
};

// The initialiser runs before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of the Jvm object, so nothing here may delete it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Jvm);

// The JVM reports JNI misuse found by -Xcheck:jni ("WARNING in native method: ...") on standard
// output; each test reads what was written there while it ran.
class StdoutCapture {
public:
    // Redirects file descriptor 1 itself, since the VM's output does not have to pass through this
    // program's stdout buffer. The flush comes first so that text buffered earlier goes to the
    // real output and not into the capture. If the temporary file or the duplicate cannot be made,
    // output is left alone and stop() returns an empty string.
    void start() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(1);
        if (file_ && saved_ >= 0) dup2(fileno(file_), 1);
    }
    // Flushes while descriptor 1 still points at the file, or the last buffered text would miss
    // the capture. The rewind is needed because the redirected descriptor shares its file position
    // with file_, which the writes have left at the end. Both members are reset, so a second call
    // without a start() returns an empty string.
    std::string stop() {
        std::fflush(stdout);
        std::string out;
        if (saved_ >= 0) {
            dup2(saved_, 1);
            close(saved_);
            saved_ = -1;
        }
        if (file_) {
            std::rewind(file_);
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) out.append(buf, n);
            std::fclose(file_);
            file_ = nullptr;
        }
        return out;
    }

private:
    FILE* file_ = nullptr;
    int saved_ = -1;
};

// The JNI struct has non-const char pointers, hence the casts. It copies no text, so name and sig
// must outlive the registration; the callers pass literals.
JNINativeMethod native(const char* name, const char* sig, void* fn) {
    return {const_cast<char*>(name), const_cast<char*>(sig), fn};
}

class JvmBridge : public ::testing::Test {
protected:
    // The order matters. Capture starts before JNI_OnLoad so that misuse during the load is seen
    // too, and the hooks are replaced after it so that the test's recorders are the ones in force
    // when the body runs.
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        stdoutCapture.start();
        engine::setStderrLogging(false);
        ASSERT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_4);
        env = java::currentEnv();
        ASSERT_NE(env, nullptr);
        // Starts from an empty set, which also drops the lambdas of an earlier test; those hold a
        // pointer to a fixture that no longer exists.
        Game::platformHooks() = {};
        auto& h = Game::platformHooks();
        // Reads the member at each call, so a test can change loggedIn halfway and the next entry
        // sees the new state.
        h.getisLogin = [this] { return loggedIn; };
        // The only login recorder that keeps the relogin flag. The others leave that parameter
        // unnamed, so a wrong flag there would not show in seen.
        h.android_quorbel_login = [this](uint32_t uid, const std::string& token, bool relogin) {
            seen.push_back("quorbel " + std::to_string(uid) + " " + token + (relogin ? " relogin" : ""));
        };
        h.android_orlak_login = [this](uint32_t uid, const std::string& token, bool) {
            seen.push_back("orlak " + std::to_string(uid) + " " + token);
        };
        h.android_tebbin_login = [this](const std::string& token, bool) {
            seen.push_back("tebbin " + token);
        };
        h.android_pellorin_login = [this](uint32_t uid, const std::string& token, bool) {
            seen.push_back("pellorin " + std::to_string(uid) + " " + token);
        };
        h.setUserId = [this](int kind, uint32_t uid) {
            seen.push_back("setUserId " + std::to_string(kind) + " " + std::to_string(uid));
        };
        h.android_trevix_login = [this](const std::string& token, bool) {
            seen.push_back("trevix " + token);
        };
        h.setisLogin = [this](bool v) { seen.push_back(std::string("setisLogin ") + (v ? "1" : "0")); };
        h.resumeLoadingLayer = [this] {
            seen.push_back("resumeLoadingLayer");
            return true;
        };
        h.payResult = [this](int code, bool ok) {
            seen.push_back("payResult " + std::to_string(code) + (ok ? " ok" : " failed"));
        };
        h.resumeMusic = [this] { seen.push_back("resumeMusic"); };
        h.setisVideoPlayeing = [this](bool v) { seen.push_back(std::string("video ") + (v ? "1" : "0")); };
        h.rendererInit = [this](int w, int hh) {
            seen.push_back("rendererInit " + std::to_string(w) + "x" + std::to_string(hh));
        };
        // Throws away whatever Java has recorded so far, so that each test compares only its own
        // calls.
        takeJavaCalls();
    }
    // The pending exception is checked first, while it can still be put down to the test body. The
    // capture has to end before the text is printed again, or the output would go back into the
    // temporary file. Any "WARNING" on standard output fails the test, whoever wrote it.
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        engine::FramePool::current().drain();
        engine::setStderrLogging(true);
        std::string vmOutput = stdoutCapture.stop();
        std::fputs(vmOutput.c_str(), stdout);
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << "the JVM reported JNI misuse";
        EXPECT_EQ(vmOutput.find("FATAL"), std::string::npos);
    }

    // Failures come back as marker texts that no test expects, so a broken lookup or a null result
    // cannot pass for an empty record. The calls are separated by newlines, with none after the
    // last.
    std::string takeJavaCalls() {
        auto m = java::findStaticMethod(kChannel, "takeCalls", "()Ljava/lang/String;");
        if (!m) return "<no takeCalls>";
        return java::callString(*m).value_or("<null>");
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on
    // with the next line.
    void callJava(const char* cls, const char* method, const char* sig,
                  const std::vector<java::Value>& args) {
        auto m = java::findStaticMethod(cls, method, sig);
        ASSERT_TRUE(m) << cls << "." << method << sig;
        ASSERT_TRUE(java::callVoid(*m, args)) << cls << "." << method << sig;
    }

    // RegisterNatives looks for a native method with exactly this name and signature in the Java
    // class, so a mismatch between the two sides fails here and not at the first call. The local
    // class reference is released at once, as the binding does not depend on it.
    void registerNatives(const char* cls, std::vector<JNINativeMethod> methods) {
        jclass c = env->FindClass(cls);
        ASSERT_NE(c, nullptr) << cls;
        ASSERT_EQ(env->RegisterNatives(c, methods.data(), static_cast<jint>(methods.size())), JNI_OK) << cls;
        env->DeleteLocalRef(c);
    }

    StdoutCapture stdoutCapture;
    JNIEnv* env = nullptr;
    bool loggedIn = false;
    // One list for all hooks, in the order they were called, so a comparison also checks the order
    // between different hooks.
    std::vector<std::string> seen;
    // Built with the fixture and so before SetUp, which lets a test find lines logged by
    // JNI_OnLoad.
    engine::LogCapture log;
};

TEST_F(JvmBridge, LibraryLoadKeepsTheVm) {
    EXPECT_EQ(java::vm(), g_vm);
    EXPECT_EQ(platform::analytics::TDGAJniHelper::javaVM(), g_vm);
    EXPECT_TRUE(log.contains("JNI_Onload", false));
}

TEST_F(JvmBridge, EveryChannelMethodIsFoundAndCalledWithItsArguments) {
    JFunction::getJFunc("userLogout", "()V");
    JFunction::getJFunc("playVideoCG", "()V");
    JFunction::getJFunc("showSetting", "()V");
    // Mixes an int, a 64-bit value and strings, so an argument put in the wrong slot would show.
    // The nullptr has to arrive as a Java null, not as an empty string.
    JFunction::userPay(
        "userPay",
        "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 7,
        "order-1", "宝石", -5, "a", nullptr, "c");
    JFunction::setSarvexUserInfo("setSarvexUserInfo",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "user", "名字",
                                 "server");
    JFunction::toDownLoadPage("toDownLoadPage", "(Ljava/lang/String;)V", "https://127.0.0.1/new.apk");
    // The largest 32-bit id must reach Java as 4294967295; carried as a Java int it would read -1.
    JFunction::setJPushAlias(4294967295u);
    // Java gets the text first and the delay second, the reverse of the order here.
    registerLocalNotification(3600, "建造完成", 0);
    unregisterLocalNotification();
    EXPECT_STREQ(getAndroidDeviceId(), "device-id");
    EXPECT_EQ(takeJavaCalls(),
              "userLogout()\n"
              "playVideoCG()\n"
              "showSetting()\n"
              "userPay(7, order-1, 宝石, -5, a, null, c)\n"
              "setSarvexUserInfo(user, 名字, server)\n"
              "toDownLoadPage(https://127.0.0.1/new.apk)\n"
              "setJPushAlias(4294967295)\n"
              "newNotification(建造完成, 3600)\n"
              "cancelAllNotification()\n"
              "getUUID()");
    EXPECT_TRUE(log.contains("newNotification exists", false));
    EXPECT_TRUE(log.contains("cancelAllNotification exists", false));
    EXPECT_TRUE(log.contains("getUUID exists", false));
}

// A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed while
// one is. The bridge therefore has to clear it each time, which is checked after every kind of
// failure.
TEST_F(JvmBridge, AMissingMethodOrAnotherSignatureIsLoggedAndSkipped) {
    JFunction::getJFunc("noSuchMethod", "()V");
    EXPECT_FALSE(env->ExceptionCheck());
    JFunction::getJFunc("userLogin", "(I)V");  // the class has userLogin()V only
    EXPECT_FALSE(env->ExceptionCheck());
    // JNI compares signatures literally, so asking for an Object parameter does not find a method
    // that takes a String.
    JFunction::toDownLoadPage("toDownLoadPage", "(Ljava/lang/Object;)V", "x");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(java::findStaticMethod("com/hanvelot/missing/HanvelotGame", "userLogin", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(takeJavaCalls(), "");
    EXPECT_TRUE(log.contains("no static method com/hanvelot/quorbel/HanvelotGame.noSuchMethod()V"));
    EXPECT_TRUE(log.contains("no static method com/hanvelot/quorbel/HanvelotGame.userLogin(I)V"));
    EXPECT_TRUE(log.contains("class com/hanvelot/missing/HanvelotGame not found"));
    // The game goes on: the next call works.
    JFunction::getJFunc("showSetting", "()V");
    EXPECT_EQ(takeJavaCalls(), "showSetting()");
}

TEST_F(JvmBridge, AJavaExceptionIsClearedAndReported) {
    auto boom = java::findStaticMethod("com/hanvelot/test/Thrower", "boom", "()V");
    ASSERT_TRUE(boom);
    // The lookup succeeded, so the false result comes from the throw itself.
    EXPECT_FALSE(java::callVoid(*boom));
    EXPECT_FALSE(env->ExceptionCheck());
    auto boomText = java::findStaticMethod("com/hanvelot/test/Thrower", "boomText", "()Ljava/lang/String;");
    ASSERT_TRUE(boomText);
    EXPECT_FALSE(java::callString(*boomText));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("com/hanvelot/test/Thrower.boom()V threw"));
}

// The text includes a character outside the basic plane. JNI's own UTF functions use modified
// UTF-8, which writes such a character as two three-byte surrogates, so passing the bytes straight
// through would not give the same string back.
TEST_F(JvmBridge, StringResultComesBackAsUtf8) {
    const std::string id = "设备-\xF0\x9F\x98\x80-é";
    callJava(kChannel, "setUuid", "(Ljava/lang/String;)V", {id});
    EXPECT_EQ(std::string(getAndroidDeviceId()), id);
    EXPECT_EQ(std::string(createUUID()), id);
    // Java's own view of the text: 2 + 1 + 2 (surrogate pair) + 1 + 1 UTF-16 units.
    jstring js = java::newString(env, id);
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(env->GetStringLength(js), 7);
    env->DeleteLocalRef(js);

    auto nothing = java::findStaticMethod(kChannel, "nothing", "()Ljava/lang/String;");
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(java::callString(*nothing));  // null result
    EXPECT_FALSE(log.contains("设备")) << "the device id is not logged";
}

TEST_F(JvmBridge, LongDeviceIdIsCut) {
    // Of 1500 characters 1023 remain, which is what fits in 1024 bytes with the closing zero.
    callJava(kChannel, "setUuid", "(Ljava/lang/String;)V", {std::string(1500, 'd')});
    EXPECT_EQ(std::string(createUUID()), std::string(1023, 'd'));
}

TEST_F(JvmBridge, EntryPointsConvertRealJavaStrings) {
    const std::string token = "令牌-\xF0\x9F\x98\x80-secret";
    jstring jtoken = java::newString(env, token);
    ASSERT_NE(jtoken, nullptr);
    // The value is 12885025344, more than 32 bits hold. The entry keeps the low half, so the hooks
    // and the log show 123456.
    const jlong uid = (jlong{3} << 32) | 123456;
    Java_com_hanvelot_quorbel_HanvelotGame_sendToken(env, nullptr, uid, jtoken);
    loggedIn = true;
    Java_com_hanvelot_quorbel_HanvelotGame_sendToken(env, nullptr, uid, jtoken);
    // A null token becomes empty text, which leaves two spaces in the expected "quorbel 5
    // relogin".
    Java_com_hanvelot_quorbel_HanvelotGame_sendToken(env, nullptr, 5, nullptr);  // a null token
    Java_com_hanvelot_tebbin_HanvelotGame_sendToken(env, nullptr, 77, jtoken);
    // Cut to 32 unsigned bits, -1 turns into 4294967295. This entry sets the user id before it
    // logs in.
    Java_com_hanvelot_pel_HanvelotGame_sendToken(env, nullptr, -1, jtoken);
    // Adds nothing to seen; its only trace here is the log line with the uid.
    Java_com_hanvelot_game_HanvelotGame_sendToken(env, nullptr, 9, jtoken);
    env->DeleteLocalRef(jtoken);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "quorbel 123456 " + token,
                        "quorbel 123456 " + token + " relogin",
                        "quorbel 5  relogin",
                        "tebbin " + token,
                        "setUserId 3 4294967295",
                        "pellorin 4294967295 " + token,
                    }));
    EXPECT_TRUE(log.contains("quorbel sendToken uid:123456"));
    EXPECT_TRUE(log.contains("quorbel sendToken: no token"));
    EXPECT_TRUE(log.contains("game sendToken uid:9"));
    EXPECT_FALSE(log.contains("secret")) << log.joined();
    EXPECT_FALSE(log.contains("令牌")) << log.joined();
}

// Goes the whole way round: C++ calls a Java method, which calls the native entry bound to it,
// which calls a hook that writes to seen. Every class has to be registered before its Java method
// is called, or the VM finds no implementation.
TEST_F(JvmBridge, JavaCallsTheNativeEntriesByTheirSignatures) {
    using Fn = void*;
    registerNatives(kChannel,
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_quorbel_HanvelotGame_sendToken))});
    registerNatives(
        "com/hanvelot/game/HanvelotGame",
        {native("sendToken", "(JLjava/lang/String;)V",
                reinterpret_cast<Fn>(&Java_com_hanvelot_game_HanvelotGame_sendToken)),
         native("payResult", "(II)V", reinterpret_cast<Fn>(&Java_com_hanvelot_game_HanvelotGame_payResult))});
    registerNatives("com/hanvelot/orlak/HanvelotGame",
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_orlak_HanvelotGame_sendToken))});
    registerNatives("com/hanvelot/tebbin/HanvelotGame",
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_tebbin_HanvelotGame_sendToken))});
    registerNatives("com/hanvelot/pel/HanvelotGame",
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_pel_HanvelotGame_sendToken))});
    registerNatives("com/hanvelot/sarvex/HanvelotGame",
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_sarvex_HanvelotGame_sendToken))});
    registerNatives("com/hanvelot/sdkmova/HanvelotGame",
                    {native("sendToken", "(JLjava/lang/String;)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_sdkmova_HanvelotGame_sendToken))});
    registerNatives("com/hanvelot/game/VideoActivity",
                    {native("PlayVideoFinish", "()V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_game_VideoActivity_PlayVideoFinish))});
    registerNatives("com/hanvelot/game/CGActivity",
                    {native("PlayVideoFinish", "()V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_game_CGActivity_PlayVideoFinish))});
    registerNatives("com/hanvelot/engine/EngineRenderer",
                    {native("nativeInit", "(II)V",
                            reinterpret_cast<Fn>(&Java_com_hanvelot_engine_EngineRenderer_nativeInit))});

    // The channel's login: Java answers userLogin by calling the native sendToken.
    callJava(kChannel, "setLoginAccount", "(JLjava/lang/String;)V",
             {int64_t{4242}, std::string("jvm-token")});
    JFunction::getJFunc("userLogin", "()V");
    const char* sig = "(JLjava/lang/String;)V";
    // The C++ type of each value follows the signature: int64_t for J, int32_t for I.
    callJava("com/hanvelot/orlak/HanvelotGame", "deliver", sig, {int64_t{1}, std::string("o-token")});
    callJava("com/hanvelot/tebbin/HanvelotGame", "deliver", sig, {int64_t{2}, std::string("t-token")});
    callJava("com/hanvelot/pel/HanvelotGame", "deliver", sig, {int64_t{3}, std::string("p-token")});
    callJava("com/hanvelot/sarvex/HanvelotGame", "deliver", sig, {int64_t{4}, std::string("s-token")});
    // An empty Value passes a null token through Java.
    callJava("com/hanvelot/sdkmova/HanvelotGame", "deliver", sig, {int64_t{5}, java::Value{}});
    callJava("com/hanvelot/game/HanvelotGame", "deliver", sig, {int64_t{6}, std::string("g-token")});
    // The second int is the outcome: 1 arrives at the hook as true and is recorded as "payResult 2
    // ok".
    callJava("com/hanvelot/game/HanvelotGame", "deliverPayResult", "(II)V", {int32_t{2}, int32_t{1}});
    callJava("com/hanvelot/game/VideoActivity", "finish", "()V", {});
    callJava("com/hanvelot/game/CGActivity", "finish", "()V", {});
    callJava("com/hanvelot/engine/EngineRenderer", "surfaceCreated", "(II)V", {int32_t{1136}, int32_t{640}});

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "quorbel 4242 jvm-token",
                        "orlak 1 o-token",
                        "tebbin t-token",
                        "setUserId 3 3",
                        "pellorin 3 p-token",
                        "trevix s-token",
                        "setisLogin 1",
                        "resumeLoadingLayer",
                        "payResult 2 ok",
                        "resumeMusic",
                        "video 0",
                        "resumeMusic",
                        "video 0",
                        "rendererInit 1136x640",
                    }));
    // Java records userLogin alone; the helper methods that set the account or deliver tokens
    // leave no entry.
    EXPECT_EQ(takeJavaCalls(), "userLogin()");
    // Each entry got its own token, so a failure names the one whose text reached the log.
    for (const char* secret : {"jvm-token", "o-token", "t-token", "p-token", "s-token", "g-token"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

}  // namespace
