/*
 * Calls the native functions that Java calls in the game, using java::callNative, and checks which
 * platform hooks run, in what order and with what values. The fixture installs the entries and
 * fills the hooks with lambdas that each append a line to one list, so a test compares a whole
 * sequence at once. The class name passed to callNative selects the login channel. The log is
 * checked too: it shows the uid, but a token goes to the hooks alone. Separate tests cover the
 * library load and the mapping of Android log priorities.
 */
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/android_log.h"
#include "platform/java_classes.h"

namespace {

namespace java = platform::java;
namespace jc = platform::java::classes;

class NativeEntries : public PlatformTest {
protected:
    void SetUp() override {
        // Overriding hides the base SetUp, so it has to be called by name to turn off stderr
        // output.
        PlatformTest::SetUp();
        Game::NativeEntries::install();
        auto& h = Game::platformHooks();
        // Reads the member when the hook runs, so a test can change loggedIn after SetUp and the
        // next call sees it.
        h.getisLogin = [this] { return loggedIn; };
        h.setisLogin = [this](bool v) {
            calls.push_back(std::string("setisLogin ") + (v ? "true" : "false"));
        };
        h.relogin = [this] { calls.push_back("relogin"); };
        // The returned value decides what follows: false makes the Sdkmova entry go on to relogin.
        h.resumeLoadingLayer = [this] {
            calls.push_back("resumeLoadingLayer");
            return loadingLayer;
        };
        // Builds a hook for the channels that pass uid, token and flag. The name is captured by
        // copy because the hook runs long after this lambda has returned.
        auto login3 = [this](const char* name) {
            return [this, name](uint32_t uid, const std::string& token, bool relogin) {
                calls.push_back(std::string(name) + " " + std::to_string(uid) + " " + token + " " +
                                (relogin ? "true" : "false"));
            };
        };
        // The same for the channels whose hook takes no uid.
        auto login2 = [this](const char* name) {
            return [this, name](const std::string& token, bool relogin) {
                calls.push_back(std::string(name) + " " + token + " " + (relogin ? "true" : "false"));
            };
        };
        h.android_orlak_login = login3("orlak");
        h.android_quorbel_login = login3("quorbel");
        h.android_pellorin_login = login3("pellorin");
        h.android_tebbin_login = login2("tebbin");
        h.android_trevix_login = login2("trevix");
        h.setUserId = [this](int kind, uint32_t uid) {
            calls.push_back("setUserId " + std::to_string(kind) + " " + std::to_string(uid));
        };
        h.payResult = [this](int code, bool ok) {
            calls.push_back("payResult " + std::to_string(code) + " " + (ok ? "true" : "false"));
        };
        h.resumeMusic = [this] { calls.push_back("resumeMusic"); };
        h.setisVideoPlayeing = [this](bool v) {
            calls.push_back(std::string("video ") + (v ? "true" : "false"));
        };
        h.rendererInit = [this](int w, int height) {
            calls.push_back("rendererInit " + std::to_string(w) + "x" + std::to_string(height));
        };
    }

    // The uid is an int64_t because the signature declares a Java long, and a value of another
    // type would not match it. The ASSERT ends this helper and not the calling test, which goes on
    // with its own checks.
    void sendToken(const char* cls, int64_t uid, const char* token) {
        ASSERT_TRUE(java::callNative(cls, "sendToken", jc::kSendTokenSignature, {uid, std::string(token)}));
    }

    bool loggedIn = false;
    bool loadingLayer = false;
    std::vector<std::string> calls;
};

// The expected lines are the complete hook sequence for one call. An empty list means the entry
// runs no hook.
struct TokenCase {
    const char* cls;
    bool loggedIn;
    std::vector<std::string> expected;
};

TEST_F(NativeEntries, EachChannelReachesItsLoginWithTheLoginFlag) {
    // The value is 30064772306. Cut to 32 bits it becomes 1234, which is what hooks and log must
    // show.
    const int64_t uid = (int64_t{7} << 32) | 1234;  // only the low 32 bits count
    // The rows differ in more than the name. kGame just logs, kPel sets the user id with kind 3
    // before its login, and kTebbin and kSarvex pass no uid. A token sent to kSarvex arrives at
    // the trevix hook.
    const TokenCase cases[] = {
        {jc::kGame, false, {}},
        {jc::kOrlak, false, {"orlak 1234 tok-A false"}},
        {jc::kOrlak, true, {"orlak 1234 tok-A true"}},
        {jc::kQuorbel, false, {"quorbel 1234 tok-A false"}},
        {jc::kQuorbel, true, {"quorbel 1234 tok-A true"}},
        {jc::kTebbin, true, {"tebbin tok-A true"}},
        {jc::kPel, false, {"setUserId 3 1234", "pellorin 1234 tok-A false"}},
        {jc::kSarvex, true, {"trevix tok-A true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        calls.clear();
        // The log is cleared with the calls. Otherwise the uid line of an earlier row would
        // satisfy the check for this one.
        log.clear();
        loggedIn = c.loggedIn;
        sendToken(c.cls, uid, "tok-A");
        EXPECT_EQ(calls, c.expected);
        EXPECT_TRUE(log.contains("uid:1234")) << log.joined();
        EXPECT_FALSE(log.contains("tok-A")) << log.joined();
    }
}

TEST_F(NativeEntries, PelAndSarvexAlsoLogTheReloginFlag) {
    loggedIn = true;
    sendToken(jc::kPel, 9, "secret");
    sendToken(jc::kSarvex, 10, "secret");
    // The flag is printed as a number, so true appears as 1.
    EXPECT_TRUE(log.contains("pel sendToken uid:9 relogin:1"));
    EXPECT_TRUE(log.contains("sarvex sendToken uid:10 relogin:1"));
    EXPECT_FALSE(log.contains("secret"));
}

// The login flag is set before anything else, so code run by the next two hooks already sees the
// player as logged in. A loading layer that resumes ends the sequence, and without one the game
// logs in again.
TEST_F(NativeEntries, SdkmovaResumesLoadingOrRelogsIn) {
    loadingLayer = true;
    sendToken(jc::kSdkmova, 5, "tok");
    EXPECT_EQ(calls, (std::vector<std::string>{"setisLogin true", "resumeLoadingLayer"}));
    calls.clear();
    loadingLayer = false;
    sendToken(jc::kSdkmova, 5, "tok");
    EXPECT_EQ(calls, (std::vector<std::string>{"setisLogin true", "resumeLoadingLayer", "relogin"}));
}

TEST_F(NativeEntries, PayResultVideoAndRenderer) {
    // The second value is an int that counts as success when it is not zero. Passing 2 shows that
    // it is not compared with 1. The code goes through unchanged, negative values included.
    ASSERT_TRUE(java::callNative(jc::kGame, "payResult", "(II)V", {int32_t{3}, int32_t{2}}));
    ASSERT_TRUE(java::callNative(jc::kGame, "payResult", "(II)V", {int32_t{-1}, int32_t{0}}));
    // Both activity classes have their own entry, and both lead to the same two steps.
    ASSERT_TRUE(java::callNative(jc::kVideoActivity, "PlayVideoFinish", "()V", {}));
    ASSERT_TRUE(java::callNative(jc::kCGActivity, "PlayVideoFinish", "()V", {}));
    ASSERT_TRUE(java::callNative(jc::kRenderer, "nativeInit", "(II)V", {int32_t{1136}, int32_t{640}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"payResult 3 true", "payResult -1 false", "resumeMusic",
                                               "video false", "resumeMusic", "video false",
                                               "rendererInit 1136x640"}));
}

TEST_F(NativeEntries, UnconnectedHooksAreLoggedAndSkipped) {
    // Removes the hooks that SetUp filled in. The native entries stay installed, so callNative
    // still succeeds and the missing hook is noticed one step later.
    Game::platformHooks() = {};
    sendToken(jc::kQuorbel, 1, "tok");
    // With no resumeLoadingLayer hook the answer counts as false, so the entry goes on to relogin
    // and logs that as missing too.
    sendToken(jc::kSdkmova, 1, "tok");
    ASSERT_TRUE(java::callNative(jc::kGame, "payResult", "(II)V", {int32_t{0}, int32_t{1}}));
    EXPECT_TRUE(log.contains("android_quorbel_login: not connected"));
    EXPECT_TRUE(log.contains("relogin: not connected"));
    EXPECT_TRUE(log.contains("payResult: not connected"));
    EXPECT_FALSE(log.contains("tok\n"));
}

TEST_F(NativeEntries, LibraryLoadHandsTheVmOver) {
    // A stand-in pointer: nothing may call through it in this test.
    auto* fakeVm = reinterpret_cast<JavaVM*>(0x1000);
    // The return value tells the Java VM which JNI version the library needs.
    EXPECT_EQ(JNI_OnLoad(fakeVm, nullptr), 0x10004);
    // The pointer is stored in two places, here and in TDGAJniHelper, and both have to be set on
    // load.
    EXPECT_EQ(java::vm(), fakeVm);
    EXPECT_EQ(platform::analytics::TDGAJniHelper::javaVM(), fakeVm);
    // Both copies are global and this address is no real VM, so they are reset before another test
    // could use them.
    java::setVm(nullptr);
    platform::analytics::TDGAJniHelper::setJavaVM(nullptr);
    ASSERT_FALSE(log.records().empty());
    const auto& first = log.records().front();
    EXPECT_EQ(first.text, "JNI_Onload");
    EXPECT_EQ(first.tag, "main");
    EXPECT_EQ(first.level, engine::LogLevel::Debug);
}

// Uses no fixture, so it creates its own log capture and switches stderr output off and on itself.
TEST(AndroidLog, PrioritiesAndTagsReachTheEngineLog) {
    using platform::android::LogPriority;
    engine::setStderrLogging(false);
    engine::LogCapture capture;
    struct Case {
        LogPriority priority;
        engine::LogLevel level;
    };
    // Seven priorities map to five levels: Fatal becomes Error, and Default becomes Info.
    const Case cases[] = {
        {LogPriority::Verbose, engine::LogLevel::Verbose}, {LogPriority::Debug, engine::LogLevel::Debug},
        {LogPriority::Info, engine::LogLevel::Info},       {LogPriority::Warn, engine::LogLevel::Warn},
        {LogPriority::Error, engine::LogLevel::Error},     {LogPriority::Fatal, engine::LogLevel::Error},
        {LogPriority::Default, engine::LogLevel::Info},
    };
    for (const auto& c : cases) {
        capture.clear();
        // The result is the length of the formatted text: "value 42" has 8 characters.
        EXPECT_EQ(platform::android::logPrint(c.priority, "main", "value %d", 42), 8);
        ASSERT_EQ(capture.records().size(), 1u);
        EXPECT_EQ(capture.records()[0].level, c.level);
        EXPECT_EQ(capture.records()[0].tag, "main");
        EXPECT_EQ(capture.records()[0].text, "value 42");
    }
    capture.clear();
    // Silent writes nothing and returns 0. The single record counted below belongs to the next
    // call.
    EXPECT_EQ(platform::android::logPrint(LogPriority::Silent, "main", "hidden"), 0);
    // A null tag and text are treated as empty. The record is still made, and its length is 0.
    EXPECT_EQ(platform::android::logWrite(LogPriority::Error, nullptr, nullptr), 0);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].tag, "");
    // The enum keeps Android's own priority numbers, so its values can be exchanged with the
    // system's as plain ints.
    EXPECT_EQ(static_cast<int>(LogPriority::Debug), 3);
    EXPECT_EQ(static_cast<int>(LogPriority::Error), 6);
    engine::setStderrLogging(true);
}

}  // namespace
