import java.util.ArrayList;
import java.util.List;

/**
 * Collects a mesh the way the client's model loader holds one (vertices,
 * faces with HSL colours, textures, alphas and planar texture spaces) and
 * hands it to j.ZA as the Java arrays that native expects. World y points
 * down: a height above the ground is negative.
 */
final class DemoMesh {
    static final int SMOOTH = 0, FLAT = 1;
    static final short NO_TEXTURE = -1;

    private final List<int[]> vertices = new ArrayList<>();
    private final List<Integer> vertexLabels = new ArrayList<>();
    /** a, b, c, type, alpha, hsl, texture, space, label */
    private final List<int[]> faces = new ArrayList<>();
    /** Planar spaces: the vertex at texel (0, 0), the one at (128, 0), the one at (0, 128). */
    private final List<int[]> spaces = new ArrayList<>();
    private final List<int[]> billboards = new ArrayList<>();

    /** A 16-bit HSL code: 6 bits hue, 3 bits saturation, 7 bits lightness. */
    static short hsl(int hue, int saturation, int lightness) {
        return (short) ((hue & 63) << 10 | (saturation & 7) << 7 | (lightness & 127));
    }

    int vertex(int x, int y, int z) { return vertex(x, y, z, -1); }

    int vertex(int x, int y, int z, int label) {
        vertices.add(new int[] {x, y, z});
        vertexLabels.add(label);
        return vertices.size() - 1;
    }

    int vertexCount() { return vertices.size(); }

    int face(int a, int b, int c, int type, short colour) {
        faces.add(new int[] {a, b, c, type, 0, colour, NO_TEXTURE, 255, -1});
        return faces.size() - 1;
    }

    /** A face drawn with the given alpha (0 opaque, 255 invisible). */
    int translucentFace(int a, int b, int c, int type, short colour, int alpha) {
        int f = face(a, b, c, type, colour);
        faces.get(f)[4] = alpha;
        return f;
    }

    /** A textured face mapped through a planar space spanned by three vertices. */
    int texturedFace(int a, int b, int c, int type, short colour, int texture, int space) {
        int f = face(a, b, c, type, colour);
        faces.get(f)[6] = texture;
        faces.get(f)[7] = space;
        return f;
    }

    /** Puts the face into a label group that animation steps on faces name. */
    void faceLabel(int face, int label) { faces.get(face)[8] = label; }

    int faceCount() { return faces.size(); }

    int planarSpace(int origin, int alongU, int alongV) {
        spaces.add(new int[] {origin, alongU, alongV});
        return spaces.size() - 1;
    }

    /** A sprite of size width x height drawn from the texture at the centre of a face. */
    void billboard(int face, int width, int height, int texture, int colourOp, int blend) {
        billboards.add(new int[] {face, width, height, texture, colourOp, blend, 0});
    }

    /**
     * Two triangles over the planar quad a b c d (in order around it), turned
     * so that they face away from the inside point; a textured quad maps the
     * texture once over it.
     */
    void quad(int a, int b, int c, int d, int[] inside, int type, short colour, int texture) {
        if (!facesAway(a, b, d, inside)) {
            int t = b;
            b = d;
            d = t;
        }
        if (texture < 0) {
            face(a, b, c, type, colour);
            face(a, c, d, type, colour);
        } else {
            int space = planarSpace(a, b, d);
            texturedFace(a, b, c, type, colour, texture, space);
            texturedFace(a, c, d, type, colour, texture, space);
        }
    }

    /**
     * The eight corners of a block standing on y = 0, square in plan, its
     * bottom and top of the given half widths: corner i lies on the +x side
     * when bit 0 is set, on top when bit 1 is set, on the +z side when bit 2
     * is set.
     */
    int[] block(int halfBottom, int halfTop, int height, int label) {
        int[] v = new int[8];
        for (int i = 0; i < 8; i++) {
            int half = (i & 2) == 0 ? halfBottom : halfTop;
            v[i] = vertex((i & 1) == 0 ? -half : half, (i & 2) == 0 ? 0 : -height, (i & 4) == 0 ? -half : half,
                    label);
        }
        return v;
    }

    /** The four sides of a block, each a quad with the texture once over it. */
    void blockSides(int[] v, int type, short colour, int texture) {
        int[] inside = blockInside(v);
        quad(v[0], v[1], v[3], v[2], inside, type, colour, texture);
        quad(v[4], v[5], v[7], v[6], inside, type, colour, texture);
        quad(v[0], v[4], v[6], v[2], inside, type, colour, texture);
        quad(v[1], v[5], v[7], v[3], inside, type, colour, texture);
    }

    /** The top of a block. */
    void blockTop(int[] v, int type, short colour, int texture) {
        quad(v[2], v[3], v[7], v[6], blockInside(v), type, colour, texture);
    }

    /** The bottom of a block. */
    void blockBottom(int[] v, int type, short colour, int texture) {
        quad(v[0], v[1], v[5], v[4], blockInside(v), type, colour, texture);
    }

    private int[] blockInside(int[] v) {
        int[] low = vertices.get(v[0]), high = vertices.get(v[7]);
        return new int[] {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    }

    /** The corners a b c reordered, if need be, so that the triangle faces away from the inside point. */
    int[] outward(int a, int b, int c, int[] inside) {
        return facesAway(a, b, c, inside) ? new int[] {a, b, c} : new int[] {a, c, b};
    }

    /**
     * The draw keeps a triangle whose (b - a) x (c - a) points toward the eye
     * (screen y grows downward), so a closed mesh shows its outside when that
     * normal points away from its inside.
     */
    private boolean facesAway(int a, int b, int c, int[] inside) {
        int[] pa = vertices.get(a), pb = vertices.get(b), pc = vertices.get(c);
        long[] u = new long[3], v = new long[3];
        for (int i = 0; i < 3; i++) {
            u[i] = pb[i] - pa[i];
            v[i] = pc[i] - pa[i];
        }
        long nx = u[1] * v[2] - u[2] * v[1], ny = u[2] * v[0] - u[0] * v[2], nz = u[0] * v[1] - u[1] * v[0];
        return nx * (pa[0] - inside[0]) + ny * (pa[1] - inside[1]) + nz * (pa[2] - inside[2]) > 0;
    }

    void build(j model, fa pool, int functionMask, int flags) {
        int n = vertices.size(), f = faces.size(), s = spaces.size();
        int[] x = new int[n], y = new int[n], z = new int[n], labels = new int[n];
        for (int i = 0; i < n; i++) {
            x[i] = vertices.get(i)[0];
            y[i] = vertices.get(i)[1];
            z[i] = vertices.get(i)[2];
            labels[i] = vertexLabels.get(i);
        }
        short[] a = new short[f], b = new short[f], c = new short[f], colours = new short[f], textures = new short[f];
        byte[] types = new byte[f], alphas = new byte[f], faceSpaces = new byte[f];
        int[] faceLabels = new int[f];
        boolean anyAlpha = false, anyTexture = false;
        for (int i = 0; i < f; i++) {
            int[] face = faces.get(i);
            a[i] = (short) face[0];
            b[i] = (short) face[1];
            c[i] = (short) face[2];
            types[i] = (byte) face[3];
            alphas[i] = (byte) face[4];
            colours[i] = (short) face[5];
            textures[i] = (short) face[6];
            faceSpaces[i] = (byte) face[7];
            faceLabels[i] = face[8];
            anyAlpha |= face[4] != 0;
            anyTexture |= face[6] >= 0;
        }
        byte[] kinds = new byte[s], angles = new byte[s], rotations = new byte[s];
        short[] p1 = new short[s], p2 = new short[s], p3 = new short[s];
        int[] zeros = new int[s];
        for (int i = 0; i < s; i++) {
            p1[i] = (short) spaces.get(i)[0];
            p2[i] = (short) spaces.get(i)[1];
            p3[i] = (short) spaces.get(i)[2];
        }
        int[] boards = null;
        if (!billboards.isEmpty()) {
            // Seven ints per billboard, then one label per billboard: length 8 B.
            int count = billboards.size();
            boards = new int[8 * count];
            for (int k = 0; k < count; k++) System.arraycopy(billboards.get(k), 0, boards, 7 * k, 7);
        }
        model.ZA(0, pool, n, n, x, y, z, labels, null, f, a, b, c, types, null, anyAlpha ? alphas : null,
                s > 0 ? faceSpaces : null, colours, anyTexture ? textures : null, faceLabels, (byte) 0, null, s,
                kinds, p1, p2, p3, zeros, zeros, zeros, angles, rotations, zeros, zeros, zeros, null, 0, 0,
                functionMask, flags, 128, 768, boards);
    }
}
