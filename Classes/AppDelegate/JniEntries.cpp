// The exported JNI symbols: convert the Java arguments (strings to UTF-8 through JNI) and call
// the bodies in NativeEntries.cpp.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/NativeEntries.h"
#include "engine/log.h"
#include "platform/java.h"

#include <mutex>

namespace {

// A null token is passed on as an empty one (the login then fails at the server, visibly).
std::string token(JNIEnv* env, jstring text, const char* channel) {
    auto utf8 = platform::java::toUtf8(env, text);
    if (!utf8) {
        engine::log("%s sendToken: no token\n", channel);
        return {};
    }
    return std::move(*utf8);
}

}  // namespace

namespace ne = Game::NativeEntries;

extern "C" {

// A device has nothing but the Java side's calls: the library load connects the entry points to
// the game (once), as the desktop host and the test fixtures do for themselves.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    static std::once_flag hooks;
    std::call_once(hooks, [] { Game::installPlatformHooks(); });
    return ne::onLoad(vm);
}

JNIEXPORT void JNICALL Java_com_hanvelot_engine_EngineRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                          jint height) {
    ne::rendererInit(width, height);
}

JNIEXPORT void JNICALL Java_com_hanvelot_game_HanvelotGame_payResult(JNIEnv*, jobject, jint code, jint ok) {
    ne::payResult(code, ok);
}

JNIEXPORT void JNICALL Java_com_hanvelot_game_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                     jstring t) {
    ne::sendTokenGame(uid, token(env, t, "game"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_orlak_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                      jstring t) {
    ne::sendTokenOrlak(uid, token(env, t, "orlak"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_quorbel_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                        jstring t) {
    ne::sendTokenQuorbel(uid, token(env, t, "quorbel"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_tebbin_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                       jstring t) {
    ne::sendTokenTebbin(uid, token(env, t, "tebbin"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_pel_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                    jstring t) {
    ne::sendTokenPel(uid, token(env, t, "pel"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_sarvex_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                       jstring t) {
    ne::sendTokenSarvex(uid, token(env, t, "sarvex"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_sdkmova_HanvelotGame_sendToken(JNIEnv* env, jobject, jlong uid,
                                                                        jstring t) {
    ne::sendTokenSdkmova(uid, token(env, t, "sdkmova"));
}

JNIEXPORT void JNICALL Java_com_hanvelot_game_VideoActivity_PlayVideoFinish(JNIEnv*, jobject) {
    ne::playVideoFinish();
}

JNIEXPORT void JNICALL Java_com_hanvelot_game_CGActivity_PlayVideoFinish(JNIEnv*, jobject) {
    ne::playVideoFinish();
}

}  // extern "C"
