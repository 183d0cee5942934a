// Calls from the game to the Java side of the app (device id, local notifications, channel
// login, logout, payment, video, download page, push alias), through platform/java.h.
#pragma once

#include <cstddef>

namespace engine {
class RefCounted;
}

class JFunction {
public:
    // The named static void method of the channel class, without arguments; nothing when missing.
    static void getJFunc(const char* name, const char* signature);
    // (int, s1, s2, long, s3, s4, s5); the long is the 32-bit value widened with its sign.
    static void userPay(const char* name, const char* signature, int value, const char* s1, const char* s2,
                        int longValue, const char* s3, const char* s4, const char* s5);
    static void setSarvexUserInfo(const char* name, const char* signature, const char* s1, const char* s2,
                                  const char* s3);
    static void tebbinSdkSubmitExtendData(const char* name, const char* signature, const char* s1,
                                          const char* s2, const char* s3);
    static void toDownLoadPage(const char* name, const char* signature, const char* text);
    // "setJPushAlias" "(J)V" with the uid widened to 64 bits without sign.
    static void setJPushAlias(unsigned uid);
    // Starts buying a gem pack through the home village.
    static void buyProduct(unsigned id);

    static const char* getPackgeName();    // platform::java::classes::kChannel
    static const char* getPlatformName();  // "quorbel"
};

// Size of the device-id buffers (at most 1023 bytes of text are kept).
inline constexpr size_t kDeviceIdBufferSize = 1024;

// The device id from Java, as an engine-managed text valid until the end of the frame; empty
// when the method is missing.
const char* getAndroidDeviceId();
// The device id copied into its static buffer.
const char* createUUID();
// Copies `id` into `buffer` (size bytes), cut to size - 1 bytes at a UTF-8 character boundary;
// returns the length kept.
size_t copyDeviceId(char* buffer, size_t size, const char* id);

void registerLocalNotification(int seconds, const char* text, int unused);
void unregisterLocalNotification();

// Keychain of other platforms: nothing is kept here.
int storeUsername(const char* user, const char* value);
int deleteItemForUsername();
// The configured keychain password (no password is built in; empty unless configured).
const char* getPasswordForUsername();
void setKeychainPassword(const char* password);

void alipayBuy(int id, float money);
void openURL(const char* url);
void playVideo(const char* name, engine::RefCounted* layer);
