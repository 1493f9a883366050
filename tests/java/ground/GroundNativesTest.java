import static org.junit.jupiter.api.Assertions.*;

import testhooks.GroundHooks;
import java.util.List;
import java.util.function.Supplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The ground's natives through the JVM: arguments arriving in order, heights, shades, tiles, shadows, the map. */
class GroundNativesTest {
    static final int S = 128, W = 32, H = 32;
    static final int WHITE = 0x007F;  // HSL code: lightness 127, no saturation
    GroundScene scene;

    @BeforeEach
    void create() { scene = new GroundScene(W, H); }

    @AfterEach
    void destroy() { scene.close(); }

    long poolBytes() { return GroundHooks.poolBytes(scene.pool.nativeid); }

    int pixel(int[] pixels, int x, int y) { return pixels[y * W + x] & 0xFFFFFF; }

    @Test
    void heightsArriveRowByRowAlongX() {
        assertTrue(GroundHooks.exported());
        na g = scene.ground(3, 2, GroundScene.grid(3, 2, (x, z) -> 100 * x + z), S, 0);
        assertArrayEquals(new int[] {3, 2, S, 0, 1}, GroundHooks.ints(g.nativeid));
        for (int x = 0; x <= 3; x++)
            for (int z = 0; z <= 2; z++) assertEquals(100 * x + z, GroundHooks.getH(g, x, z), x + "," + z);
        for (int[] outside : new int[][] {{-1, 0}, {4, 0}, {0, 3}, {0, -1}})
            assertEquals(0, GroundHooks.getH(g, outside[0], outside[1]));
        // {world x, world z, height}: bilinear inside, 0 outside the tiles.
        int[][] average = {{0, 0, 0}, {128, 0, 100}, {192, 0, 150}, {128, 128, 101}, {160, 32, 125},
                           {-1, 0, 0}, {384, 0, 0}, {0, 256, 0}, {0, -1, 0}};
        for (int[] a : average) assertEquals(a[2], GroundHooks.getAVH(g, a[0], a[1]), a[0] + "," + a[1]);
        // Tile sizes go down to a power of two.
        assertEquals(S, GroundHooks.ints(scene.flat(1, 1, 200, 0).nativeid)[2]);
    }

    @Test
    void aSecondBuildReleasesTheFirstGround() {
        long empty = poolBytes();
        na g = scene.flat(3, 3, S, 0x10);
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);
        long one = poolBytes();
        assertTrue(one > empty);
        g.b(0, scene.pool, 3, 3, GroundScene.grid(3, 3, (x, z) -> 5), GroundScene.grid(3, 3, (x, z) -> 0), S, 0, 0x10);
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);
        assertEquals(one, poolBytes());
        assertEquals(5, GroundHooks.getH(g, 2, 2));
        g.o(0);
        assertEquals(empty, poolBytes());
    }

    @Test
    void aGroundBoundWhileTheObjectBuildsGoesOnceTheBuildIsBound() {
        long empty = poolBytes();
        fa small = new fa();
        small.U(0, 10);  // the build asks Java for room at once
        na g = new na();
        long[] inner = {0};
        scene.context.onPoolFull = () -> {
            if (inner[0] != 0) return;
            g.b(0, scene.pool, 2, 2, new int[3][3], new int[3][3], S, 0, 0);
            inner[0] = poolBytes();
        };
        g.b(0, small, 3, 3, GroundScene.grid(3, 3, (x, z) -> 5), GroundScene.grid(3, 3, (x, z) -> 0), S, 0, 0);
        scene.context.onPoolFull = null;
        assertTrue(inner[0] > empty, "the callback built a ground");
        assertEquals(empty, poolBytes(), "that ground was freed");
        assertEquals(5, GroundHooks.getH(g, 2, 2));
        g.o(0);
        small.o(0);
    }

    @Test
    void shadesRiseUntilReleased() {
        na g = scene.flat(2, 2, S, 0);
        long h = g.nativeid;
        g.DA(1, 1, 40);
        g.DA(1, 1, 30);   // lower: kept
        g.DA(1, 1, -5);   // negative: kept
        g.DA(2, 0, 300);  // low 8 bits
        g.DA(0, 2, 200);
        assertEquals(40, GroundHooks.shade(h, 1, 1));
        assertEquals(44, GroundHooks.shade(h, 2, 0));
        assertEquals(200, GroundHooks.shade(h, 0, 2));
        assertEquals(0, GroundHooks.shade(h, 2, 2));
        g.l();
        assertEquals(-1, GroundHooks.shade(h, 1, 1));
        g.DA(1, 1, 90);  // nothing left to raise
        g.l();
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);  // tiles still build
        assertEquals(1, GroundHooks.ints(h)[4]);
    }

    @Test
    void tileArgumentsArriveInTheirOrder() {
        na g = scene.flat(2, 2, S, 0);
        long h = g.nativeid;
        TileData.square(S, WHITE, -1).addTo(g, 1, 0, 0x11223344, 0, true);
        TileData.square(S, WHITE, -1).addTo(g, 0, 1, 0x55, 0, false);
        assertEquals(-1, GroundHooks.tileFlags(h, 0, 0));
        assertEquals(1, GroundHooks.tileFlags(h, 1, 0));
        assertEquals(0x11223344, GroundHooks.tileColour(h, 1, 0));
        assertEquals(0, GroundHooks.tileFlags(h, 0, 1));
        assertEquals(0x55, GroundHooks.tileColour(h, 0, 1));
        // Every triangle without a colour: drawn on the map only.
        TileData mapOnly = TileData.square(S, -1, -1).mapColour(WHITE);
        mapOnly.addTo(g, 1, 1, 0, 0, false);
        assertEquals(0x02, GroundHooks.tileFlags(h, 1, 1));
        // xs null builds nothing.
        g.NA(1, 1, null, null, null, null, null, null, null, null, 0, 0, 0, true);
        assertEquals(0x02, GroundHooks.tileFlags(h, 1, 1));
        assertEquals(1, GroundHooks.ints(h)[4]);
    }

    // Scale 2048 on 4 x 4 tiles from (0, 0): tile (r, c) covers x 8r .. 8r + 8 and
    // y 24 - 8c .. 32 - 8c (its z = 0 edge at the bottom); its centre is (8r + 4, 28 - 8c).
    @Test
    void topDownMapShowsSunLitMapColours() {
        // Steep heights, flat normals: the inner vertices face straight up.
        int[][] steep = GroundScene.grid(4, 4, (x, z) -> 1000 * x + 500 * z);
        na g = scene.ground(4, 4, steep, GroundScene.grid(4, 4, (x, z) -> 0), S, 0);
        TileData white = TileData.square(S, WHITE, -1).mapColour(WHITE);
        white.addTo(g, 1, 1, 0, 0, true);
        white.addTo(g, 2, 2, 0, 0, true);
        white.addTo(g, 1, 2, 0, 0, true);
        for (int[] v : new int[][] {{2, 1}, {3, 1}, {3, 2}, {2, 2}}) g.DA(v[0], v[1], 74);  // the corners of (2, 1)
        white.addTo(g, 2, 1, 0, 0, true);
        byte[][] visible = GroundScene.allVisible(4, 4);
        visible[1][2] = 0;
        sa.oa(scene.state.nativeid, g.nativeid, 0, 0, 2048, 0, 0, 4, 4, visible);
        int[] p = scene.pixels();
        assertEquals(0xFCFCFC, pixel(p, 12, 20), "tile (1, 1): 252 per channel");
        assertEquals(0xFCFCFC, pixel(p, 20, 12), "tile (2, 2)");
        assertEquals(0, pixel(p, 12, 12), "tile (1, 2) hidden");
        assertEquals(0, pixel(p, 4, 28), "tile (0, 0) empty");
        int shaded = pixel(p, 20, 20);
        for (int channel = 0; channel < 24; channel += 8)  // shade 74 at every corner: darker
            assertTrue(((shaded >> channel) & 0xFF) < 252, Integer.toHexString(shaded));

        // Under a black sun the same tile reads 4 per channel, drawn from (1, 2).
        scene.sun(0);
        white.addTo(g, 1, 1, 0, 0, true);
        sa.oa(scene.state.nativeid, g.nativeid, 1, 2, 2048, 1, 1, 2, 2, new byte[][] {{1}});
        p = scene.pixels();
        // One tile: its z = 0 edge at y = 2 + 8, so it covers y 2 .. 10 and x 1 .. 9.
        assertEquals(0x040404, pixel(p, 5, 6));
        // No rows to draw: the null array is never read.
        sa.oa(scene.state.nativeid, g.nativeid, 0, 0, 2048, 2, 0, 2, 4, null);
    }

    @Test
    void tileShadows() {
        scene.context.onNewShadow = u::new;
        na g = scene.flat(3, 3, S, 0x10);  // shadow cells of 16: n = 8 texels a tile
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);
        TileData.square(S, WHITE, -1).addTo(g, 0, 1, 0, 0, false);
        assertNull(g.h(0, 0, null), "empty slot");
        assertNull(g.h(0, 1, null), "tile flags 0");
        assertEquals(0, scene.context.newShadowCalls);

        u a = g.h(1, 1, null);
        assertNotNull(a);
        int[] bytes = GroundHooks.shadow(a.nativeid);
        assertEquals(8, bytes[0]);
        assertEquals(8, bytes[1]);
        assertTrue(ones(bytes) > 0);
        assertSame(a, g.h(1, 1, a), "large enough: reused");
        assertEquals(1, scene.context.newShadowCalls);

        na small = scene.flat(3, 3, 64, 0x10);  // n = 4
        TileData.square(64, WHITE, -1).addTo(small, 1, 1, 0, 0, true);
        u b = small.h(1, 1, null);
        long bHandle = b.nativeid;
        assertEquals(4, GroundHooks.shadow(bHandle)[0]);
        u c = g.h(1, 1, b);
        assertNotSame(b, c);
        assertEquals(bHandle, b.nativeid, "the given object keeps its shadow");
        assertEquals(4, GroundHooks.shadow(bHandle)[0]);
        assertEquals(8, GroundHooks.shadow(c.nativeid)[0]);
        for (u s : new u[] {a, b, c}) s.o(0);
    }

    static int ones(int[] shadow) {
        int n = 0;
        for (int i = 2; i < shadow.length; i++) {
            assertTrue(shadow[i] == 0 || shadow[i] == 1);
            n += shadow[i];
        }
        return n;
    }

    @Test
    void aFailedNewShadowObjectLeaksNothing() {
        na g = scene.flat(3, 3, S, 0x10);
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);
        List<Supplier<Object>> answers = List.of(
            () -> null, () -> "not a shadow", () -> { throw new IllegalStateException("scripted"); });
        Class<?>[] thrown = {NullPointerException.class, NullPointerException.class, IllegalStateException.class};
        for (int i = 0; i < answers.size(); i++) {
            scene.context.onNewShadow = answers.get(i);
            long before = poolBytes();
            Throwable e = assertThrows(Throwable.class, () -> g.h(1, 1, null));
            assertEquals(thrown[i], e.getClass());
            assertEquals(before, poolBytes(), "answer " + i);
        }
        assertEquals(3, scene.context.newShadowCalls);
    }

    // Map texel (gx, gz) is byte gz * 26 + gx of a 3 x 3 ground of 8 texels a tile;
    // shadow texel (sx, sz) is map texel (sx + 1, sz + 1).
    @Test
    void shadowsAddToAndLeaveTheGroundMap() {
        scene.context.onNewShadow = u::new;
        na g = scene.flat(3, 3, S, 0x10);
        TileData.square(S, WHITE, -1).addTo(g, 1, 1, 0, 0, true);
        u a = g.h(1, 1, null);
        int[] shadow = GroundHooks.shadow(a.nativeid);
        int k = ones(shadow);
        // A sun along (1, -1, 0) moves x by +y: (128 + 16) >> 4 = 9, z 0 >> 4 = 0.
        scene.context.FA(0xFFFFFF, 4f, 0f, 1f, -1f, 0f);
        g.ja(a, 128, 16, 0, 0, 0);
        byte[] map = GroundHooks.shadowMap(g.nativeid);
        assertEquals(26 * 26, map.length);
        assertEquals(k, nonZero(map));
        for (int row = 0; row < 8; row++)
            for (int col = 0; col < 8; col++)
                assertEquals(shadow[2 + row * 8 + col], map[(1 + row) * 26 + 10 + col], row + "," + col);
        g.ja(a, 128, 16, 0, 0, 0);
        g.GA(a, 128, 16, 0, 0, 0);
        assertEquals(k, nonZero(GroundHooks.shadowMap(g.nativeid)));
        g.GA(a, 128, 16, 0, 0, 0);
        assertEquals(0, nonZero(GroundHooks.shadowMap(g.nativeid)));
        // Nothing to add: a null object, an object without a shadow, a ground without a map.
        g.ja(null, 128, 0, 128, 0, 0);
        g.ja(new u(), 128, 0, 128, 0, 0);
        assertEquals(0, nonZero(GroundHooks.shadowMap(g.nativeid)));
        na plain = scene.flat(3, 3, S, 0);
        plain.ja(a, 128, 0, 128, 0, 0);
        plain.GA(a, 128, 0, 128, 0, 0);
        assertNull(GroundHooks.shadowMap(plain.nativeid));
        a.o(0);
    }

    static int nonZero(byte[] map) {
        int n = 0;
        for (byte b : map) n += b != 0 ? 1 : 0;
        return n;
    }

    // Tiles of every kind, textures described through the context's callbacks while
    // the tile arrays are pinned, and again while the map's rows are pinned.
    @Test
    void texturesAreAskedOfJavaWhileArraysArePinned() {
        boolean[] answer = {false};
        scene.context.onTextureInfoRequest = id -> {
            if (!answer[0]) return false;
            scene.describe(id, WHITE);
            return true;
        };
        na g = scene.flat(2, 2, S, 0);
        TileData kinds = TileData.everyKind(WHITE);
        int[] textures = kinds.textures();
        textures[1] = 3;
        textures[4] = 4;
        kinds.textureSizes = new int[] {64, 64, 64, S, S, S, 64, 64, 64, S, S, S, S, S, S, S, S, S};
        kinds.mapColour(WHITE);
        g.NA(0, 0, kinds.xs(), null, kinds.zs(), null, kinds.colours(), kinds.mapColours, textures,
                kinds.textureSizes, 0, 0, 0, true);
        int asked = scene.context.textureInfoRequests;
        assertTrue(asked > 0);
        assertEquals(1, GroundHooks.ints(g.nativeid)[4]);
        answer[0] = true;
        sa.oa(scene.state.nativeid, g.nativeid, 0, 0, 2048, 0, 0, 2, 2, GroundScene.allVisible(2, 2));
        assertTrue(scene.context.textureInfoRequests > asked);
    }
}
