
/** Small live objects the renderer's tables pass as arguments: span masks and models. */
final class SweepObjects {
    private SweepObjects() {}

    /** A 16 x 8 span mask, each row's span 2 wide a column further right. */
    static ua mask(fa pool) {
        int[] starts = new int[8], lengths = new int[8];
        for (int row = 0; row < 8; row++) {
            starts[row] = row;
            lengths[row] = 2;
        }
        ua mask = new ua();
        mask.R(0, pool, 16, 8, starts, lengths);
        return mask;
    }

    /** Two untextured triangles sharing an edge: four vertices, labelled 0 and 1, every function allowed. */
    static j model(fa pool) {
        j model = new j();
        model.ZA(0, pool, 4, 4, new int[] {0, 40, 0, 40}, new int[] {0, 0, 40, 40}, new int[] {0, 0, 10, 10},
                new int[] {0, 0, 1, 1}, null, 2, new short[] {0, 1}, new short[] {1, 3}, new short[] {2, 2}, null, null, null, null, new short[] {100, 200}, null, new int[] {0, 1},
                (byte) 0, null, 0, null, null, null, null, null, null, null, null, null, null, null, null, null,
                0, 0, -1, 0, 128, 768, null);
        return model;
    }

    /** A ground of 4 x 4 flat tiles, or null while the library binds no ground. */
    static na ground(fa pool) {
        na ground = new na();
        try {
            ground.b(0, pool, 4, 4, new int[5][5], new int[5][5], 128, 0, 0);
        } catch (UnsatisfiedLinkError notyet) {
            return null;
        }
        return ground;
    }
}
