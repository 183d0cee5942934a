package com.hanvelot.game;

public final class HanvelotGame {
    public static native void payResult(int code, int ok);
    public static native void sendToken(long uid, String token);

    public static void deliverPayResult(int code, int ok) { payResult(code, ok); }
    public static void deliver(long uid, String token) { sendToken(uid, token); }

    static int alipayCalls = 0;
    public static void alipayBuy(int id, float money) { ++alipayCalls; }
    public static int alipayCalls() { return alipayCalls; }
}
