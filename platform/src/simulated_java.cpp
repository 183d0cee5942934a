// The in-process stand-in of the Java side: a development channel that records the latest calls.
#include <cstdlib>

#include <rapidxml.hpp>

#include "engine/log.h"
#include "engine/xml_text.h"
#include "platform/java.h"
#include "platform/java_classes.h"

namespace platform::java {

namespace {

constexpr const char* kTag = "SimulatedJava";
constexpr const char* kDefaultDeviceId = "dev-device-0001";
constexpr int64_t kDefaultUid = 10001;
constexpr const char* kDefaultToken = "dev-token";

}  // namespace

// Construction goes through reset(), so a new instance and a reset one start in the same state.
SimulatedJava::SimulatedJava() { reset(); }

SimulatedJava& simulatedJava() {
    static SimulatedJava instance;
    return instance;
}

// Overloads are separate entries because the signature is part of the key. Defining an existing
// one replaces its handler, which is how a default can be overridden.
void SimulatedJava::define(const std::string& className, const std::string& method,
                           const std::string& signature, Handler handler) {
    for (auto& m : methods_) {
        if (m.className == className && m.method == method && m.signature == signature) {
            m.handler = std::move(handler);
            return;
        }
    }
    methods_.push_back({className, method, signature, std::move(handler)});
}

void SimulatedJava::undefine(const std::string& className, const std::string& method) {
    // The signature is not compared, so all overloads of the method go at once.
    std::erase_if(methods_, [&](const Method& m) { return m.className == className && m.method == method; });
}

bool SimulatedJava::defines(const std::string& className, const std::string& method,
                            const std::string& signature) const {
    for (const auto& m : methods_) {
        if (m.className == className && m.method == method && m.signature == signature) return true;
    }
    return false;
}

// Records the call, then runs its handler. A method defined without a handler answers null, which
// suits void methods.
Value SimulatedJava::invoke(const std::string& className, const std::string& method,
                            const std::string& signature, const std::vector<Value>& args) {
    // Trimming before the append keeps the list within kMaxCalls.
    if (calls_.size() >= kMaxCalls) {
        // Half at a time, so a long run pays one move per kMaxCalls / 2 calls.
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxCalls / 2));
        droppedCalls_ += kMaxCalls / 2;
    }
    // Recorded before the handler runs, so calls made from inside a handler come after their
    // cause. The frame number shows between which callback runs the call happened.
    calls_.push_back({className, method, signature, args, pumpedFrames()});
    for (const auto& m : methods_) {
        if (m.className == className && m.method == method && m.signature == signature) {
            Handler handler = m.handler;  // a handler may redefine methods
            return handler ? handler(args) : Value{};
        }
    }
    // An undefined method answers null as well; callStatic asks defines() first and reports that
    // case itself.
    return Value{};
}

// Matches the method name alone, across classes and signatures, and returns copies in call order.
std::vector<Call> SimulatedJava::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const auto& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

// Takes effect with the next userLogin. A login answer already queued keeps the account it
// captured.
void SimulatedJava::setDevelopmentAccount(int64_t uid, std::string token) {
    devUid_ = uid;
    devToken_ = std::move(token);
}

// Attributes that are absent leave the current values alone, so a settings file may name just the
// ones it changes.
bool SimulatedJava::loadSettings(const std::string& xmlText) {
    std::string text = xmlText;  // rapidxml parses in place
    rapidxml::xml_document<> doc;
    try {
        // The parser recurses for nested elements, so the depth is checked before it runs.
        // Throwing its own error type sends this case through the same handler as a syntax error.
        if (!engine::xmlDepthWithin({text.data(), text.size()}))
            throw rapidxml::parse_error("elements nested too deep", text.data());
        doc.parse<0>(text.data());
    } catch (const rapidxml::parse_error& e) {
        engine::logTagged(engine::LogLevel::Error, kTag, "development settings: %s", e.what());
        return false;
    }
    rapidxml::xml_node<>* root = doc.first_node("dev-channel");
    if (!root) {
        engine::logTagged(engine::LogLevel::Error, kTag, "development settings: no dev-channel element");
        return false;
    }
    if (auto* a = root->first_attribute("device-id")) deviceId_ = a->value();
    if (auto* a = root->first_attribute("uid")) {
        char* end = nullptr;
        long long uid = std::strtoll(a->value(), &end, 10);
        // The first test catches text without any digits, the second one anything after the
        // number: "12" passes, "12x" and an empty value do not.
        if (end == a->value() || *end != '\0') {
            engine::logTagged(engine::LogLevel::Error, kTag, "development settings: uid is not a number");
            return false;
        }
        devUid_ = uid;
    }
    if (auto* a = root->first_attribute("token")) devToken_ = a->value();
    return true;
}

// Also forgets methods added or overridden through define(), then puts the default set back.
void SimulatedJava::reset() {
    methods_.clear();
    clearCalls();
    deviceId_ = kDefaultDeviceId;
    devUid_ = kDefaultUid;
    devToken_ = kDefaultToken;
    defineDefaults();
}

void SimulatedJava::defineDefaults() {
    const std::string ch = classes::kChannel;
    // Reads the device id at call time, so a later loadSettings() changes the answer.
    define(ch, "getUUID", "()Ljava/lang/String;",
           [this](const std::vector<Value>&) { return Value{deviceId_}; });
    define(ch, "newNotification", "(Ljava/lang/String;I)V");
    define(ch, "cancelAllNotification", "()V");
    // The channel answers a login on the next frame with its account, through the native entry
    // the real Java side would call.
    define(ch, "userLogin", "()V", [this](const std::vector<Value>&) {
        // The account is copied now, so the queued answer does not depend on changes made before
        // it runs.
        int64_t uid = devUid_;
        std::string token = devToken_;
        // Posting makes the answer arrive after userLogin has returned, so the caller is not
        // re-entered in the middle of its own call.
        postToEngineThread([uid, token] {
            callNative(classes::kChannel, "sendToken", classes::kSendTokenSignature, {uid, token});
        });
        return Value{};
    });
    define(ch, "userLogout", "()V");
    // The intro video "ends" on the next frame.
    define(ch, "playVideoCG", "()V", [](const std::vector<Value>&) {
        // If nothing is registered under this name, callNative only logs a warning.
        postToEngineThread([] { callNative(classes::kCGActivity, "PlayVideoFinish", "()V", {}); });
        return Value{};
    });
    define(ch, "showSetting", "()V");
    // The channel's payment screen "pays" on the next frame: the pay result of the pack, paid.
    define(ch, "userPay",
           "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           [](const std::vector<Value>& args) {
               // The pack is the first argument, or 0 if that is missing or of another type.
               // Paying for pack 3 leads to payResult(3, 1).
               const int32_t pack =
                   !args.empty() && std::holds_alternative<int32_t>(args[0]) ? std::get<int32_t>(args[0]) : 0;
               postToEngineThread([pack] {
                   callNative(classes::kGame, "payResult", "(II)V", {pack, int32_t{1}});
               });
               return Value{};
           });
    define(ch, "setSarvexUserInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    define(ch, "toDownLoadPage", "(Ljava/lang/String;)V");
    define(ch, "setJPushAlias", "(J)V");
    define(classes::kGame, "alipayBuy", "(IF)V");
    define(classes::kEngineActivity, "openURL", "(Ljava/lang/String;)V");
}

}  // namespace platform::java
