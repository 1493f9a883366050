/**
 * A model: an indexed triangle mesh held natively, built from Java arrays,
 * edited, animated, queried and destroyed through these natives. Holds
 * "nativeid". Arguments named "unused" are not read.
 */
public class j {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- lifetime ----

    /** Binds a new empty model. */
    public native void k(int unused);

    /**
     * Builds a model from the arrays and binds it. Faces are numbered textured
     * first, then untextured, each group in the order given here.
     */
    public native void ZA(int unused1, fa pool, int vertexCount, int normalCount,
                          int[] x, int[] y, int[] z, int[] vertexLabels, short[] vertexMasks,
                          int faceCount, short[] cornerA, short[] cornerB, short[] cornerC,
                          byte[] faceTypes, byte[] unused15, byte[] faceAlphas, byte[] faceSpaces,
                          short[] faceColours, short[] faceTextures, int[] faceLabels, byte unused21,
                          short[] faceMasks, int spaceCount, byte[] spaceKinds,
                          short[] spacePoint1, short[] spacePoint2, short[] spacePoint3,
                          int[] spaceSize1, int[] spaceSize2, int[] spaceSize3,
                          byte[] spaceAngles, byte[] spaceRotations,
                          int[] spaceOffset1, int[] spaceOffset2, int[] spaceOffset3,
                          int[] triangleIndices, int triangleCount, int extraIndexCount,
                          int functionMask, int flags, int lightnessScale, int contrast,
                          int[] billboards);

    /** Destroys the model and stores 0 in nativeid. */
    public native void o(int unused);

    // ---- function mask and copies ----
    public native void ua(j target, j spare, int mask, boolean extraFaceTypes, boolean prepareLighting);
    public native int va();
    public native void G(int mask);
    public native void TA();

    // ---- label animation and transform steps ----
    public native boolean QA();
    /** Animates the model whose native address the long holds; the receiver is not read. */
    public static native void J(long model, int type, int[] labels, int x, int y, int z, int mode,
                                boolean normals);
    public native void i(int type, int[] labels, int x, int y, int z, boolean normals, int mask, int[] frame);
    public native void YA(int type, int x, int y, int z);
    /**
     * For native callers only: exported under a name the VM does not bind, so
     * calling it from Java raises UnsatisfiedLinkError.
     */
    public native void A(long matrix, int mask, boolean inverse);

    // ---- rigid transformations (angles: 16384 to a full turn) ----
    public native void O(int angle);
    public native void EA(int angle);
    public native void UA(int angle);
    public native void t(int angle);
    public native void fa(int angle);
    public native void IA(int angle);
    public native void K(int dx, int dy, int dz);
    public native void S();
    public native void v(int sx, int sy, int sz);

    // ---- recolouring, retexturing, conforming, shadows ----
    public native void q(int oldColour, int newColour);
    public native void DA(int oldTexture, int newTexture);
    public native void ta(int mode, int param, na ground, na secondGround, int x, int y, int z);
    public native u p(u shadow);

    // ---- bounds ----
    public native int MA();
    public native int ra();
    public native int LA();
    public native int RA();
    public native int pa();
    public native int N();
    public native int da();
    public native int D();

    // ---- fields ----
    public native void W(int lightnessScale);
    public native void C(int contrast);
    public native int BA();
    public native int ga();
    public native boolean XA();
    public native boolean m();
    public native Object FA(float[] unused);
}
