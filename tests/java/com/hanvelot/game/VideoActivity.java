package com.hanvelot.game;

public final class VideoActivity {
    public static native void PlayVideoFinish();
    public static void finish() { PlayVideoFinish(); }
}
