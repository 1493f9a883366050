import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import java.util.function.IntPredicate;

/**
 * Texture requests made in the middle of a draw (sa.fa models, sa.ka tiles,
 * sa.oa the map) in which Java unbinds the target, destroys or resizes the
 * bound canvas, binds a sprite without a depth target, or throws. The draw
 * stops there: it returns normally (or raises what the callback threw) and
 * writes nothing more, neither to the target it began with nor to the one
 * bound in the callback. Texture 1 is supplied when asked; the request for
 * texture 2 is the hostile one.
 */
public final class DrawCallbackSequences extends SweepSequences {
    static final int W = 64, H = 64;
    static final int BACKGROUND = 0xFF102030, OTHER = 0xFF405060;
    static final short HOSTILE = 2;

    enum Action { UNBINDS, DESTROYS_THE_CANVAS, RESIZES_THE_CANVAS, BINDS_A_SPRITE_WITHOUT_DEPTH, THROWS }

    /** A draw whose texture requests reach the context's callbacks. */
    interface Scene {
        ia context();
        c canvas();
        sa state();
        void draw();
        void close();
    }

    @Override
    protected void sequences() {
        for (Action action : Action.values()) {
            String what = name(action);
            sequence("modelTextureInfoRequest" + what, () -> run(new ModelScene(), true, action));
            sequence("modelTextureRequest" + what, () -> run(new ModelScene(), false, action));
            sequence("tileTextureRequest" + what, () -> run(new GroundDraw(false), false, action));
            sequence("mapTextureInfoRequest" + what, () -> run(new GroundDraw(true), true, action));
        }
    }

    static String name(Action action) {
        StringBuilder out = new StringBuilder();
        for (String word : action.name().toLowerCase().split("_"))
            out.append(Character.toUpperCase(word.charAt(0))).append(word.substring(1));
        return out.toString();
    }

    static void run(Scene scene, boolean info, Action action) {
        ia context = scene.context();
        ga sprite = sprite(BACKGROUND), other = sprite(OTHER);
        o depth = new o();
        depth.ga(W, H);
        boolean onCanvas = action == Action.DESTROYS_THE_CANVAS || action == Action.RESIZES_THE_CANVAS;
        if (!onCanvas) {
            context.da(sprite.nativeid, depth.nativeid);
            context.Z(3, BACKGROUND);
        }
        int[][] atChange = new int[1][];
        boolean[] asked = new boolean[1];
        RuntimeException hostile = new RuntimeException("hostile texture request");
        IntPredicate request = id -> {
            if (id != HOSTILE) return supply(context, id, info);
            asked[0] = true;
            if (!onCanvas) atChange[0] = context.Y(0, 0, W, H);
            switch (action) {
                case UNBINDS -> context.n(null);
                case DESTROYS_THE_CANVAS -> scene.canvas().o(0);
                case RESIZES_THE_CANVAS -> scene.canvas().xa(null, W / 2, H / 2);
                case BINDS_A_SPRITE_WITHOUT_DEPTH -> context.da(other.nativeid, 0);
                case THROWS -> throw hostile;
            }
            return false;
        };
        context.onTextureInfoRequest = info ? request : id -> supply(context, id, true);
        context.onTextureRequest = info ? id -> supply(context, id, false) : request;

        if (action == Action.THROWS) assertSame(hostile, assertThrows(RuntimeException.class, scene::draw));
        else assertDoesNotThrow(scene::draw, "the draw returns normally");
        assertTrue(asked[0], "the draw asked for texture " + HOSTILE);
        context.onTextureInfoRequest = null;
        context.onTextureRequest = null;
        if (action == Action.BINDS_A_SPRITE_WITHOUT_DEPTH)
            assertArrayEquals(filled(OTHER), context.Y(0, 0, W, H), "the sprite bound in the callback was written");
        if (!onCanvas) {
            context.da(sprite.nativeid, depth.nativeid);
            assertArrayEquals(atChange[0], context.Y(0, 0, W, H), "the target was written after the callback");
        }
        context.n(null);
        sprite.la(sprite.nativeid, 0);
        other.la(other.nativeid, 0);
        depth.UA(depth.nativeid, 0);
        scene.close();
    }

    /** Texture 1 (and any other but the hostile one): a description, or white texels with one. */
    static boolean supply(ia context, int id, boolean info) {
        if (info) {
            context.la((short) id, 0x7F, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0, false,
                    false, 0);
        } else {
            int[] texels = new int[128 * 128];
            Arrays.fill(texels, 0xFFFFFFFF);
            context.na((short) id, texels, 0x7F, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, true, true, 0,
                    false, false, 0);
        }
        return true;
    }

    static ga sprite(int colour) {
        ga sprite = new ga();
        sprite.OA(0, W, H);
        sprite.JA(sprite.nativeid, 0, 0, W, H, filled(colour), 0, W);
        return sprite;
    }

    static int[] filled(int colour) {
        int[] pixels = new int[W * H];
        Arrays.fill(pixels, colour);
        return pixels;
    }

    /**
     * A model of three faces, (x, y) on pixel (32 + x, 32 + y): textures 1 and
     * 2 on the first two, the third untextured, each in its own corner.
     */
    static final class ModelScene implements Scene {
        static final float[] IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        final c canvas = new c();
        final ia context = boundTo(canvas);
        final fa pool = new fa();
        final sa state = new sa();
        final j model = new j();

        /**
         * A current context with a texture cache, the canvas (W x H) bound
         * to it, and the camera that puts model point (x, y) on pixel
         * (32 + x, 32 + y).
         */
        static ia boundTo(c canvas) {
            ia context = new ia();
            context.q(new Object(), 0, 0);
            canvas.ja(0, null, W, H);
            context.n(canvas);
            context.UA(0f, 1f);
            context.BA(IDENTITY);
            context.AA(new float[] {1 / 32f, 0, 0, 0, 0, 1 / 32f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
            context.p(0, 0, 0);
            return context;
        }

        ModelScene() {
            pool.U(0, 1 << 16);
            state.S(0, 0, 0, 0, 0);
            int[] x = new int[9], y = new int[9], z = new int[9];
            int[][] corners = {{-30, -30}, {0, -30}, {-30, 0}};
            short[] a = new short[3], b = new short[3], c = new short[3];
            for (int f = 0; f < 3; f++) {
                int[][] triangle = {{0, 0}, {0, 20}, {20, 0}};
                for (int k = 0; k < 3; k++) {
                    x[3 * f + k] = corners[f][0] + triangle[k][0];
                    y[3 * f + k] = corners[f][1] + triangle[k][1];
                }
                a[f] = (short) (3 * f);
                b[f] = (short) (3 * f + 1);
                c[f] = (short) (3 * f + 2);
            }
            model.ZA(0, pool, 9, 9, x, y, z, null, null, 3, a, b, c, null, null, null, null,
                    new short[] {100, 100, 100}, new short[] {1, HOSTILE, -1}, null, (byte) 0, null, 0, null, null,
                    null, null, null, null, null, null, null, null, null, null, null, 0, 0, -1, 0, 128, 768, null);
        }

        public ia context() { return context; }
        public c canvas() { return canvas; }
        public sa state() { return state; }
        public void draw() { sa.fa(state.nativeid, model.nativeid, IDENTITY, null, 0); }

        public void close() {
            model.o(0);
            state.ua(state.nativeid, 0);
            context.n(null);
            canvas.o(0);
            pool.o(0);
            context.o(0);
        }
    }

    /**
     * Tile (2, 1) of a flat ground seen from above, filling the target: its
     * first triangle with texture 1, its second with texture 2. The map
     * draws every tile of the ground, 8 pixels a side.
     */
    static final class GroundDraw implements Scene {
        final GroundScene scene = new GroundScene(W, H);
        final boolean map;
        final na ground;

        GroundDraw(boolean map) {
            this.map = map;
            scene.overTile21();
            ground = scene.flat(4, 4, 128, 0);
            new TileData().triangle(0, 0, 128, 0, 128, 128, 0x7F, 1).triangle(0, 0, 128, 128, 0, 128, 0x7F, HOSTILE)
                    .addTo(ground, 2, 1, 0, 0, true);
        }

        public ia context() { return scene.context; }
        public c canvas() { return scene.canvas; }
        public sa state() { return scene.state; }

        public void draw() {
            if (map) sa.oa(scene.state.nativeid, ground.nativeid, 0, 0, 2048, 0, 0, 4, 4, GroundScene.allVisible(4, 4));
            else sa.ka(scene.state.nativeid, ground.nativeid, 2, 1);
        }

        public void close() { scene.close(); }
    }
}
