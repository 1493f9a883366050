package testhooks;

/** A Java object with the "nativeid" field, for binding tests. */
public final class Holder {
    public long nativeid;
}
