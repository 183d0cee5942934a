package com.hanvelot.tebbin;

public final class HanvelotGame {
    public static native void sendToken(long uid, String token);
    public static void deliver(long uid, String token) { sendToken(uid, token); }
}
