/**
 * The ground: a grid of terrain tiles held natively, with its heights, shades,
 * shadow map and point lights. Holds "nativeid". Rows run along x, columns
 * along z.
 */
public class na {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- lifetime (rastel/ground/ground_natives.cpp) ----

    /**
     * Builds the ground in the pool (releasing one this object already holds): width x height tiles,
     * heights[x][z] and normalHeights[x][z] for x in 0..width, z in 0..height. The first argument is
     * not read; value is kept by no operation.
     */
    public native void b(int unused, fa pool, int width, int height, int[][] heights, int[][] normalHeights,
            int tileSize, int value, int flags);
    /** Destroys the ground; the argument is not read. */
    public native void o(int unused);

    // ---- tile building (rastel/ground/ground_natives.cpp) ----

    /**
     * Builds the complex tile (row, column) from one entry per triangle corner of each array
     * (ys, blends, mapColours and textureSizes may be null). The third int is not read.
     */
    public native void NA(int row, int column, int[] xs, int[] ys, int[] zs, int[] blends, int[] colours,
            int[] mapColours, int[] textures, int[] textureSizes, int colour, int useBlends, int unused,
            boolean flag);
    /** Drops the vertex shades once tile building is over. */
    public native void l();
    /** Raises the shade of grid vertex (row, column) to value. */
    public native void DA(int row, int column, int value);

    // ---- shadows (rastel/ground/ground_natives.cpp) ----

    /** Adds the shadow at world (x, y, z) into the ground's shadow map; the last two are not read. */
    public native void ja(u shadow, int x, int y, int z, int unused1, int unused2);
    /** Takes the shadow at world (x, y, z) out of the ground's shadow map; the last two are not read. */
    public native void GA(u shadow, int x, int y, int z, int unused1, int unused2);
    /** The shadow of tile (row, column): shadow itself when it was large enough, a new u, or null. */
    public native u h(int row, int column, u shadow);

    // ---- point lights (rastel/ground/groundlight_natives.cpp) ----

    public native void O(int id, int x, int y, int z, int radius, int colour, int[] tileMask);
    public native void i(float[] intensities);
    public native void W(int id);
}
