package modelhooks;

/** Reads a model record and the pool it lives in. */
public final class ModelHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/model/libmodeltesthooks.so"); }

    private ModelHooks() {}

    /** vertexcount, normalcount, facecount, texturedfacecount, hastranslucency,
     *  hasscrollingtexture, billboards, 1 when the record's invariants hold. */
    public static native int[] ints(long model);

    /** The model's fhsl codes, in model face order. */
    public static native short[] colours(long model);

    /** Blocks in the pool's arena. */
    public static native int blocks(long pool);
}
