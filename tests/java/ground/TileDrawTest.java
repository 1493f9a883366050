import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The 3D tile draw sa.ka through the JVM (rastel/ground/groundrender_natives.cpp):
 * one tile seen from straight above so that it fills the canvas, in colours
 * worked by hand, its arguments in order, and what draws nothing or raises.
 */
class TileDrawTest {
    static final int S = 128, W = 64, H = 64;
    static final int WHITE = 0x007F;  // HSL code: lightness 127, no saturation
    static final short TEXTURE = 7;
    GroundScene scene;
    na ground;

    @BeforeEach
    void create() {
        scene = new GroundScene(W, H);
        // Tile (2, 1) of a 4 x 4 flat ground, whose corners all have the
        // upward normal, fills the canvas from above.
        scene.overTile21();
        ground = scene.flat(4, 4, S, 0);
    }

    @AfterEach
    void destroy() { scene.close(); }

    void draw(int row, int column) { sa.ka(scene.state.nativeid, ground.nativeid, row, column); }

    /** Every pixel inside the tile's square (edges left to the fill rules) is colour; none outside it changed. */
    void assertSquare(int colour) {
        int[] pixels = scene.pixels();
        for (int y = 1; y < H - 1; y++)
            for (int x = 1; x < W - 1; x++)
                assertEquals(colour, pixels[y * W + x] & 0xFFFFFF, "pixel " + x + "," + y);
    }

    void assertNothingDrawn() {
        for (int p : scene.pixels()) assertEquals(0, p);
    }

    void loadWhiteTexture() {
        int[] texels = new int[128 * 128];
        java.util.Arrays.fill(texels, 0xFFFFFFFF);
        scene.context.na(TEXTURE, texels, WHITE, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, true, true, 0,
                false, false, 0);
    }

    // The sun straight down on the upward normal: level (4 x 1 + 0) x 256 =
    // 1024, so any corner colour brighter than 63 saturates to 252; a black
    // sun leaves 0, raised to 4.
    @Test
    void anUntexturedTileInTheSunsColours() {
        TileData.square(S, WHITE, -1).addTo(ground, 2, 1, 0, 0, true);
        draw(1, 2);  // the empty slot: row and column arrive in their order
        assertNothingDrawn();
        draw(2, 1);
        assertSquare(0xFCFCFC);
        scene.context.n(scene.canvas);  // cleared
        scene.sun(0);
        draw(2, 1);
        assertSquare(0x040404);
    }

    // A white texel (255 x 256) times the lit colour (252 x 256), high byte: 251.
    // The texture arrives through the scripted request while the tile draws.
    @Test
    void aTextureRequestedWhileTheTileDraws() {
        TileData.square(S, WHITE, TEXTURE).addTo(ground, 2, 1, 0, 0, true);
        scene.context.onTextureRequest = id -> {
            assertEquals(TEXTURE, id);
            loadWhiteTexture();
            return true;
        };
        draw(2, 1);
        assertEquals(1, scene.context.textureRequests);
        assertSquare(0xFBFBFB);
    }

    // The shade darkened by shadow byte s first: (252 x 256) (s x 256) >> 16 =
    // 252 s, then the white texel: 255 x 252 s >> 16. Inside the tile's own
    // shadow every texel and its four neighbours are set: s = 255 - 5 x 9 =
    // 210, 255 x 52920 >> 16 = 205. Taken out again the square is rebuilt to
    // 255: 255 x 64260 >> 16 = 250. No change yet, no square: 251 as above.
    @Test
    void aWhiteTileInItsOwnShadow() {
        scene.context.onNewShadow = u::new;
        scene.context.onTextureRequest = id -> {
            loadWhiteTexture();
            return true;
        };
        ground = scene.flat(4, 4, S, 0x10);  // shadow cells of 16: 8 x 8 texels a tile, 8 pixels each
        TileData.square(S, WHITE, TEXTURE).addTo(ground, 2, 1, 0, 0, true);
        draw(2, 1);
        assertSquare(0xFBFBFB);
        u own = ground.h(2, 1, null);
        ground.ja(own, 256, 0, 128, 0, 0);  // the sun straight down: the tile's own texels
        draw(2, 1);
        assertInside(0xCDCDCD);  // the texels of the border have neighbours outside the tile
        ground.GA(own, 256, 0, 128, 0, 0);
        draw(2, 1);
        assertSquare(0xFAFAFA);
        own.o(0);
    }

    /** Every pixel over the tile's inner 6 x 6 shadow texels (pixels 8 .. 55) is colour. */
    void assertInside(int colour) {
        int[] pixels = scene.pixels();
        for (int y = 9; y < H - 9; y++)
            for (int x = 9; x < W - 9; x++)
                assertEquals(colour, pixels[y * W + x] & 0xFFFFFF, "pixel " + x + "," + y);
    }

    @Test
    void aTextureRequestThatThrowsStopsTheDraw() {
        TileData.square(S, WHITE, TEXTURE).addTo(ground, 2, 1, 0, 0, true);
        scene.context.onTextureRequest = id -> {
            throw new IllegalStateException("no texture " + id);
        };
        IllegalStateException thrown = assertThrows(IllegalStateException.class, () -> draw(2, 1));
        assertEquals("no texture 7", thrown.getMessage());
        assertEquals(1, scene.context.textureRequests, "no further request over the pending exception");
        scene.context.onTextureRequest = null;
        // A texture that never comes: the tile falls back to its lit colours.
        draw(2, 1);
        assertSquare(0xFCFCFC);
    }

    @Test
    void tilesThatDrawNothing() {
        TileData.square(S, WHITE, -1).addTo(ground, 2, 1, 0, 0, true);
        for (int[] outside : new int[][] {{-1, 1}, {4, 1}, {2, 4}, {2, -1}, {Integer.MIN_VALUE, Integer.MAX_VALUE}})
            draw(outside[0], outside[1]);
        draw(1, 1);  // an empty slot
        // A tile of map-only triangles (colour -1) is left to the top-down map.
        new TileData().triangle(0, 0, S, 0, S, S, -1, -1).mapColour(WHITE).addTo(ground, 2, 1, 0, 0, true);
        draw(2, 1);
        assertNothingDrawn();
    }

    @Test
    void zeroHandlesRaise() {
        TileData.square(S, WHITE, -1).addTo(ground, 2, 1, 0, 0, true);
        assertThrows(NullPointerException.class, () -> sa.ka(0, ground.nativeid, 2, 1));
        assertThrows(NullPointerException.class, () -> sa.ka(scene.state.nativeid, 0, 2, 1));
        na gone = scene.flat(4, 4, S, 0);
        gone.o(0);
        assertThrows(NullPointerException.class, () -> sa.ka(scene.state.nativeid, gone.nativeid, 2, 1));
        assertNothingDrawn();
    }
}
