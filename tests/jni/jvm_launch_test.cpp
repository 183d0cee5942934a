// Loaded by a real Java side with nothing installed by the test: the library load connects the
// entry points to the game, and the renderer's first native-init starts the application.
#include <gtest/gtest.h>
#include <jni.h>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/NativeEntries.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/java.h"

namespace {

// Creates no VM of its own but takes the one already in the process, so exactly one must exist by
// now.
TEST(JvmLaunch, NativeInitFromJavaStartsTheApplication) {
    JavaVM* vm = nullptr;
    jsize count = 0;
    ASSERT_EQ(JNI_GetCreatedJavaVMs(&vm, 1, &count), JNI_OK);
    ASSERT_EQ(count, 1);
    engine::LogCapture log;
    // Has to be set before the renderer starts, since that call launches the application and
    // brings up its first scene.
    engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);

    ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    JNIEnv* env = platform::java::currentEnv();
    ASSERT_NE(env, nullptr);
    jclass renderer = env->FindClass("com/hanvelot/engine/EngineRenderer");
    ASSERT_NE(renderer, nullptr);
    JNINativeMethod nativeInit{const_cast<char*>("nativeInit"), const_cast<char*>("(II)V"),
                               reinterpret_cast<void*>(&Java_com_hanvelot_engine_EngineRenderer_nativeInit)};
    ASSERT_EQ(env->RegisterNatives(renderer, &nativeInit, 1), JNI_OK);
    jmethodID surfaceCreated = env->GetStaticMethodID(renderer, "surfaceCreated", "(II)V");
    ASSERT_NE(surfaceCreated, nullptr);
    // Java calls the native entry within this call, on this thread, so the delegate and the
    // running scene can be checked as soon as it returns.
    env->CallStaticVoidMethod(renderer, surfaceCreated, jint{1136}, jint{640});
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(renderer);

    EXPECT_NE(Game::AppDelegate::sharedDelegate(), nullptr);
    EXPECT_NE(engine::Director::instance().runningScene(), nullptr);
    EXPECT_TRUE(log.contains("play video!"));
    EXPECT_FALSE(log.contains("not connected")) << log.joined();
    // The delegate is shared by the whole process, so it is torn down here and not left to
    // whatever runs next.
    Game::AppDelegate::destroy();
}

}  // namespace
