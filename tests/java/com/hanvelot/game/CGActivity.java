package com.hanvelot.game;

public final class CGActivity {
    public static native void PlayVideoFinish();
    public static void finish() { PlayVideoFinish(); }
}
