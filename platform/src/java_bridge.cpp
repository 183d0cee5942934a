// Method lookup and calls: real JNI when a VM was handed over, the in-process stand-in otherwise.
#include <deque>
#include <utility>

#include "engine/log.h"
#include "platform/java.h"

namespace platform::java {

namespace {

constexpr const char* kTag = "JavaBridge";
constexpr const char* kStringType = "Ljava/lang/String;";

JavaVM* g_vm = nullptr;

// A method descriptor split into parameter descriptors and the return descriptor.
struct Descriptor {
    std::vector<std::string> params;
    std::string result;
};

// Reads one field descriptor at `pos`; empty on a malformed descriptor.
std::string readType(const std::string& sig, size_t& pos) {
    // The start is kept so that array brackets stay in the result: "[[I" comes back whole, not as
    // "I".
    size_t start = pos;
    while (pos < sig.size() && sig[pos] == '[') ++pos;
    if (pos >= sig.size()) return {};
    char c = sig[pos];
    if (c == 'L') {
        size_t end = sig.find(';', pos);
        // Rejects a class name without its closing semicolon, and the empty name in "L;".
        if (end == std::string::npos || end == pos + 1) return {};
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++pos;
    } else {
        return {};
    }
    return sig.substr(start, pos - start);
}

// Splits "(ILjava/lang/String;)V" into the parameters "I" and "Ljava/lang/String;" and the result
// "V". The whole text must be used up, otherwise the answer is nullopt.
std::optional<Descriptor> parseDescriptor(const std::string& sig) {
    if (sig.empty() || sig[0] != '(') return std::nullopt;
    Descriptor d;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')') {
        std::string t = readType(sig, pos);
        if (t.empty()) return std::nullopt;
        d.params.push_back(std::move(t));
    }
    // The loop also ends when the text runs out, which means the closing parenthesis is missing.
    if (pos >= sig.size()) return std::nullopt;
    ++pos;
    // V is accepted only as a result. readType does not know it, so "(V)V" fails as a parameter.
    if (pos < sig.size() && sig[pos] == 'V' && pos + 1 == sig.size()) {
        d.result = "V";
        return d;
    }
    d.result = readType(sig, pos);
    // The position check rejects trailing characters, as in "()II".
    if (d.result.empty() || pos != sig.size()) return std::nullopt;
    return d;
}

// The value must hold exactly the matching alternative, with no widening: an int32_t does not fit
// J, and a float does not fit D. The type must not be empty, which parseDescriptor ensures.
bool matches(const std::string& type, const Value& v) {
    switch (type[0]) {
        case 'Z':
            return std::holds_alternative<bool>(v);
        // Byte, char and short have no alternative of their own in this check. They travel as
        // int32_t and are narrowed in JniArgs.
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            return std::holds_alternative<int32_t>(v);
        case 'J':
            return std::holds_alternative<int64_t>(v);
        case 'F':
            return std::holds_alternative<float>(v);
        case 'D':
            return std::holds_alternative<double>(v);
        default:
            if (type == kStringType)
                return std::holds_alternative<std::string>(v) || std::holds_alternative<std::monostate>(v);
            return std::holds_alternative<std::monostate>(v);  // other references: only null can be passed
    }
}

// Checks the arguments against the signature and the expected kind of result.
std::optional<Descriptor> checkCall(const StaticMethod& m, const std::vector<Value>& args, bool wantsString) {
    auto d = parseDescriptor(m.signature());
    if (!d) {
        engine::logTagged(engine::LogLevel::Error, kTag, "malformed signature %s of %s.%s",
                          m.signature().c_str(), m.className().c_str(), m.method().c_str());
        return std::nullopt;
    }
    if (wantsString ? d->result != kStringType : d->result != "V") {
        engine::logTagged(engine::LogLevel::Error, kTag, "%s.%s%s: result is not %s", m.className().c_str(),
                          m.method().c_str(), m.signature().c_str(), wantsString ? "a String" : "void");
        return std::nullopt;
    }
    bool ok = d->params.size() == args.size();
    // Starting from the size comparison keeps the loop from indexing past the shorter list, and it
    // stops at the first mismatch.
    for (size_t i = 0; ok && i < args.size(); ++i) ok = matches(d->params[i], args[i]);
    if (!ok) {
        engine::logTagged(engine::LogLevel::Error, kTag, "%s.%s%s: arguments do not match the signature",
                          m.className().c_str(), m.method().c_str(), m.signature().c_str());
        return std::nullopt;
    }
    return d;
}

// Most JNI functions must not be called while a Java exception is pending, so the code clears it
// after each step that can throw. The result tells whether there was one.
bool clearException(JNIEnv* env) {
    if (env && env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

// Java arguments for one JNI call; frees the strings it made.
class JniArgs {
public:
    // Relies on checkCall having matched the arguments to the descriptor: std::get throws if a
    // value holds another alternative, and d.params is indexed by argument position.
    JniArgs(JNIEnv* env, const Descriptor& d, const std::vector<Value>& args) : env_(env) {
        values_.resize(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            jvalue& out = values_[i];
            const Value& v = args[i];
            switch (d.params[i][0]) {
                case 'Z':
                    out.z = std::get<bool>(v) ? JNI_TRUE : JNI_FALSE;
                    break;
                case 'B':
                    // Narrowing keeps the low bits, so 300 reaches Java as the byte 44.
                    out.b = static_cast<jbyte>(std::get<int32_t>(v));
                    break;
                case 'C':
                    out.c = static_cast<jchar>(std::get<int32_t>(v));
                    break;
                case 'S':
                    out.s = static_cast<jshort>(std::get<int32_t>(v));
                    break;
                case 'I':
                    out.i = std::get<int32_t>(v);
                    break;
                case 'J':
                    out.j = std::get<int64_t>(v);
                    break;
                case 'F':
                    out.f = std::get<float>(v);
                    break;
                case 'D':
                    out.d = std::get<double>(v);
                    break;
                default:
                    // Null is the default for references; only a string value replaces it.
                    out.l = nullptr;
                    if (const auto* s = std::get_if<std::string>(&v)) {
                        jstring js = newString(env, *s);
                        // A failed string is noted and the loop goes on. The caller must test ok()
                        // before using data(), since the slot holds null, which Java would take
                        // for a real null argument.
                        if (!js) ok_ = false;
                        out.l = js;
                        locals_.push_back(js);
                    }
            }
        }
    }
    // Local references otherwise last until the native frame returns to Java, which can be a long
    // time in a native loop, and their number is limited.
    ~JniArgs() {
        for (jobject o : locals_) {
            if (o) env_->DeleteLocalRef(o);
        }
    }
    // A copy would delete the same local references a second time.
    JniArgs(const JniArgs&) = delete;
    JniArgs& operator=(const JniArgs&) = delete;

    bool ok() const { return ok_; }
    const jvalue* data() const { return values_.empty() ? nullptr : values_.data(); }

private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> locals_;
    bool ok_ = true;
};

void logException(const StaticMethod& m) {
    engine::logTagged(engine::LogLevel::Error, kTag, "%s.%s%s threw; the exception was cleared",
                      m.className().c_str(), m.method().c_str(), m.signature().c_str());
}

// One native method that callNative can reach, identified by class, method and signature together,
// so overloads have separate entries.
struct NativeEntry {
    std::string className;
    std::string method;
    std::string signature;
    NativeMethod body;
};

// The table is built on first use, so registration does not depend on the initialization order of
// other globals.
std::vector<NativeEntry>& natives() {
    static std::vector<NativeEntry> table;
    return table;
}

// Callbacks waiting for the engine thread, with a count of how often they were pumped.
struct Pending {
    std::deque<std::function<void()>> queue;
    uint64_t frames = 0;
};

Pending& pending() {
    static Pending p;
    return p;
}

}  // namespace

// The marks keep types apart in text: int32_t 5 gives 5, int64_t 5 gives 5L, and the string null
// appears in quotes while a real null does not. Floating values have six decimals, so 0.5f gives
// 0.500000f.
std::string describe(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(float v) const { return std::to_string(v) + "f"; }
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    };
    return std::visit(Visitor{}, value);
}

// ---- VM ----

void setVm(JavaVM* vm) { g_vm = vm; }
JavaVM* vm() { return g_vm; }

// The environment belongs to the calling thread and must not be passed to another one. A thread
// the VM does not know yet is attached first. Without a VM the answer is null and nothing is
// logged, as that is the normal simulated case.
JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) env = nullptr;
    } else if (rc != JNI_OK) {
        env = nullptr;
    }
    if (!env) engine::logTagged(engine::LogLevel::Error, kTag, "no JNI environment for this thread");
    return env;
}

// ---- StaticMethod ----

StaticMethod::StaticMethod(std::string className, std::string method, std::string signature, JNIEnv* env,
                           jclass cls, jmethodID id)
    : className_(std::move(className)),
      method_(std::move(method)),
      signature_(std::move(signature)),
      env_(env),
      class_(cls),
      id_(id) {}

// The class reference has a single owner. Emptying the source means that its destructor has
// nothing to release.
StaticMethod::StaticMethod(StaticMethod&& other) noexcept
    : className_(std::move(other.className_)),
      method_(std::move(other.method_)),
      signature_(std::move(other.signature_)),
      env_(std::exchange(other.env_, nullptr)),
      class_(std::exchange(other.class_, nullptr)),
      id_(std::exchange(other.id_, nullptr)) {}

StaticMethod& StaticMethod::operator=(StaticMethod&& other) noexcept {
    // Without this test, self-assignment would release the class reference and then keep nothing.
    if (this != &other) {
        // The reference held so far must be released before its pointer is overwritten.
        reset();
        className_ = std::move(other.className_);
        method_ = std::move(other.method_);
        signature_ = std::move(other.signature_);
        env_ = std::exchange(other.env_, nullptr);
        class_ = std::exchange(other.class_, nullptr);
        id_ = std::exchange(other.id_, nullptr);
    }
    return *this;
}

StaticMethod::~StaticMethod() { reset(); }

void StaticMethod::reset() {
    // A local reference is valid only on its own thread and within the native frame that made it,
    // so an object found through JNI must not be kept beyond either. Simulated methods have no
    // environment and skip this.
    if (env_ && class_) env_->DeleteLocalRef(class_);
    class_ = nullptr;
    env_ = nullptr;
    id_ = nullptr;
}

// ---- Lookup and calls ----

std::optional<StaticMethod> findStaticMethod(const char* className, const char* method,
                                             const char* signature) {
    if (!className || !method || !signature) {
        engine::logTagged(engine::LogLevel::Error, kTag, "static method lookup without a name");
        return std::nullopt;
    }
    // Checked before the back end is chosen, so a malformed signature fails the same way with and
    // without a VM.
    if (!parseDescriptor(signature)) {
        engine::logTagged(engine::LogLevel::Error, kTag, "malformed signature %s of %s.%s", signature,
                          className, method);
        return std::nullopt;
    }
    if (!g_vm) {
        if (!simulatedJava().defines(className, method, signature)) {
            engine::logTagged(engine::LogLevel::Warn, kTag, "no static method %s.%s%s", className, method,
                              signature);
            return std::nullopt;
        }
        // No environment is passed on, and callStatic later takes that as the sign of a simulated
        // method.
        return StaticMethod(className, method, signature);
    }
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    // FindClass must not run with an exception pending, so one left by earlier code is dropped and
    // logged.
    if (clearException(env)) {
        engine::logTagged(engine::LogLevel::Warn, kTag, "a pending Java exception was cleared before %s.%s",
                          className, method);
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed FindClass leaves an exception pending, which would disturb the next JNI call.
        clearException(env);
        engine::logTagged(engine::LogLevel::Warn, kTag, "class %s not found", className);
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        clearException(env);
        // No StaticMethod owns the class yet, so this path has to release it by hand.
        env->DeleteLocalRef(cls);
        engine::logTagged(engine::LogLevel::Warn, kTag, "no static method %s.%s%s", className, method,
                          signature);
        return std::nullopt;
    }
    // From here the returned object owns the class reference and releases it in reset().
    return StaticMethod(className, method, signature, env, cls, id);
}

namespace {

// One call on whichever back end found the method; nullopt when it failed (logged). A void
// method, or a String method that answered null, gives monostate.
std::optional<Value> callStatic(const StaticMethod& m, const std::vector<Value>& args, bool wantsString) {
    auto d = checkCall(m, args, wantsString);
    if (!d) return std::nullopt;
    if (!m.env()) {
        // The method was found without a VM. It is refused if a VM has been set since, or if its
        // simulated definition was removed in the meantime.
        if (g_vm || !simulatedJava().defines(m.className(), m.method(), m.signature())) {
            engine::logTagged(engine::LogLevel::Warn, kTag, "%s.%s%s is no longer callable",
                              m.className().c_str(), m.method().c_str(), m.signature().c_str());
            return std::nullopt;
        }
        return simulatedJava().invoke(m.className(), m.method(), m.signature(), args);
    }
    JNIEnv* env = m.env();
    // Lives to the end of the function, so the argument strings stay referenced for the whole Java
    // call.
    JniArgs jargs(env, *d, args);
    if (!jargs.ok()) {
        clearException(env);
        engine::logTagged(engine::LogLevel::Error, kTag, "%s.%s: could not make a Java string",
                          m.className().c_str(), m.method().c_str());
        return std::nullopt;
    }
    if (!wantsString) {
        env->CallStaticVoidMethodA(m.javaClass(), m.id(), jargs.data());
        // The exception must be checked before any other result is trusted, because a void call
        // has no other way to report failure.
        if (clearException(env)) {
            logException(m);
            return std::nullopt;
        }
        // An empty Value means success without a result; nullopt is kept for failure.
        return Value{};
    }
    jobject result = env->CallStaticObjectMethodA(m.javaClass(), m.id(), jargs.data());
    if (clearException(env)) {
        if (result) env->DeleteLocalRef(result);
        logException(m);
        return std::nullopt;
    }
    if (!result) return Value{};
    // The text is copied out before the next line gives up the reference to the Java string.
    auto text = toUtf8(env, static_cast<jstring>(result));
    env->DeleteLocalRef(result);
    if (!text) return Value{};
    return Value{std::move(*text)};
}

}  // namespace

bool callVoid(const StaticMethod& m, const std::vector<Value>& args) {
    return callStatic(m, args, false).has_value();
}

// Gives nullopt both for a failed call and for a Java null. Only the log tells them apart, since
// failures are logged and null answers are not.
std::optional<std::string> callString(const StaticMethod& m, const std::vector<Value>& args) {
    auto v = callStatic(m, args, true);
    if (v) {
        if (auto* s = std::get_if<std::string>(&*v)) return std::move(*s);
    }
    return std::nullopt;
}

// ---- Java -> native ----

void registerNative(const std::string& className, const std::string& method, const std::string& signature,
                    NativeMethod body) {
    // Registering the same class, method and signature again replaces the body, so the table holds
    // one entry for each combination.
    for (auto& e : natives()) {
        if (e.className == className && e.method == method && e.signature == signature) {
            e.body = std::move(body);
            return;
        }
    }
    natives().push_back({className, method, signature, std::move(body)});
}

void clearNatives() { natives().clear(); }

// Runs the native body that Java would call. An entry with an empty body counts as not registered
// and ends in the warning below.
bool callNative(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<Value>& args) {
    for (const auto& e : natives()) {
        if (e.className == className && e.method == method && e.signature == signature && e.body) {
            NativeMethod body = e.body;  // the body may re-register natives
            body(args);
            return true;
        }
    }
    engine::logTagged(engine::LogLevel::Warn, kTag, "no native method %s.%s%s", className.c_str(),
                      method.c_str(), signature.c_str());
    return false;
}

// ---- Pending callbacks ----

void postToEngineThread(std::function<void()> callback) {
    // An empty function is dropped here, because calling it later would throw.
    if (callback) pending().queue.push_back(std::move(callback));
}

// Runs the callbacks that were waiting at the start of the call, in posting order, and returns how
// many there were.
size_t runPendingCallbacks() {
    Pending& p = pending();
    // Counted before the early return, so frames without callbacks count too. The simulated Java
    // side stamps its recorded calls with this number.
    ++p.frames;
    if (p.queue.empty()) return 0;  // an empty deque still allocates: most frames post nothing
    std::deque<std::function<void()>> batch;
    // Swapping first means that a callback posted by another callback waits for the next run. One
    // that keeps posting itself therefore runs once per call instead of looping here, and the
    // queue is not changed while it is walked.
    batch.swap(p.queue);
    for (auto& callback : batch) callback();
    return batch.size();
}

size_t pendingCallbackCount() { return pending().queue.size(); }
uint64_t pumpedFrames() { return pending().frames; }
void clearPendingCallbacks() { pending().queue.clear(); }

}  // namespace platform::java
