package testhooks;

/** Child process: a NativeError writes its line, another failure writes nothing. */
public final class ThrowingLineMain {
    public static void main(String[] args) {
        try {
            RastelHooks.raise(RastelHooks.NATIVE_ERROR, "/tmp/x.dmp", 0, 0);
        } catch (korvane3.graphics2.NativeError e) {
            System.out.println("caught NativeError");
        }
        try {
            RastelHooks.raise(RastelHooks.ILLEGAL_ARGUMENT, "x", 0, 0);
        } catch (IllegalArgumentException e) {
            System.out.println("caught IllegalArgumentException");
        }
    }
}
