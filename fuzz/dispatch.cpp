// Arbitrary frames into the message dispatcher: no crash and no read past a frame, whatever the
// ids, lengths and fields. The input is a run of [u16 size][size bytes] pieces; each piece is
// one frame handed over from an exact-size heap copy (its own length word is not trusted).
#include <cstdint>

#include <platform/analytics.h>
#include <platform/java.h>

#include "Base/Common/SingletonManager.h"
#include "options.h"
#include "villages.h"

namespace {

void setUp() {
    static const bool done = [] {
        fuzzvillages::useTempDirectory("dispatch_fuzz_");  // content files land there
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzzoptions::useDefaults(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    // A village in every role, so that every village's rows reach their handlers.
    fuzzvillages::giveEveryRoleAVillage();
    fuzzvillages::forEachPiece(data, size, fuzzvillages::dispatchCopy);
    fuzzvillages::endInput();
    // What the end of a frame does too: deliver what the Java side was asked to answer later (it
    // answers into natives this harness does not register, so nothing of it stays).
    platform::java::runPendingCallbacks();
    platform::java::clearPendingCallbacks();
    // Each input starts as a fresh process would: the Java stand-in's and the analytics
    // recorder's records belong to this run only.
    platform::java::simulatedJava().clearCalls();
    platform::analytics::recorder().clear();
    // A relogin releases the managers but the registry keeps them until the process ends; a
    // real process needs a login cycle per relogin, this harness can relogin in every input.
    if (Base::SingletonManager* registry = Base::SingletonManager::sharedInstance())
        registry->destroySingleton();
    return 0;
}
