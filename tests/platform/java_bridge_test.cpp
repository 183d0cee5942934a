/*
 * Drives calls from the game to Java against java::simulatedJava(), and the answers that come
 * back. A call is looked up by class, method name and signature, its arguments are checked against
 * that signature, and it is then recorded for the test to read. Answers are queued and run in
 * java::runPendingCallbacks(), from where they reach the game through Game::platformHooks(). Tests
 * that expect an answer call NativeEntries::install() first, because a native call with no entry
 * is just logged. Several tests also check that tokens and the device id stay out of the log.
 */
#include <string>
#include <vector>

#include "AppDelegate/JFunction.h"
#include "fixture.h"

namespace {

namespace java = platform::java;
using java::Value;

// JNI form with slashes. Lookups and log messages use the class name in this same form.
constexpr const char* kChannel = "com/hanvelot/quorbel/HanvelotGame";

// Writes the signature straight after the method name and then the arguments in their own
// parentheses, as in "….setJPushAlias(J)V(4294967295L)". The L suffix and the quotes come from
// java::describe and show which Java type was sent, so an int sent in place of a long would change
// the text.
std::string describeCall(const java::Call& c) {
    std::string out = c.className + "." + c.method + c.signature + "(";
    for (size_t i = 0; i < c.args.size(); ++i) out += (i ? ", " : "") + java::describe(c.args[i]);
    return out + ")";
}

std::vector<std::string> described() {
    std::vector<std::string> out;
    for (const auto& c : java::simulatedJava().calls()) out.push_back(describeCall(c));
    return out;
}

using JavaBridge = PlatformTest;

// One call for each channel method, compared as a single ordered list. A missing, extra or
// reordered call therefore fails the test.
TEST_F(JavaBridge, EveryChannelMethodIsCalledWithItsSignatureAndArguments) {
    // getJFunc does more than look up the method: it also calls it, which is why it appears in the
    // recorded list.
    JFunction::getJFunc("userLogin", "()V");
    JFunction::getJFunc("userLogout", "()V");
    JFunction::getJFunc("playVideoCG", "()V");
    JFunction::getJFunc("showSetting", "()V");
    JFunction::userPay(
        "userPay",
        "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 7,
        "order", "gems", -5, "a", "b", "c");
    JFunction::setSarvexUserInfo("setSarvexUserInfo",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "u", "n", "s");
    JFunction::toDownLoadPage("toDownLoadPage", "(Ljava/lang/String;)V", "http://127.0.0.1/new.apk");
    JFunction::setJPushAlias(4294967295u);
    // The Java method takes the text first and the seconds second, the reverse of this call. The
    // third argument, 99, does not reach Java.
    registerLocalNotification(3600, "Builder done", 99);
    unregisterLocalNotification();
    EXPECT_STREQ(getAndroidDeviceId(), "dev-device-0001");

    std::string ch = kChannel;
    EXPECT_EQ(described(), (std::vector<std::string>{
                               ch + ".userLogin()V()",
                               ch + ".userLogout()V()",
                               ch + ".playVideoCG()V()",
                               ch + ".showSetting()V()",
                               ch + ".userPay(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/"
                                    "lang/String;Ljava/lang/"
                                    "String;)V(7, \"order\", \"gems\", -5L, \"a\", \"b\", \"c\")",
                               ch + ".setSarvexUserInfo(Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                                    "String;)V(\"u\", \"n\", \"s\")",
                               ch + ".toDownLoadPage(Ljava/lang/String;)V(\"http://127.0.0.1/new.apk\")",
                               ch + ".setJPushAlias(J)V(4294967295L)",
                               ch + ".newNotification(Ljava/lang/String;I)V(\"Builder done\", 3600)",
                               ch + ".cancelAllNotification()V()",
                               ch + ".getUUID()Ljava/lang/String;()",
                           }))
        << log.joined();
    EXPECT_TRUE(log.contains("make Notification", false));
    EXPECT_TRUE(log.contains("newNotification exists", false));
    EXPECT_TRUE(log.contains("cancel All Notification", false));
    EXPECT_TRUE(log.contains("cancelAllNotification exists", false));
    EXPECT_TRUE(log.contains("getUUID exists", false));
    EXPECT_FALSE(log.contains("dev-device-0001")) << "the device id is not logged";
}

TEST_F(JavaBridge, ConstantsOfTheChannel) {
    EXPECT_STREQ(JFunction::getPackgeName(), "com/hanvelot/quorbel/HanvelotGame");
    EXPECT_STREQ(JFunction::getPlatformName(), "quorbel");
}

TEST_F(JavaBridge, MissingMethodsAreLoggedAndSkipped) {
    // Removing the methods from the simulated class makes the lookups fail, as they would with a
    // Java class that lacks them.
    java().undefine(kChannel, "newNotification");
    java().undefine(kChannel, "cancelAllNotification");
    java().undefine(kChannel, "getUUID");
    java().undefine(kChannel, "userLogin");
    registerLocalNotification(10, "text", 0);
    unregisterLocalNotification();
    // Without the method the result is an empty string and not null, so callers can read it as
    // text.
    EXPECT_STREQ(getAndroidDeviceId(), "");
    JFunction::getJFunc("userLogin", "()V");
    EXPECT_TRUE(java().calls().empty());
    EXPECT_TRUE(log.contains("newNotification method not exists", false));
    EXPECT_TRUE(log.contains("cancelAllNotification method not exists", false));
    EXPECT_TRUE(log.contains("getUUID does not exist", false));
    EXPECT_FALSE(log.contains("getUUID exists", false));
    // getJFunc has no message of its own for a certain method, so the lookup's message gives
    // class, name and signature.
    EXPECT_TRUE(log.contains("no static method com/hanvelot/quorbel/HanvelotGame.userLogin()V"));
}

// A lookup needs the exact class, name and signature, as in JNI: setJPushAlias exists with (J)V,
// so asking for (I)V finds nothing. Finding a method does not call it, which the empty call list
// at the end confirms.
TEST_F(JavaBridge, AnotherSignatureIsNotFound) {
    EXPECT_FALSE(java::findStaticMethod(kChannel, "userLogin", "(I)V"));
    EXPECT_FALSE(java::findStaticMethod(kChannel, "setJPushAlias", "(I)V"));
    EXPECT_FALSE(java::findStaticMethod("com/hanvelot/missing/Nothing", "userLogin", "()V"));
    // A signature needs a return type after the parentheses, and "()" has none.
    EXPECT_FALSE(java::findStaticMethod(kChannel, "userLogin", "()"));  // malformed
    EXPECT_TRUE(java::findStaticMethod(kChannel, "userLogin", "()V"));
    EXPECT_TRUE(java().calls().empty());
}

// Arguments are compared with the signature before anything is sent. A mismatch returns false and
// leaves no record, where real JNI would have undefined behaviour.
TEST_F(JavaBridge, ArgumentsThatDoNotMatchTheSignatureAreNotSent) {
    auto m = java::findStaticMethod(kChannel, "newNotification", "(Ljava/lang/String;I)V");
    ASSERT_TRUE(m);
    EXPECT_FALSE(java::callVoid(*m, {int32_t{5}, std::string("text")}));    // swapped
    EXPECT_FALSE(java::callVoid(*m, {std::string("text")}));                // too few
    // The arguments are right here, but the method returns void and callString needs a String
    // result.
    EXPECT_FALSE(java::callString(*m, {std::string("text"), int32_t{5}}));  // not a String method
    EXPECT_TRUE(java().calls().empty());
    // An empty Value stands for Java null, which fits a String parameter. It is recorded as null
    // and not turned into "".
    EXPECT_TRUE(java::callVoid(*m, {Value{}, int32_t{5}}));  // a null String is fine
    ASSERT_EQ(java().calls().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(java().calls()[0].args[0]));
}

TEST_F(JavaBridge, UserPayWidensTheLongWithItsSign) {
    const char* sig =
        "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    JFunction::userPay("userPay", sig, 1, "a", nullptr, -1, "c", "d", "e");
    JFunction::userPay("userPay", sig, 1, "a", "b", 2147483647, "c", "d", "e");
    auto calls = java().callsOf("userPay");
    ASSERT_EQ(calls.size(), 2u);
    // The amount becomes a 64-bit long with its sign kept: -1 stays -1 and does not turn into
    // 4294967295. The alias test below needs the opposite treatment.
    EXPECT_EQ(std::get<int64_t>(calls[0].args[3]), -1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[0].args[2]));  // null string stays null
    EXPECT_EQ(std::get<int64_t>(calls[1].args[3]), 2147483647);
}

TEST_F(JavaBridge, PushAliasIsWidenedWithoutSign) {
    // User ids are unsigned, so the top bit is part of the number. Widening through a signed int
    // would turn 2147483648 into -2147483648 and 4294967295 into -1.
    for (unsigned uid : {0u, 1u, 2147483648u, 4294967295u}) JFunction::setJPushAlias(uid);
    auto calls = java().callsOf("setJPushAlias");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::get<int64_t>(calls[0].args[0]), 0);
    EXPECT_EQ(std::get<int64_t>(calls[1].args[0]), 1);
    EXPECT_EQ(std::get<int64_t>(calls[2].args[0]), 2147483648LL);
    EXPECT_EQ(std::get<int64_t>(calls[3].args[0]), 4294967295LL);
}

TEST_F(JavaBridge, DeviceIdIsCutTo1023Bytes) {
    // The test changes the id between calls and sees the new value each time, so createUUID asks
    // Java again and does not keep the first answer.
    java().setDeviceId(std::string(2000, 'x'));
    const char* id = createUUID();
    // At most 1023 bytes of text are kept. The same rule in copyDeviceId leaves one byte of the
    // buffer for the terminator.
    EXPECT_EQ(std::string(id), std::string(1023, 'x'));

    // A character that would be split is left out whole.
    java().setDeviceId(std::string(1022, 'y') + "\xC3\xA9" + "z");
    // The é takes two bytes, so the text up to it is 1024 bytes long. A cut at 1023 would leave a
    // lone \xC3, which is not valid UTF-8, so the result stops at 1022.
    EXPECT_EQ(std::string(createUUID()), std::string(1022, 'y'));

    java().setDeviceId("short-id");
    // A short id after a long one must end at its own length, with nothing left over from the
    // earlier text.
    EXPECT_STREQ(createUUID(), "short-id");

    char small[4];
    // The size includes the terminator, and the returned count does not: four bytes hold "abc",
    // and the result is 3.
    EXPECT_EQ(copyDeviceId(small, sizeof small, "abcdef"), 3u);
    EXPECT_STREQ(small, "abc");
    // A null source counts as an empty text. The buffer is still written, so the earlier "abc"
    // does not remain.
    EXPECT_EQ(copyDeviceId(small, sizeof small, nullptr), 0u);
    EXPECT_STREQ(small, "");
}

TEST_F(JavaBridge, DeviceIdTextLivesUntilTheEndOfTheFrame) {
    // The pool may already hold objects, so the test measures growth and not a fixed size.
    size_t before = engine::FramePool::current().size();
    // The call adds one object to the frame pool to keep the text alive. The pointer is good until
    // the pool is drained, so code that needs the id for longer must copy it.
    const char* id = getAndroidDeviceId();
    EXPECT_EQ(engine::FramePool::current().size(), before + 1);
    EXPECT_STREQ(id, "dev-device-0001");
}

TEST_F(JavaBridge, StandInAnswersTheLoginOnTheNextFrameThroughTheChannelEntry) {
    // Connects the native sendToken entries. Without them the simulated answer would find nothing
    // to call.
    Game::NativeEntries::install();
    std::vector<std::string> logins;
    Game::platformHooks().android_quorbel_login = [&](uint32_t uid, const std::string& token, bool relogin) {
        logins.push_back(std::to_string(uid) + " " + token + (relogin ? " relogin" : " first"));
    };
    java().setDevelopmentAccount(777, "secret-dev-token");
    JFunction::getJFunc("userLogin", "()V");
    // The answer is queued during the call and does not run inside it, so the code that asks for a
    // login finishes before its hook is called.
    EXPECT_TRUE(logins.empty()) << "the answer waits for the next frame";
    EXPECT_EQ(java::pendingCallbackCount(), 1u);
    EXPECT_EQ(java::runPendingCallbacks(), 1u);
    EXPECT_EQ(logins, (std::vector<std::string>{"777 secret-dev-token first"}));

    // The relogin flag is read from getisLogin when the answer arrives. The first login ran
    // without this hook and counted as not logged in.
    Game::platformHooks().getisLogin = [] { return true; };
    JFunction::getJFunc("userLogin", "()V");
    java::runPendingCallbacks();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1], "777 secret-dev-token relogin");
    EXPECT_TRUE(log.contains("quorbel sendToken uid:777"));
    // The hook gets the token in full, while the log line carries just the uid.
    EXPECT_FALSE(log.contains("secret-dev-token")) << log.joined();
}

TEST_F(JavaBridge, DevelopmentSettingsComeFromXml) {
    EXPECT_TRUE(java().loadSettings(R"(<dev-channel device-id="dev-42" uid="4242" token="tok-42"/>)"));
    EXPECT_EQ(java().deviceId(), "dev-42");
    EXPECT_EQ(java().developmentUid(), 4242);
    EXPECT_EQ(java().developmentToken(), "tok-42");
    // An attribute that is left out keeps its earlier value, so the uid is still 4242 after a file
    // that sets just the token.
    EXPECT_TRUE(java().loadSettings(R"(<dev-channel token="only-token"/>)"));
    EXPECT_EQ(java().developmentUid(), 4242);
    EXPECT_EQ(java().developmentToken(), "only-token");
    // Three ways to be rejected: a number followed by other characters, a different root element,
    // and XML that does not parse.
    EXPECT_FALSE(java().loadSettings("<dev-channel uid=\"12x\"/>"));
    EXPECT_FALSE(java().loadSettings("<other/>"));
    EXPECT_FALSE(java().loadSettings("<dev-channel"));
    EXPECT_FALSE(log.contains("only-token"));
}

TEST_F(JavaBridge, StandInEndsTheIntroVideoOnTheNextFrame) {
    Game::NativeEntries::install();
    std::vector<std::string> steps;
    Game::platformHooks().resumeMusic = [&] { steps.push_back("resumeMusic"); };
    Game::platformHooks().setisVideoPlayeing = [&](bool v) {
        steps.push_back(v ? "playing" : "not playing");
    };
    JFunction::getJFunc("playVideoCG", "()V");
    EXPECT_TRUE(steps.empty());
    java::runPendingCallbacks();
    // The music resumes before the playing flag is cleared. Nothing happens until the queue is
    // pumped, as with the login answer.
    EXPECT_EQ(steps, (std::vector<std::string>{"resumeMusic", "not playing"}));
}

// A pump runs the callbacks that were waiting when it began. If it also ran those added meanwhile,
// a callback that posts itself again would keep the pump from ever ending.
TEST_F(JavaBridge, CallbacksQueuedDuringAPumpWaitForTheNextOne) {
    std::vector<int> ran;
    java::postToEngineThread([&] {
        ran.push_back(1);
        java::postToEngineThread([&] { ran.push_back(2); });
    });
    uint64_t frame = java::pumpedFrames();
    EXPECT_EQ(java::runPendingCallbacks(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(java::runPendingCallbacks(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(java::runPendingCallbacks(), 0u);
    // Three pumps add three frames, the empty one included, so the counter measures pumps and not
    // callbacks. The start value is read first because the test does not rely on it being zero.
    EXPECT_EQ(java::pumpedFrames(), frame + 3);
}

TEST_F(JavaBridge, CallsRecordTheFrame) {
    // One pump first makes the frame number at least 1, so a record whose frame was never filled
    // in could not pass by being 0.
    java::runPendingCallbacks();
    uint64_t frame = java::pumpedFrames();
    JFunction::getJFunc("showSetting", "()V");
    ASSERT_EQ(java().calls().size(), 1u);
    EXPECT_EQ(java().calls()[0].frame, frame);
}

TEST_F(JavaBridge, ALongRunKeepsTheLatestCallsOnly) {
    const size_t bound = java::SimulatedJava::kMaxCalls;
    // Ten calls past the limit force old ones out, and a last call with another name shows that
    // the newest is kept. Kept and dropped calls together must come to bound + 11.
    for (size_t i = 0; i < bound + 10; ++i) JFunction::getJFunc("showSetting", "()V");
    JFunction::getJFunc("userLogout", "()V");
    const size_t made = bound + 11;
    EXPECT_LE(java().calls().size(), bound);
    EXPECT_EQ(java().calls().size() + java().droppedCalls(), made);
    EXPECT_EQ(java().calls().back().method, "userLogout");
    java().clearCalls();
    EXPECT_EQ(java().droppedCalls(), 0u);
}

TEST_F(JavaBridge, NativeCallWithoutAnEntryIsLogged) {
    // This test does not install the native entries, so the call finds no function and returns
    // false.
    EXPECT_FALSE(
        java::callNative(kChannel, "sendToken", "(JLjava/lang/String;)V", {int64_t{1}, std::string("t")}));
    EXPECT_TRUE(log.contains("no native method com/hanvelot/quorbel/HanvelotGame.sendToken"));
    // The search includes the quotes because a bare t occurs in the message itself. Arguments can
    // hold a token, so the message stops at the method name.
    EXPECT_FALSE(log.contains("\"t\""));
}

TEST_F(JavaBridge, BuyProductGoesThroughTheHomeVillage) {
    // With no hook the request is dropped and not kept for later: when the hook is set, just 12
    // arrives and 3 does not.
    JFunction::buyProduct(3);  // no village yet: logged, nothing else
    std::vector<unsigned> bought;
    Game::platformHooks().buyProductForAndroidQuorbel = [&](unsigned id) { bought.push_back(id); };
    JFunction::buyProduct(12);
    EXPECT_EQ(bought, (std::vector<unsigned>{12}));
}

TEST_F(JavaBridge, KeychainKeepsNothingAndHoldsNoBuiltInPassword) {
    // The value passed here is not stored, although the call returns 1. getPasswordForUsername
    // gives back what setKeychainPassword was last given, and null resets that to an empty string.
    EXPECT_EQ(storeUsername("user", "value"), 1);
    EXPECT_EQ(deleteItemForUsername(), 1);
    EXPECT_STREQ(getPasswordForUsername(), "");
    setKeychainPassword("configured");
    EXPECT_STREQ(getPasswordForUsername(), "configured");
    setKeychainPassword(nullptr);
    EXPECT_STREQ(getPasswordForUsername(), "");
}

TEST_F(JavaBridge, UncalledHelpers) {
    // These helpers go to classes other than kChannel, so the expected texts spell out the class
    // names. playVideo makes no Java call and adds nothing to the list.
    alipayBuy(6, 1.5f);
    openURL("http://127.0.0.1/");
    playVideo("intro.mp4", nullptr);
    EXPECT_EQ(described(),
              (std::vector<std::string>{
                  "com/hanvelot/game/HanvelotGame.alipayBuy(IF)V(6, 1.500000f)",
                  "com/hanvelot/engine/EngineActivity.openURL(Ljava/lang/String;)V(\"http://127.0.0.1/\")",
              }));
    EXPECT_TRUE(log.contains("alipayBuy exists", false));
    java().undefine("com/hanvelot/game/HanvelotGame", "alipayBuy");
    alipayBuy(6, 1.5f);
    // The message has two spaces before "not", and the search text has to match them.
    EXPECT_TRUE(log.contains("alipayBuy  not exists", false));
}

// These conversions work without platform state, so plain TEST is enough.
TEST(JavaStrings, Utf8AndUtf16RoundTrip) {
    for (std::string s : {"", "plain", "中文", "é", "\xF0\x9F\x98\x80 emoji"}) {
        EXPECT_EQ(java::utf16ToUtf8(java::utf8ToUtf16(s)), s);
    }
    // U+1F600 lies above U+FFFF and needs a surrogate pair. Subtracting 0x10000 leaves 0xF600: the
    // upper ten bits, 0x3D, give D83D, and the lower ten, 0x200, give DE00.
    EXPECT_EQ(java::utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
    // Malformed input becomes U+FFFD, never a crash or a read past the end.
    EXPECT_EQ(java::utf8ToUtf16("a\xC3"), std::u16string(u"a\xFFFD"));
    // A continuation byte with no lead byte costs one U+FFFD, and decoding goes on with the next
    // character.
    EXPECT_EQ(java::utf8ToUtf16("\x80x"), std::u16string(u"\xFFFDx"));
    // Decoded loosely, these two bytes would give '/', which has a shorter form. Each byte is
    // replaced separately, hence two replacement characters.
    EXPECT_EQ(java::utf8ToUtf16("\xC0\xAF"), std::u16string(u"\xFFFD\xFFFD"));  // overlong
    // Half of a surrogate pair has no UTF-8 form, so it becomes U+FFFD, whose bytes are EF BF BD.
    EXPECT_EQ(java::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace

#include "AppDelegate/ProductManager.h"

namespace {

TEST_F(JavaBridge, TebbinExtendDataUsesTheNamedMethod) {
    const char* sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // The method name comes from the caller, so whether it exists is known just at the call. The
    // missing method is skipped, and the same call works once define() has added it.
    JFunction::tebbinSdkSubmitExtendData("submitExtendData", sig, "a", "b", "c");  // the class lacks it
    EXPECT_TRUE(java().calls().empty());
    java().define(kChannel, "submitExtendData", sig);
    JFunction::tebbinSdkSubmitExtendData("submitExtendData", sig, "a", "b", "c");
    EXPECT_EQ(described(), (std::vector<std::string>{std::string(kChannel) + ".submitExtendData" + sig +
                                                     "(\"a\", \"b\", \"c\")"}));
}

TEST_F(JavaBridge, ProductManagerIsOneInstanceThatDoesNothing) {
    auto* pm = Game::ProductManager::sharedManager();
    EXPECT_EQ(pm, Game::ProductManager::sharedManager());
    // A null observer is accepted. None of these four calls reaches Java, which the empty list
    // confirms.
    pm->registerObserver(nullptr);
    pm->handleUncompleteTransaction();
    pm->buyProduct("gems_500");
    pm->alertTransactionResult(0);
    EXPECT_TRUE(java().calls().empty());
}

}  // namespace
