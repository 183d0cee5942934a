/*
 * Turns calls from the game into static Java method calls: a method is looked up by class, name
 * and JNI signature, and is called when the lookup succeeds. The channel-specific calls share one
 * helper and take the name and signature from the caller; the others fix their own. Buying a
 * product goes through a platform hook instead of Java. Returned text has differing lifetimes: the
 * raw device id belongs to the frame pool, while the copied id and the keychain password live in
 * file-level storage.
 */
#include "AppDelegate/JFunction.h"

#include <cstring>
#include <string>

#include "AppDelegate/PlatformHooks.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/java.h"
#include "platform/java_classes.h"

namespace java = platform::java;

namespace {

constexpr const char* kPackageName = java::classes::kChannel;
constexpr const char* kPlatformName = "quorbel";
constexpr const char* kAlipayClass = java::classes::kGame;
constexpr const char* kOpenUrlClass = java::classes::kEngineActivity;

char g_uuidBuffer[kDeviceIdBufferSize];
std::string g_keychainPassword;

// A null C string goes to Java as a null reference.
java::Value text(const char* s) { return s ? java::Value{std::string(s)} : java::Value{}; }

// Arguments must match the signature in order and type, since the caller supplies both separately.
// A missing method is skipped without a log line.
void callChannel(const char* name, const char* signature, const std::vector<java::Value>& args) {
    if (auto m = java::findStaticMethod(kPackageName, name, signature)) java::callVoid(*m, args);
}

// Text handed to the engine's reference counting: lives until the frame pool drains.
struct ManagedText : engine::RefCounted {
    explicit ManagedText(std::string t) : text(std::move(t)) {}
    std::string text;
};

}  // namespace

void JFunction::getJFunc(const char* name, const char* signature) { callChannel(name, signature, {}); }

void JFunction::userPay(const char* name, const char* signature, int value, const char* s1, const char* s2,
                        int longValue, const char* s3, const char* s4, const char* s5) {
    // The C++ type of each element selects the Java type, so the signature has to read int, two
    // strings, long, three strings; the casts keep the 32-bit and 64-bit values apart.
    callChannel(
        name, signature,
        {int32_t{value}, text(s1), text(s2), static_cast<int64_t>(longValue), text(s3), text(s4), text(s5)});
}

void JFunction::setSarvexUserInfo(const char* name, const char* signature, const char* s1, const char* s2,
                                  const char* s3) {
    callChannel(name, signature, {text(s1), text(s2), text(s3)});
}

void JFunction::tebbinSdkSubmitExtendData(const char* name, const char* signature, const char* s1,
                                          const char* s2, const char* s3) {
    callChannel(name, signature, {text(s1), text(s2), text(s3)});
}

void JFunction::toDownLoadPage(const char* name, const char* signature, const char* url) {
    callChannel(name, signature, {text(url)});
}

void JFunction::setJPushAlias(unsigned uid) {
    // A uid of 4000000000 arrives as that same number; as a Java int it would read -294967296.
    callChannel("setJPushAlias", "(J)V", {static_cast<int64_t>(static_cast<uint64_t>(uid))});
}

void JFunction::buyProduct(unsigned id) {
    auto& hook = Game::platformHooks().buyProductForAndroidQuorbel;
    if (!hook) {
        engine::log("buyProduct %u: no home village to buy through\n", id);
        return;
    }
    hook(id);
}

const char* JFunction::getPackgeName() { return kPackageName; }
const char* JFunction::getPlatformName() { return kPlatformName; }

const char* getAndroidDeviceId() {
    auto m = java::findStaticMethod(kPackageName, "getUUID", "()Ljava/lang/String;");
    if (!m) {
        engine::log("getUUID does not exist");
        return "";
    }
    engine::log("getUUID exists");
    auto id = java::callString(*m);
    if (!id) return "";
    // The pointer refers to text inside the managed object, so it dies with that object; copy it
    // to keep it beyond the frame.
    return engine::manage(new ManagedText(std::move(*id)))->text.c_str();
}

size_t copyDeviceId(char* buffer, size_t size, const char* id) {
    // Without room for a terminator nothing is written, so the buffer keeps its old content.
    if (!buffer || size == 0) return 0;
    size_t n = id ? std::strlen(id) : 0;
    // Example: size 4 and "ab" plus a three-byte character give n = 5, cut to 3. id[3], the first
    // dropped byte, is a continuation byte, so n falls to 2; id[2] is a lead byte and the loop
    // stops, keeping "ab".
    if (n > size - 1) {
        n = size - 1;
        // Do not keep half a character.
        while (n > 0 && (static_cast<unsigned char>(id[n]) & 0xC0) == 0x80) --n;
    }
    // A null id gives n = 0, which must not reach memcpy.
    if (n) std::memcpy(buffer, id, n);
    buffer[n] = '\0';
    return n;
}

// Copying lets the id outlive the frame. Each call rewrites the same buffer, so earlier results
// show the new content too.
const char* createUUID() {
    copyDeviceId(g_uuidBuffer, sizeof g_uuidBuffer, getAndroidDeviceId());
    return g_uuidBuffer;
}

void registerLocalNotification(int seconds, const char* message, int) {
    engine::log("make Notification");
    auto m = java::findStaticMethod(kPackageName, "newNotification", "(Ljava/lang/String;I)V");
    if (!m) {
        engine::log("newNotification method not exists");
        return;
    }
    engine::log("newNotification exists");
    // Java takes the message first and the seconds second, the reverse of the C++ parameters.
    java::callVoid(*m, {text(message), int32_t{seconds}});
}

void unregisterLocalNotification() {
    engine::log("cancel All Notification");
    auto m = java::findStaticMethod(kPackageName, "cancelAllNotification", "()V");
    if (!m) {
        engine::log("cancelAllNotification method not exists");
        return;
    }
    engine::log("cancelAllNotification exists");
    java::callVoid(*m);
}

int storeUsername(const char*, const char*) { return 1; }
int deleteItemForUsername() { return 1; }
// The pointer stays valid until setKeychainPassword changes the string.
const char* getPasswordForUsername() { return g_keychainPassword.c_str(); }
// Null becomes empty text, because a std::string cannot be assigned from a null pointer.
void setKeychainPassword(const char* password) { g_keychainPassword = password ? password : ""; }

void alipayBuy(int id, float money) {
    engine::log("alipayBuy");
    auto m = java::findStaticMethod(kAlipayClass, "alipayBuy", "(IF)V");
    if (!m) {
        engine::log("alipayBuy  not exists");
        return;
    }
    engine::log("alipayBuy exists");
    java::callVoid(*m, {int32_t{id}, money});
}

void openURL(const char* url) {
    if (auto m = java::findStaticMethod(kOpenUrlClass, "openURL", "(Ljava/lang/String;)V"))
        java::callVoid(*m, {text(url)});
}

void playVideo(const char*, engine::RefCounted*) {}
