package korvane3.graphics2;

/** Raised by the renderer for a hardware fault; the message is the minidump's path. */
public class NativeError extends Error {
    public NativeError(String message) { super(message); }
}
