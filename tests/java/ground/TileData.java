import java.util.ArrayList;
import java.util.List;

/**
 * One complex tile's description for na.NA, written triangle by triangle in
 * tile-local coordinates (0 to the tile size). The optional arrays (height
 * offsets, blends, map colours, texture sizes) stay null until set.
 */
public final class TileData {
    private final List<int[]> corners = new ArrayList<>();  // {x, z, colour, texture}
    public int[] heightOffsets, blends, mapColours, textureSizes;

    /** A triangle of corners (x0, z0), (x1, z1), (x2, z2) in one HSL colour code, texture -1 for none. */
    public TileData triangle(int x0, int z0, int x1, int z1, int x2, int z2, int colour, int texture) {
        corners.add(new int[] {x0, z0, colour, texture});
        corners.add(new int[] {x1, z1, colour, texture});
        corners.add(new int[] {x2, z2, colour, texture});
        return this;
    }

    /** The whole tile of side s as two triangles, split along its diagonal. */
    public static TileData square(int s, int colour, int texture) {
        return new TileData().triangle(0, 0, s, 0, s, s, colour, texture).triangle(0, 0, s, s, 0, s, colour, texture);
    }

    /**
     * Tile (0, 0) of side 128 with a triangle of every kind in one colour: three
     * textures (texture 1) scaled and not, one texture (texture 2) scaled and not,
     * untextured, and map only (colour -1).
     */
    public static TileData everyKind(int colour) {
        return new TileData()
            .triangle(0, 0, 64, 0, 0, 64, colour, 1)          // three textures, scaled
            .triangle(64, 0, 128, 0, 64, 64, colour, 1)       // three textures
            .triangle(0, 64, 64, 64, 0, 128, colour, 2)       // one texture, scaled
            .triangle(64, 64, 128, 64, 64, 128, colour, 2)    // one texture
            .triangle(128, 0, 128, 64, 64, 64, colour, -1)    // untextured
            .triangle(128, 64, 128, 128, 64, 128, -1, -1);    // map only
    }

    /** One map colour code per corner, in corner order. */
    public TileData mapColours(int... codes) {
        mapColours = codes;
        return this;
    }

    /** The same map colour code at every corner. */
    public TileData mapColour(int code) {
        mapColours = new int[corners.size()];
        java.util.Arrays.fill(mapColours, code);
        return this;
    }

    public int[] xs() { return column(0); }
    public int[] zs() { return column(1); }
    public int[] colours() { return column(2); }
    public int[] textures() { return column(3); }

    /** na.NA(row, column, ...) with this description. */
    public void addTo(na ground, int row, int column, int tileColour, int useBlends, boolean flag) {
        ground.NA(row, column, xs(), heightOffsets, zs(), blends, colours(), mapColours, textures(), textureSizes,
                tileColour, useBlends, 0, flag);
    }

    private int[] column(int k) {
        int[] values = new int[corners.size()];
        for (int i = 0; i < values.length; i++) values[i] = corners.get(i)[k];
        return values;
    }
}
