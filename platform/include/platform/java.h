// The bridge to the Java side of the app.
//
// Native -> Java: static methods are looked up by class, name and signature and called. With a
// Java VM (handed over at library load, setVm) this is real JNI; without one (the desktop host and
// most tests) the calls go to the in-process stand-in of the Java side (simulatedJava()), which
// records the latest of them and answers like a development channel would.
//
// Java -> native: the Java side calls the exported native entries. The stand-in reaches the same
// entries through the native table (registerNative/callNative), which the game fills with the C++
// bodies behind its exported symbols.
//
// Everything runs on the engine's thread. Work that the Java side delivers "later" (the stand-in's
// answer to a login, the end of a video) waits in the pending-callback queue, which whoever drives
// the frame (the game manager or the director) pumps once per frame with runPendingCallbacks().
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::java {

// A Java argument or result: monostate is a null reference (or no result), the others map to
// Java int (also byte, char, short), long, float, double, boolean and String.
using Value = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

// Readable form for logs of the stand-in and for test failure messages ("null", "42", "\"text\"").
std::string describe(const Value& value);

// One call recorded by the stand-in. `frame` is the number of pumps (runPendingCallbacks) so far.
struct Call {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<Value> args;
    uint64_t frame = 0;
};

// ---- The Java VM ----------------------------------------------------------------------------

void setVm(JavaVM* vm);
JavaVM* vm();
// The JNI environment of the calling thread (attached on first use); null without a VM.
JNIEnv* currentEnv();

// ---- Static methods ---------------------------------------------------------------------------

// A static method that was found. Holds the local reference of its class (JNI path), freed when
// the handle goes away, so keep it only for the call.
class StaticMethod {
public:
    StaticMethod(std::string className, std::string method, std::string signature, JNIEnv* env = nullptr,
                 jclass cls = nullptr, jmethodID id = nullptr);
    StaticMethod(StaticMethod&& other) noexcept;
    StaticMethod& operator=(StaticMethod&& other) noexcept;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod();

    const std::string& className() const { return className_; }
    const std::string& method() const { return method_; }
    const std::string& signature() const { return signature_; }
    JNIEnv* env() const { return env_; }
    jclass javaClass() const { return class_; }
    jmethodID id() const { return id_; }

private:
    void reset();

    std::string className_;
    std::string method_;
    std::string signature_;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID id_ = nullptr;
};

// Looks the method up. A missing class, a missing method or another signature gives nullopt with
// a log line; any pending Java exception is cleared, so the game goes on.
std::optional<StaticMethod> findStaticMethod(const char* className, const char* method,
                                             const char* signature);

// Calls a method whose signature returns void. The arguments must match the signature's
// parameters (Value kinds as above); a mismatch or a Java exception is logged (the exception is
// cleared) and gives false.
bool callVoid(const StaticMethod& method, const std::vector<Value>& args = {});

// Calls a method that returns java.lang.String; the text comes back as UTF-8. nullopt when the
// call failed (logged) or Java returned null.
std::optional<std::string> callString(const StaticMethod& method, const std::vector<Value>& args = {});

// ---- Strings across JNI ---------------------------------------------------------------------

// UTF-8 <-> UTF-16 with U+FFFD for malformed input (JNI's own "modified UTF-8" is not used, so
// characters outside the BMP survive the trip).
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// A Java string as UTF-8; nullopt for a null reference.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text);
// A new local Java string from UTF-8 (null when the VM is out of memory; the exception is cleared).
jstring newString(JNIEnv* env, std::string_view utf8);

// ---- Java -> native --------------------------------------------------------------------------

using NativeMethod = std::function<void(const std::vector<Value>& args)>;
void registerNative(const std::string& className, const std::string& method, const std::string& signature,
                    NativeMethod body);
void clearNatives();
// Calls a registered native method as the Java side would; false (logged) when none matches.
bool callNative(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<Value>& args);

// ---- Pending callbacks (delivered on the engine thread, one pump per frame) ------------------

void postToEngineThread(std::function<void()> callback);
// Runs the callbacks queued before this call (those they queue wait for the next pump) and
// counts one frame. Returns how many ran.
size_t runPendingCallbacks();
size_t pendingCallbackCount();
uint64_t pumpedFrames();
void clearPendingCallbacks();

// ---- The in-process stand-in of the Java side -----------------------------------------------

// The stand-in plays the classes of platform/java_classes.h.

class SimulatedJava {
public:
    using Handler = std::function<Value(const std::vector<Value>& args)>;

    SimulatedJava();

    // Declares a static method (an empty handler answers null); redefining replaces it.
    void define(const std::string& className, const std::string& method, const std::string& signature,
                Handler handler = {});
    // Removes the method under every signature (the class then lacks it).
    void undefine(const std::string& className, const std::string& method);
    bool defines(const std::string& className, const std::string& method, const std::string& signature) const;

    // Records the call and runs the handler (the bridge's back end; the method must be defined).
    Value invoke(const std::string& className, const std::string& method, const std::string& signature,
                 const std::vector<Value>& args);

    // The latest calls only (at most kMaxCalls; the oldest go first in a long run).
    static constexpr size_t kMaxCalls = 10000;
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& method) const;
    // Calls let go to keep the bound since the last clearCalls() or reset().
    size_t droppedCalls() const { return droppedCalls_; }
    void clearCalls() {
        calls_.clear();
        droppedCalls_ = 0;
    }

    // The development channel's settings: the device id that getUUID answers and the account that
    // answers userLogin. Defaults: "dev-device-0001", uid 10001, token "dev-token".
    void setDeviceId(std::string id) { deviceId_ = std::move(id); }
    const std::string& deviceId() const { return deviceId_; }
    void setDevelopmentAccount(int64_t uid, std::string token);
    int64_t developmentUid() const { return devUid_; }
    const std::string& developmentToken() const { return devToken_; }
    // Reads the settings from XML: <dev-channel device-id="..." uid="..." token="..."/>, every
    // attribute optional. False (logged) when the text is not such a document.
    bool loadSettings(const std::string& xmlText);

    // Back to the default methods and settings, no calls recorded.
    void reset();

private:
    void defineDefaults();

    struct Method {
        std::string className;
        std::string method;
        std::string signature;
        Handler handler;
    };
    std::vector<Method> methods_;
    std::vector<Call> calls_;
    size_t droppedCalls_ = 0;
    std::string deviceId_;
    int64_t devUid_ = 0;
    std::string devToken_;
};

SimulatedJava& simulatedJava();

}  // namespace platform::java
