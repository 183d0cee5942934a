// The native entry points that the Java side calls. The exported JNI symbols (JniEntries.cpp)
// only convert their Java arguments and call these bodies; the in-process stand-in of the Java
// side reaches the same bodies through install(). The bodies reach the rest of the game through
// Game::platformHooks().
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

namespace Game::NativeEntries {

// Library load: logs, hands the VM to the Java bridge and to the analytics SDK; JNI 1.4.
jint onLoad(JavaVM* vm);
void rendererInit(int width, int height);
void payResult(int code, int ok);

// sendToken of each store channel: the uid's low 32 bits are used, relogin is the game
// manager's login flag at the time of the call; the token is never logged.
void sendTokenGame(int64_t uid, const std::string& token);
void sendTokenOrlak(int64_t uid, const std::string& token);
void sendTokenQuorbel(int64_t uid, const std::string& token);
void sendTokenTebbin(int64_t uid, const std::string& token);
void sendTokenPel(int64_t uid, const std::string& token);
void sendTokenSarvex(int64_t uid, const std::string& token);
void sendTokenSdkmova(int64_t uid, const std::string& token);

// VideoActivity and CGActivity: the video has finished.
void playVideoFinish();

// Registers every body above with the stand-in's native table under its Java class, name and
// signature (the desktop host and the tests call this once).
void install();

}  // namespace Game::NativeEntries

// The exported symbols (C linkage, as the Java side resolves them).
extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_hanvelot_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz,
                                                                          jint width, jint height);
JNIEXPORT void JNICALL Java_com_hanvelot_game_HanvelotGame_payResult(JNIEnv* env, jobject thiz, jint code,
                                                                     jint ok);
JNIEXPORT void JNICALL Java_com_hanvelot_game_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                     jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_orlak_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                      jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_quorbel_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                        jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_tebbin_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                       jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_pel_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                    jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_sarvex_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                       jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_sdkmova_HanvelotGame_sendToken(JNIEnv* env, jobject thiz, jlong uid,
                                                                        jstring token);
JNIEXPORT void JNICALL Java_com_hanvelot_game_VideoActivity_PlayVideoFinish(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_hanvelot_game_CGActivity_PlayVideoFinish(JNIEnv* env, jobject thiz);
}
