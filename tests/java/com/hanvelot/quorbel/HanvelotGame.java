// Stand-in of the store channel's Java class for the JNI tests: every static method the native
// side calls, with its real signature, recording what it received.
package com.hanvelot.quorbel;

public final class HanvelotGame {
    private static final StringBuilder calls = new StringBuilder();
    private static String uuid = "device-id";
    static long loginUid = 0;
    static String loginToken = "";

    private static void record(String method, Object... args) {
        if (calls.length() > 0) calls.append('\n');
        calls.append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) calls.append(", ");
            calls.append(args[i] == null ? "null" : args[i].toString());
        }
        calls.append(')');
    }

    // Test controls.
    public static String takeCalls() {
        String out = calls.toString();
        calls.setLength(0);
        return out;
    }
    public static void setUuid(String id) { uuid = id; }
    public static void setLoginAccount(long uid, String token) { loginUid = uid; loginToken = token; }
    public static String nothing() { return null; }

    // The channel's login answer.
    public static native void sendToken(long uid, String token);

    public static String getUUID() { record("getUUID"); return uuid; }
    public static void newNotification(String text, int seconds) { record("newNotification", text, seconds); }
    public static void cancelAllNotification() { record("cancelAllNotification"); }
    public static void userLogin() {
        record("userLogin");
        sendToken(loginUid, loginToken);
    }
    public static void userLogout() { record("userLogout"); }
    public static void playVideoCG() { record("playVideoCG"); }
    public static void showSetting() { record("showSetting"); }
    public static void userPay(int a, String s1, String s2, long l, String s3, String s4, String s5) {
        record("userPay", a, s1, s2, l, s3, s4, s5);
    }
    public static void setSarvexUserInfo(String s1, String s2, String s3) { record("setSarvexUserInfo", s1, s2, s3); }
    public static void toDownLoadPage(String url) { record("toDownLoadPage", url); }
    public static void setJPushAlias(long uid) { record("setJPushAlias", uid); }
}
