package com.hanvelot.engine;

public final class EngineRenderer {
    public static native void nativeInit(int width, int height);
    public static void surfaceCreated(int width, int height) { nativeInit(width, height); }
}
