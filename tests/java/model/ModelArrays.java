/**
 * Untextured models built by j.ZA from plain arrays for the draw and query
 * tests: positions, faces with HSL colours, optional alphas, triangle lists
 * and billboards (seven ints each, then one label each).
 */
final class ModelArrays {
    int[] x, y, z;
    short[] a, b, c;
    short[] colours;
    byte[] types, alphas;
    int mask = -1;
    int[] billboards;
    int[] triangles;
    int triangleCount, extraCount;

    ModelArrays vertices(int... xyz) {
        int n = xyz.length / 3;
        x = new int[n];
        y = new int[n];
        z = new int[n];
        for (int i = 0; i < n; i++) {
            x[i] = xyz[3 * i];
            y[i] = xyz[3 * i + 1];
            z[i] = xyz[3 * i + 2];
        }
        return this;
    }

    /** Faces as corner triples, each of the given HSL colour. */
    ModelArrays faces(int colour, int... corners) {
        int n = corners.length / 3;
        a = new short[n];
        b = new short[n];
        c = new short[n];
        colours = new short[n];
        for (int f = 0; f < n; f++) {
            a[f] = (short) corners[3 * f];
            b[f] = (short) corners[3 * f + 1];
            c[f] = (short) corners[3 * f + 2];
            colours[f] = (short) colour;
        }
        return this;
    }

    j build(fa pool) {
        j model = new j();
        model.ZA(0, pool, x.length, x.length, x, y, z, null, null, a.length, a, b, c, types, null, alphas, null,
                colours, null, null, (byte) 0, null, 0, null, null, null, null, null, null, null, null, null, null,
                null, null, triangles, triangleCount, extraCount, mask, 0, 128, 768, billboards);
        return model;
    }
}
