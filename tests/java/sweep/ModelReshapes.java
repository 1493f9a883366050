import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.function.Consumer;

/**
 * Lifetime sequences (PoolLifetimes) in which Java, called back by a native
 * working on a model, copies into that model or drops its arrays: the draw
 * (sa.fa) asking for texels, and light sharing (sa.ia) asking for room in a
 * full pool. Each such call is refused and changes nothing; the outer native
 * finishes normally and the model works.
 */
final class ModelReshapes {
    private ModelReshapes() {}

    static final float[] IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static final int SIZE = DrawCallbackSequences.W;  // the canvas of boundTo
    /** The texture of the drawn model's first face: never supplied, so every draw asks for it. */
    static final short TEXTURE = 5;
    static final int CHANGE_X = 0x1, SHARELIGHT = 0x10000, ANIMATE_COLOUR = 7;

    /** The model in use and the others the calls in the callback name. */
    record Models(sa state, j inUse, j small, j other) {}

    /** Set up before the outer native (null: nothing), then tried inside its callback. */
    record Row(Consumer<Models> prepare, BiConsumer<PoolLifetimes, Models> attempt) {}

    static void register(Map<String, PoolLifetimes.Sequence> sequences) {
        String in = PoolLifetimes.IN_USE;
        Map<String, Row> draw = new LinkedHashMap<>();
        // A shrinking copy under the face loop: it would go on with the old face count.
        draw.put("copy", new Row(null, (run, m) -> run.refused("j.ua into the model", in,
                () -> m.small().ua(m.inUse(), m.small(), 0, false, false))));
        draw.put("spare", new Row(null, (run, m) -> run.refused("j.ua through the model as the spare", in,
                () -> m.small().ua(m.other(), m.inUse(), CHANGE_X, false, false))));
        // j.TA drops the colours only after a colour step.
        draw.put("colours", new Row(m -> m.inUse().YA(ANIMATE_COLOUR, 0, 0, 0), (run, m) -> {
            j model = m.inUse();
            run.refused("j.q", in, () -> model.q(100, 200));
            run.refused("j.S", in, model::S);
            run.refused("j.TA", in, model::TA);
            run.refused("j.DA", in, () -> model.DA(TEXTURE, 6));
            run.refused("j.EA", in, () -> model.EA(4096));
            run.refused("j.G", in, () -> model.G(model.va() & ~SHARELIGHT));
        }));
        // Without normals the rotations about x and z with normals drop them too.
        draw.put("normals", new Row(m -> m.inUse().O(0), (run, m) -> {
            dropNormals(run, m);
            run.refused("j.t", in, () -> m.inUse().t(4096));
            run.refused("j.IA", in, () -> m.inUse().IA(4096));
        }));
        for (Map.Entry<String, Row> row : draw.entrySet())
            sequences.put("modelreshape:draw:" + row.getKey(), run -> inDraw(run, row.getValue()));

        Map<String, Row> share = new LinkedHashMap<>();
        share.put("copy", draw.get("copy"));
        share.put("normals", new Row(null, ModelReshapes::dropNormals));
        for (Map.Entry<String, Row> row : share.entrySet())
            sequences.put("modelreshape:sharelight:" + row.getKey(), run -> inShareLight(run, row.getValue()));
    }

    /** The calls that drop or recompute the model's normals whatever it holds. */
    static void dropNormals(PoolLifetimes run, Models m) {
        j model = m.inUse();
        String in = PoolLifetimes.IN_USE;
        run.refused("j.O", in, () -> model.O(4096));
        run.refused("j.UA", in, () -> model.UA(4096));
        run.refused("j.fa", in, () -> model.fa(4096));
        run.refused("sa.ia", in, () -> sa.ia(m.state().nativeid, model.nativeid, m.other().nativeid, 0, 0, 0, 0));
    }

    /**
     * Three vertices and four faces on the first one, first in a pool of its
     * own: behind its corner arrays comes its colour array, whose codes
     * (23463), read as vertex numbers, point just past the end of the render
     * state. A draw that kept a larger face count after copying this model
     * into its own would read them there.
     */
    static j small(fa pool) {
        j model = new j();
        short[] none = new short[4];
        short[] codes = new short[4];
        Arrays.fill(codes, (short) 23463);
        model.ZA(0, pool, 3, 3, new int[] {0, 10, 0}, new int[] {0, 0, 10}, new int[3], null, null, 4, none, none,
                none, null, null, null, null, codes, null, null, (byte) 0, null, 0, null, null, null, null, null,
                null, null, null, null, null, null, null, null, 0, 0, -1, 0, 128, 768, null);
        return model;
    }

    /**
     * Eight triangles of 12 pixels a side in two rows, model (x, y) on pixel
     * (32 + x, 32 + y); the first in texture TEXTURE, the others untextured.
     */
    static j drawn(fa pool) {
        int[] x = new int[24], y = new int[24];
        short[] a = new short[8], b = new short[8], c = new short[8], codes = new short[8], textures = new short[8];
        int[][] triangle = {{0, 0}, {0, 12}, {12, 0}};
        for (int f = 0; f < 8; f++) {
            for (int k = 0; k < 3; k++) {
                x[3 * f + k] = corner(f)[0] + triangle[k][0];
                y[3 * f + k] = corner(f)[1] + triangle[k][1];
            }
            a[f] = (short) (3 * f);
            b[f] = (short) (3 * f + 1);
            c[f] = (short) (3 * f + 2);
            codes[f] = 100;
            textures[f] = f == 0 ? TEXTURE : -1;
        }
        j model = new j();
        model.ZA(0, pool, 24, 24, x, y, new int[24], null, null, 8, a, b, c, null, null, null, null, codes,
                textures, null, (byte) 0, null, 0, null, null, null, null, null, null, null, null, null, null, null,
                null, null, 0, 0, -1, 0, 128, 768, null);
        return model;
    }

    /** Face f's first corner in model coordinates. */
    static int[] corner(int f) {
        return new int[] {-30 + 16 * (f % 4), -30 + 16 * (f / 4)};
    }

    /**
     * sa.fa draws a model whose first face asks for its texels; in the
     * callback Java tries the row's calls on that model. Each is refused, the
     * draw draws every face and the same pixels as a draw without them, and
     * the models work.
     */
    static void inDraw(PoolLifetimes run, Row row) {
        c canvas = new c();
        ia context = DrawCallbackSequences.ModelScene.boundTo(canvas);
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        fa smallPool = PoolLifetimes.pool(1 << 16), pool = PoolLifetimes.pool(1 << 16);
        Models m = new Models(state, drawn(pool), small(smallPool), SweepObjects.model(pool));
        if (row.prepare() != null) {
            sa.fa(state.nativeid, m.inUse().nativeid, IDENTITY, null, 0);
            row.prepare().accept(m);
            context.Z(3, 0);
        }
        int[] asked = {0};
        context.onTextureRequest = id -> {
            if (id == TEXTURE && asked[0]++ == 0) row.attempt().accept(run, m);
            return false;
        };
        try {
            sa.fa(state.nativeid, m.inUse().nativeid, IDENTITY, null, 0);
        } catch (RuntimeException e) {
            run.fail("the draw raised " + e);
        }
        run.expect(asked[0] > 0, "the draw asked for no texels");
        context.onTextureRequest = null;
        int[] drawn = context.Y(0, 0, SIZE, SIZE);
        for (int f = 0; f < 8; f++) {
            int px = 32 + corner(f)[0] + 3, py = 32 + corner(f)[1] + 3;
            run.expect(drawn[py * SIZE + px] != 0, "face " + f + " was not drawn");
        }
        run.expect(drawn[56 * SIZE + 8] == 0, "the draw painted below the model");
        context.Z(3, 0);
        sa.fa(state.nativeid, m.inUse().nativeid, IDENTITY, null, 0);
        run.expect(Arrays.equals(drawn, context.Y(0, 0, SIZE, SIZE)), "a refused call changed the model's draw");
        intactAll(run, m);
        for (j model : new j[] {m.inUse(), m.small(), m.other()}) model.o(0);
        state.ua(state.nativeid, 0);
        context.n(null);
        canvas.o(0);
        pool.o(0);
        smallPool.o(0);
        context.o(0);
    }

    /**
     * sa.ia shares light between two models in a pool so small that each
     * allocation asks Java for room; each time Java tries the row's calls on
     * the first model. Each is refused; the sharing finishes and the models
     * work.
     */
    static void inShareLight(PoolLifetimes run, Row row) {
        ia context = PoolLifetimes.context();
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        fa tiny = PoolLifetimes.pool(10), roomy = PoolLifetimes.pool(1 << 16);
        j a = SweepObjects.model(tiny), b = SweepObjects.model(tiny);
        Models m = new Models(state, a, small(roomy), SweepObjects.model(roomy));
        int[] asked = {0};
        boolean[] inside = {false};
        context.onPoolFull = () -> {
            asked[0]++;
            if (inside[0]) return;  // a call that went through may ask for room itself
            inside[0] = true;
            row.attempt().accept(run, m);
            inside[0] = false;
        };
        try {
            sa.ia(state.nativeid, a.nativeid, b.nativeid, 0, 0, 0, 0);
        } catch (RuntimeException e) {
            run.fail("sa.ia raised " + e);
        }
        run.expect(asked[0] > 0, "sa.ia asked for no room");
        context.onPoolFull = null;
        intactAll(run, m);
        run.intact("the second model", b);
        for (j model : new j[] {a, b, m.small(), m.other()}) model.o(0);
        state.ua(state.nativeid, 0);
        tiny.o(0);
        roomy.o(0);
        context.o(0);
    }

    static void intactAll(PoolLifetimes run, Models m) {
        run.intact("the model in use", m.inUse());
        run.intact("the small model", m.small());
        run.intact("the other model", m.other());
    }
}
