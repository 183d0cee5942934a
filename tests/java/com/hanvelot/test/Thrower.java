// Methods that fail on the Java side, for the bridge's exception handling.
package com.hanvelot.test;

public final class Thrower {
    public static void boom() { throw new IllegalStateException("boom"); }
    public static String boomText() { throw new IllegalStateException("boom"); }
}
