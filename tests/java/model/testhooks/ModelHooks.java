package testhooks;

/** Reads a model record and the pool it lives in; reaches the C++ export Java_j_A. */
public final class ModelHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/model/libmodeltesthooks.so"); }

    private ModelHooks() {}

    /** vertexcount, normalcount, facecount, texturedfacecount, hastranslucency,
     *  hasscrollingtexture, billboards, 1 when the record's invariants hold. */
    public static native int[] ints(long model);

    /** The model's fhsl codes, in model face order. */
    public static native short[] colours(long model);

    /** x, y, z of every vertex. */
    public static native float[] positions(long model);

    /** Whether the loaded librastel.so exports Java_j_A under its C++ name. */
    public static boolean exported() { return exported(System.getProperty("rastel.lib")); }

    /** Java_j_A on the model with the matrix (null: address 0) and inverse as a raw byte. */
    public static void transformPoints(Object model, float[] matrix, int mask, byte inverse) {
        transformPoints(System.getProperty("rastel.lib"), model, matrix, mask, inverse);
    }

    private static native boolean exported(String library);
    private static native void transformPoints(String library, Object model, float[] matrix, int mask, byte inverse);

    /** Blocks in the pool's arena. */
    public static native int blocks(long pool);
}
