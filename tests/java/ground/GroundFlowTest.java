import static org.junit.jupiter.api.Assertions.*;

import testhooks.GroundHooks;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * One ground through its whole life the way the game drives it, under the JNI
 * checker: built from Java arrays, shaded, tiled (textures described and
 * loaded by Java on request), lit, shadowed, drawn in 3D and on the map, then
 * destroyed, with a few results checked on the way.
 */
class GroundFlowTest {
    static final int S = 128, W = 64, H = 64;
    static final int WHITE = 0x007F;  // HSL code: lightness 127, no saturation
    static final short TEXTURE = 7;
    GroundScene scene;

    @BeforeEach
    void create() {
        scene = new GroundScene(W, H);
        scene.overTile21();  // tile (2, 1) fills the canvas from above
    }

    @AfterEach
    void destroy() { scene.close(); }

    long poolBytes() { return GroundHooks.poolBytes(scene.pool.nativeid); }

    int centre() { return scene.pixels()[(H / 2) * W + W / 2] & 0xFFFFFF; }

    void draw(na g) { sa.ka(scene.state.nativeid, g.nativeid, 2, 1); }

    /** Tile (0, 0): a triangle of every kind, textures 1 to 4 only described when asked. */
    static TileData everyKind() {
        TileData kinds = TileData.everyKind(WHITE).mapColour(WHITE);
        kinds.textureSizes = new int[] {64, 64, 64, S, S, S, 64, 64, 64, S, S, S, S, S, S, S, S, S};
        return kinds;
    }

    @Test
    void oneGroundFromBuildToDestroy() {
        long empty = poolBytes();
        int[] texels = new int[128 * 128];
        Arrays.fill(texels, 0xFFFFFFFF);
        scene.context.onTextureInfoRequest = id -> {
            scene.describe(id, WHITE);
            return true;
        };
        scene.context.onTextureRequest = id -> {
            scene.context.na((short) id, texels, WHITE, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, true,
                    true, 0, false, false, 0);
            return true;
        };
        scene.context.onNewShadow = u::new;

        // Heights x 40 along the first row only: tile (2, 1) stays flat and faces up.
        na g = scene.ground(4, 4, GroundScene.grid(4, 4, (x, z) -> x == 0 ? 40 : 0), S, 0x10);
        assertEquals(40, GroundHooks.getH(g, 0, 3));
        assertEquals(0, GroundHooks.getH(g, 2, 1));
        g.DA(0, 0, 60);
        assertEquals(60, GroundHooks.shade(g.nativeid, 0, 0));

        TileData kinds = everyKind();
        int[] textures = kinds.textures();
        textures[1] = 3;
        textures[4] = 4;
        g.NA(0, 0, kinds.xs(), null, kinds.zs(), null, kinds.colours(), kinds.mapColours, textures,
                kinds.textureSizes, 0, 0, 0, true);
        assertTrue(scene.context.textureInfoRequests > 0);
        TileData.square(S, WHITE, TEXTURE).addTo(g, 2, 1, 0, 0, true);
        TileData.square(S, WHITE, -1).mapColour(WHITE).addTo(g, 1, 1, 0, 0, true);
        new TileData().triangle(0, 0, S, 0, S, S, -1, -1).mapColour(WHITE).addTo(g, 3, 3, 0, 0, false);
        assertEquals(0x02, GroundHooks.tileFlags(g.nativeid, 3, 3));
        g.l();
        assertEquals(-1, GroundHooks.shade(g.nativeid, 0, 0));

        // A red light over tile (2, 1): the sun alone already saturates the
        // lit colour, so the white texture still reads 251 (as in TileDrawTest).
        int[] mask = new int[64];
        Arrays.fill(mask, 1);
        g.O(1, 320, -20, 192, 164, 0xFF0000, mask);
        g.i(new float[] {1f});
        draw(g);
        assertEquals(1, scene.context.textureRequests);
        assertEquals(0xFBFBFB, centre());
        g.W(1);
        g.i(null);  // no light left

        // Its own shadow darkens the tile to 205, taken out it reads 250
        // (worked in TileDrawTest).
        u own = g.h(2, 1, null);
        assertNotNull(own);
        g.ja(own, 256, 0, 128, 0, 0);
        draw(g);
        assertEquals(0xCDCDCD, centre());
        g.GA(own, 256, 0, 128, 0, 0);
        draw(g);
        assertEquals(0xFAFAFA, centre());
        own.o(0);

        // The map at scale 2048 (8 pixels a tile, tile (r, c) centred on
        // (8r + 4, 28 - 8c)): the untextured tile (1, 1) in its sun-lit map colour.
        scene.context.n(scene.canvas);
        sa.oa(scene.state.nativeid, g.nativeid, 0, 0, 2048, 0, 0, 4, 4, GroundScene.allVisible(4, 4));
        assertEquals(0xFCFCFC, scene.pixels()[20 * W + 12] & 0xFFFFFF);

        g.o(0);
        assertEquals(0, g.nativeid);
        assertEquals(empty, poolBytes());
    }
}
