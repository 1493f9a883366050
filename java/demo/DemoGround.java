/**
 * The ground under the scene, built through na from a generated height field:
 * a flat sandy site where the models stand (its texture scaled to repeat
 * every two tiles), grass around it, rocky hills further out (tiles whose
 * corners differ blend their three textures), a
 * shadow map, and a point light of the ground whose half-tile mask splits the
 * tile under it. Every tile is drawn with sa.ka.
 */
final class DemoGround implements DemoPart {
    static final int TILES = 16, TILE = 128, TILE_SHIFT = 7;
    /** Sand repeats every two tiles (scaled mapping); grass and rock once a tile. */
    static final int SAND_REPEAT = 2 * TILE;
    /** Ground flag: keep a shadow map. */
    static final int KEEP_SHADOWS = 0x10;
    /** The ground's point light: id, x, y, z, range, colour. */
    static final int[] LIGHT = {1, DemoScene.SITE_X - 40, -70, DemoScene.SITE_Z + 80, 300, 0xFF60FF};
    /** Mask value of a tile lit on one side of its anti-diagonal only: the ground splits that tile. */
    static final int HALF_TILE = 5;

    final na ground = new na();
    private final int[][] heights = new int[TILES + 1][TILES + 1];

    /** The ground, with its point light. */
    DemoGround(DemoScene scene) {
        for (int x = 0; x <= TILES; x++)
            for (int z = 0; z <= TILES; z++) heights[x][z] = height(x * TILE, z * TILE);
        ground.b(0, scene.pool, TILES, TILES, heights, heights, TILE, 0, KEEP_SHADOWS);
        for (int x = 0; x < TILES; x++)
            for (int z = 0; z < TILES; z++) buildTile(x, z);
        ground.l();
        ground.O(LIGHT[0], LIGHT[1], LIGHT[2], LIGHT[3], LIGHT[4], LIGHT[5], lightMask());
    }

    /** World height (y down: hills are negative) at a world point: flat near the site, rising away from it. */
    static int height(int x, int z) {
        double d = Math.hypot(x - DemoScene.SITE_X, z - (DemoScene.SITE_Z + 250));
        double rise = Math.max(0, Math.min(1, (d - 480) / 420));
        double hills = 170 + 110 * Math.sin(x / 230.0) * Math.cos(z / 310.0);
        return (int) Math.round(-rise * hills);
    }

    /** The texture of a grid vertex: sand on the site, rock high up, grass elsewhere. */
    private short textureAt(int vx, int vz) {
        double d = Math.hypot(vx * TILE - DemoScene.SITE_X, vz * TILE - (DemoScene.SITE_Z + 250));
        if (d < 420) return DemoTextures.SAND;
        return heights[vx][vz] < -190 ? DemoTextures.ROCK : DemoTextures.GRASS;
    }

    private static int colourOf(short texture) {
        return switch (texture) {
            case DemoTextures.SAND -> DemoMesh.hsl(7, 4, 90);
            case DemoTextures.ROCK -> DemoMesh.hsl(6, 1, 80);
            default -> DemoMesh.hsl(18, 4, 80);
        };
    }

    /** Two triangles over the tile, each corner with its vertex's texture and colour. */
    private void buildTile(int x, int z) {
        int[][] corners = {{0, 0}, {TILE, 0}, {TILE, TILE}, {0, 0}, {TILE, TILE}, {0, TILE}};
        int n = corners.length;
        int[] xs = new int[n], zs = new int[n], colours = new int[n], textures = new int[n], sizes = new int[n];
        for (int i = 0; i < n; i++) {
            xs[i] = corners[i][0];
            zs[i] = corners[i][1];
            short texture = textureAt(x + corners[i][0] / TILE, z + corners[i][1] / TILE);
            textures[i] = texture;
            colours[i] = colourOf(texture);
            sizes[i] = texture == DemoTextures.SAND ? SAND_REPEAT : TILE;
        }
        ground.NA(x, z, xs, null, zs, null, colours, null, textures, sizes, DemoMesh.hsl(18, 4, 60), 0, 0, false);
    }

    /**
     * One mask value per tile of the light's square, row by row along z:
     * every tile lit whole but the one under the light, lit on one side only.
     */
    private static int[] lightMask() {
        int r = LIGHT[4] - TILE / 2;
        int x0 = (LIGHT[1] - r) >> TILE_SHIFT, x1 = (LIGHT[1] + r) >> TILE_SHIFT;
        int z0 = (LIGHT[3] - r) >> TILE_SHIFT, z1 = (LIGHT[3] + r) >> TILE_SHIFT;
        int[] mask = new int[(x1 - x0 + 1) * (z1 - z0 + 1)];
        java.util.Arrays.fill(mask, 1);
        mask[((LIGHT[3] >> TILE_SHIFT) - z0) * (x1 - x0 + 1) + (LIGHT[1] >> TILE_SHIFT) - x0] = HALF_TILE;
        return mask;
    }

    @Override public String name() { return "ground"; }

    @Override public Stage stage() { return Stage.GROUND; }

    @Override
    public void draw(DemoScene scene, int frame) {
        ground.i(new float[] {(float) (0.7 + 0.3 * Math.sin(frame * 0.3))});
        long s = scene.state.nativeid, g = ground.nativeid;
        for (int x = 0; x < TILES; x++)
            for (int z = 0; z < TILES; z++) sa.ka(s, g, x, z);
    }

    @Override
    public void close() { ground.o(0); }
}
