import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.SplittableRandom;

/**
 * Lifetime sequences around memory pools, one per child JVM (PoolLifetimeTest):
 * every native called on objects whose pool was released or destroyed, and
 * objects or their pool destroyed, rebuilt or released from inside a callback
 * of a native working on them. Prints "FAIL ..." for each broken expectation
 * and last "LIFETIME name: N calls, F failures"; exits 0 only without
 * failures.
 *
 *   java PoolLifetimes released:JTable
 */
public final class PoolLifetimes {
    static final String RELEASED = "memory pool was released";
    static final String IN_USE = "object is in use by a native in progress";
    static final String POOL_IN_USE = "memory pool is in use by a native in progress";
    /** Random calls per native on stale objects. */
    static final int CALLS = 6;
    /** The natives that destroy or (re)build their receiver: a released pool does not stop them. */
    static final Set<String> LIFETIME = Set.of("j.k", "j.ZA", "j.o", "na.b", "na.o", "r.D", "r.o", "ea.X", "ea.o",
            "wa.r", "wa.o", "ua.R", "ua.o", "u.o");
    /** Calls documented to do nothing at all, without looking anything up. */
    static final Map<String, java.util.function.Predicate<Object[]>> NO_LOOKUP = Map.of("j.ta", a -> a[2] == null);
    /** The classes whose objects live in a pool. */
    static final Set<Class<?>> POOLED = Set.of(j.class, na.class, r.class, ea.class, wa.class, ua.class, u.class);

    static final Map<String, Sequence> SEQUENCES = new LinkedHashMap<>();

    interface Sequence {
        void run(PoolLifetimes run) throws Exception;
    }

    static {
        for (String table : List.of("JTable", "NaTable", "SaTable", "RTable", "EaTable", "WaTable", "IaTable", "GaTable")) {
            SEQUENCES.put("released:" + table, run -> run.staleSweep(table, false));
            SEQUENCES.put("destroyed:" + table, run -> run.staleSweep(table, true));
        }
        // The source's pool is the one asking for room, which refuses to go on its own.
        for (String victim : List.of("source", "target", "spare"))
            for (String action : victim.equals("source") ? List.of("destroy", "rebuild")
                                                          : List.of("destroy", "rebuild", "release", "destroypool"))
                SEQUENCES.put("copy:" + victim + ":" + action, run -> run.copyGrowth(victim, action));
        SEQUENCES.put("copy:spareinanotherpool", PoolLifetimes::copyThroughForeignSpare);
        for (String action : List.of("destroy", "rebuild", "release", "destroypool")) {
            SEQUENCES.put("tile:" + action, run -> run.tileInfo(action));
            SEQUENCES.put("tiledraw:" + action, run -> run.tileDraw(action));
        }
        for (String action : List.of("destroypool", "releasepool"))
            SEQUENCES.put("build:" + action, run -> run.buildInfo(action));
        for (String draw : List.of("model", "tile", "map", "points"))
            SEQUENCES.put("statedraw:" + draw, run -> run.stateInDraw(draw));
        SEQUENCES.put("statedraw:tileotherscontext", PoolLifetimes::stateContextInTileDraw);
        GroundReshapes.register(SEQUENCES);
        ModelReshapes.register(SEQUENCES);
    }

    private final String name;
    private int calls, failures;

    private PoolLifetimes(String name) {
        this.name = name;
    }

    public static void main(String[] args) {
        PoolLifetimes run = new PoolLifetimes(args[0]);
        try {
            Sequence sequence = SEQUENCES.get(args[0]);
            if (sequence == null) throw new IllegalArgumentException("no sequence " + args[0]);
            Libraries.rastel();
            sequence.run(run);
        } catch (Throwable broken) {
            broken.printStackTrace(System.out);
            run.fail("the sequence broke: " + broken);
        }
        System.out.println("LIFETIME " + run.name + ": " + run.calls + " calls, " + run.failures + " failures");
        System.out.flush();
        System.exit(run.failures == 0 ? 0 : 1);
    }

    void fail(String what) {
        failures++;
        System.out.println("FAIL " + what);
    }

    void expect(boolean holds, String what) {
        if (!holds) fail(what);
    }

    // -- every native on objects whose pool went

    /**
     * Each native of a table, called with the table's ordinary arguments after
     * the pool of every object the table made was released (or destroyed).
     * A call that reaches such an object must raise: IllegalStateException
     * with the released pool's message, or what another argument earns first.
     */
    void staleSweep(String tableName, boolean destroyPool) throws Exception {
        RastelTable table = (RastelTable) Class.forName(tableName).getDeclaredConstructor().newInstance();
        table.setUp();
        table.rows();
        SplittableRandom random = new SplittableRandom(7);
        for (SweepRow row : table.rows) {
            Class<?>[] types = row.method.getParameterTypes();
            boolean isStatic = Modifier.isStatic(row.method.getModifiers());
            for (int n = 0; n < CALLS; n++) {
                Map<Object, Boolean> stale = makeStale(table, destroyPool);
                Object receiver = isStatic ? null : table.receivers()[0];
                Object[] args = new Object[types.length];
                for (int i = 0; i < types.length; i++) {
                    Object[] choices = table.ordinaryOf(row, i, types[i], random);
                    args[i] = choices[random.nextInt(choices.length)];
                }
                boolean reaches = receiver != null && stale.containsKey(receiver);
                for (Object a : args) reaches |= a != null && stale.containsKey(a);
                Throwable thrown = call(row, receiver, args);
                String where = row.name() + SweepChild.describe(args);
                if (thrown instanceof UnsatisfiedLinkError) break;
                if (thrown != null && !row.allowed.contains(thrown.getClass())) {
                    fail(where + ": undocumented " + thrown);
                } else if (reaches && !LIFETIME.contains(row.name())
                        && !NO_LOOKUP.getOrDefault(row.name(), a -> false).test(args)) {
                    if (thrown == null) fail(where + ": returned on an object whose pool went");
                    else if (thrown instanceof IllegalStateException && !RELEASED.equals(thrown.getMessage()))
                        fail(where + ": " + thrown);
                }
            }
        }
    }

    /**
     * Brings back the table's objects, then lets their pool go: the objects
     * stay bound to their Java objects, the table gets a new pool for the
     * arguments that need one. The stale objects, and their handles, by identity.
     */
    static Map<Object, Boolean> makeStale(RastelTable table, boolean destroyPool) throws Exception {
        table.restore();
        Map<Object, Boolean> stale = new IdentityHashMap<>();
        for (Class<?> c = table.getClass(); c != SweepTable.class; c = c.getSuperclass())
            for (Field f : c.getDeclaredFields()) {
                if (Modifier.isStatic(f.getModifiers())) continue;
                f.setAccessible(true);
                Object value = f.get(table);
                if (value != null && POOLED.contains(value.getClass()) && nativeid(value) != 0) stale.put(value, true);
            }
        if (destroyPool) table.pool.o(0);
        else table.pool.a();
        table.restore();
        return new StaleSet(stale);
    }

    /** The stale objects, matched by identity, and their handles, matched by value. */
    static final class StaleSet extends IdentityHashMap<Object, Boolean> {
        private final Set<Long> handles = new java.util.HashSet<>();

        StaleSet(Map<Object, Boolean> objects) {
            super(objects);
            for (Object o : objects.keySet()) handles.add(nativeid(o));
        }

        @Override
        public boolean containsKey(Object key) {
            return key instanceof Long handle ? handles.contains(handle) : super.containsKey(key);
        }
    }

    static long nativeid(Object object) {
        try {
            return object.getClass().getField("nativeid").getLong(object);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    Throwable call(SweepRow row, Object receiver, Object[] args) {
        calls++;
        try {
            row.method.invoke(receiver, args);
            return null;
        } catch (InvocationTargetException e) {
            return e.getCause();
        } catch (IllegalAccessException e) {
            return new AssertionError(e);
        }
    }

    // -- callbacks that go for the objects in use

    /** A context with a texture cache and a canvas, current. */
    static ia context() {
        ia context = new ia();
        context.q(new Object(), 0, 0);
        c canvas = new c();
        canvas.ja(0, null, 64, 48);
        context.n(canvas);
        return context;
    }

    static fa pool(int capacity) {
        fa pool = new fa();
        pool.U(0, capacity);
        return pool;
    }

    /** Runs the action inside a callback: it must be refused with this message, changing nothing. */
    void refused(String what, String message, Runnable action) {
        calls++;
        try {
            action.run();
            fail(what + " went through");
        } catch (IllegalStateException e) {
            if (message != null && !message.equals(e.getMessage())) fail(what + ": " + e);
        } catch (RuntimeException e) {
            fail(what + ": " + e);
        }
    }

    /** The model's bounds and a translation back and forth: its data is all there. */
    void intact(String what, j model) {
        calls++;
        try {
            int maxx = model.RA();
            model.K(3, 0, 0);
            model.K(-3, 0, 0);
            expect(model.RA() == maxx, what + " changed");
        } catch (RuntimeException e) {
            fail(what + " is broken: " + e);
        }
    }

    /**
     * j.ua into a target and spare (in a second pool for the pool actions)
     * whose first allocation finds the source's tiny pool full: ia.l()
     * destroys, rebuilds or lets the pool of the victim go. Each is refused;
     * the copy completes and all three models work.
     */
    void copyGrowth(String victimName, String action) {
        ia context = context();
        fa small = pool(10);
        fa other = victimName.equals("source") ? small : pool(1 << 16);
        j source = SweepObjects.model(small);
        j target = SweepObjects.model(other), spare = SweepObjects.model(other);
        j victim = victimName.equals("source") ? source : victimName.equals("target") ? target : spare;
        fa victimPool = victim == source ? small : other;
        int[] asked = {0};
        context.onPoolFull = () -> {
            if (asked[0]++ > 0) return;
            switch (action) {
                case "destroy" -> refused("j.o on the " + victimName, IN_USE, () -> victim.o(0));
                case "rebuild" -> refused("j.k on the " + victimName, IN_USE, () -> victim.k(0));
                case "release" -> refused("fa.a under the " + victimName, null, victimPool::a);
                default -> refused("fa.o under the " + victimName, null, () -> victimPool.o(0));
            }
        };
        calls++;
        source.ua(target, spare, source.va(), false, false);
        expect(asked[0] > 0, "the copy asked for no room");
        context.onPoolFull = null;
        expect(victim.nativeid != 0 && victimPool.nativeid != 0, "the " + victimName + " or its pool went");
        intact("the source", source);
        intact("the target", target);
        intact("the spare", spare);
        for (j m : new j[] {source, target, spare}) m.o(0);
        small.o(0);
        other.o(0);
        context.o(0);
    }

    /**
     * j.ua whose spare lives in another pool: the target's private arrays
     * come from the source's pool, whose record it takes, so releasing the
     * spare's pool leaves the target whole.
     */
    void copyThroughForeignSpare() {
        ia context = context();
        fa first = pool(1 << 16), second = pool(1 << 16);
        j source = SweepObjects.model(first);
        j target = SweepObjects.model(second), spare = SweepObjects.model(second);
        calls++;
        source.ua(target, spare, source.va(), false, false);
        second.a();
        intact("the target", target);
        intact("the source", source);
        for (j m : new j[] {source, target, spare}) m.o(0);
        first.o(0);
        second.o(0);
        context.o(0);
    }

    /** The whole tile as two triangles in texture 5, whose description and texels the cache lacks. */
    static void texturedTile(na ground, int row, int column) {
        int[] xs = {0, 128, 128, 0, 128, 0}, zs = {0, 0, 128, 0, 128, 128};
        ground.NA(row, column, xs, null, zs, null, new int[] {100, 100, 100, 100, 100, 100}, null,
                new int[] {5, 5, 5, 5, 5, 5}, null, 0, 0, 0, true);
    }

    /** The action on the ground or its pool, inside a callback: refused. */
    void refusedOnGround(String action, na ground, fa pool) {
        switch (action) {
            case "destroy" -> refused("na.o", IN_USE, () -> ground.o(0));
            case "rebuild" -> refused("na.b", IN_USE,
                    () -> ground.b(0, pool, 2, 2, new int[3][3], new int[3][3], 128, 0, 0));
            case "release" -> refused("fa.a", null, pool::a);
            default -> refused("fa.o", null, () -> pool.o(0));
        }
    }

    /** The ground and its pool are there, and the ground takes and draws another tile. */
    void groundWorks(na ground, fa pool, sa state) {
        expect(ground.nativeid != 0 && pool.nativeid != 0, "the ground or its pool went");
        calls++;
        try {
            texturedTile(ground, 2, 2);
            ground.DA(0, 0, 7);
            sa.ka(state.nativeid, ground.nativeid, 2, 2);
        } catch (RuntimeException e) {
            fail("the ground is broken: " + e);
        }
    }

    /**
     * na.NA on a textured tile: the texture's missing description is asked of
     * Java, which destroys, rebuilds or lets the pool of the ground go. Each
     * is refused; the tile is built and the ground works.
     */
    void tileInfo(String action) {
        ia context = context();
        fa pool = pool(1 << 16);
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        na ground = SweepObjects.ground(pool);
        int[] asked = {0};
        context.onTextureInfoRequest = id -> {
            if (asked[0]++ == 0) refusedOnGround(action, ground, pool);
            return false;
        };
        calls++;
        texturedTile(ground, 1, 1);
        expect(asked[0] > 0, "the tile asked for no description");
        context.onTextureInfoRequest = null;
        groundWorks(ground, pool, state);
        ground.o(0);
        pool.o(0);
        state.ua(state.nativeid, 0);
        context.o(0);
    }

    /**
     * sa.ka draws a textured tile in view: the missing texels are asked of
     * Java, which destroys, rebuilds or lets the pool of the ground go. Each
     * is refused and the ground works.
     */
    void tileDraw(String action) {
        ia context = context();
        fa pool = pool(1 << 16);
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        na ground = SweepObjects.ground(pool);
        texturedTile(ground, 2, 1);
        // Depth 0..1, an overhead camera on tile (2, 1): its square fills the canvas.
        context.pa(0, 0, 64, 48);
        context.UA(0f, 1f);
        context.BA(new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        context.AA(new float[] {1 / 64f, 0, 0, 0, 0, 0, 0, 0, 0, -1 / 64f, 0, 0, -5, 3, 0.5f, 1});
        int[] asked = {0};
        context.onTextureRequest = id -> {
            if (asked[0]++ == 0) refusedOnGround(action, ground, pool);
            return false;
        };
        calls++;
        sa.ka(state.nativeid, ground.nativeid, 2, 1);
        expect(asked[0] > 0, "the draw asked for no texels");
        context.onTextureRequest = null;
        groundWorks(ground, pool, state);
        ground.o(0);
        pool.o(0);
        state.ua(state.nativeid, 0);
        context.o(0);
    }

    /**
     * j.ZA with a face in texture 5, whose description the cache lacks: the
     * build asks Java for it, and Java destroys or lets go the pool the model
     * is being built in. Refused; the model is built and works, and the pool
     * builds another.
     */
    void buildInfo(String action) {
        ia context = context();
        fa pool = pool(1 << 16);
        int[] asked = {0};
        context.onTextureInfoRequest = id -> {
            if (asked[0]++ > 0) return false;
            if (action.equals("releasepool")) refused("fa.a", POOL_IN_USE, pool::a);
            else refused("fa.o", POOL_IN_USE, () -> pool.o(0));
            return false;
        };
        calls++;
        j model = new j();
        try {
            model.ZA(0, pool, 4, 4, new int[] {0, 40, 0, 40}, new int[] {0, 0, 40, 40}, new int[] {0, 0, 10, 10},
                    new int[] {0, 0, 1, 1}, null, 2, new short[] {0, 1}, new short[] {1, 3}, new short[] {2, 2},
                    null, null, null, null, new short[] {100, 200}, new short[] {5, -1}, new int[] {0, 1}, (byte) 0,
                    null, 0, null, null, null, null, null, null, null, null, null, null, null, null, null, 0, 0, -1,
                    0, 128, 768, null);
        } catch (RuntimeException e) {
            fail("the build raised " + e);
        }
        expect(asked[0] > 0, "the build asked for no description");
        context.onTextureInfoRequest = null;
        expect(model.nativeid != 0 && pool.nativeid != 0, "the model or its pool went");
        intact("the model", model);
        j another = SweepObjects.model(pool);
        intact("a model built after", another);
        model.o(0);
        another.o(0);
        pool.o(0);
        context.o(0);
    }

    /**
     * A draw of sa (a model, a tile, the map, point sprites) asks Java for a
     * texture, and Java destroys the render state the draw is using. Refused;
     * the draw goes on to the end, drawing what an undisturbed draw does, and
     * the state draws again.
     */
    void stateInDraw(String draw) {
        DrawCallbackSequences.Scene scene = switch (draw) {
            case "model" -> new DrawCallbackSequences.ModelScene();
            case "tile" -> new DrawCallbackSequences.GroundDraw(false);
            case "map" -> new DrawCallbackSequences.GroundDraw(true);
            default -> new PointScene();
        };
        ia context = scene.context();
        sa state = scene.state();
        boolean info = draw.equals("map");  // the map asks for descriptions, the others for texels
        int[] asked = {0};
        java.util.function.IntPredicate hostile = id -> {
            if (asked[0]++ == 0) refused("sa.ua", IN_USE, () -> state.ua(state.nativeid, 0));
            return DrawCallbackSequences.supply(context, id, info);
        };
        context.onTextureInfoRequest = info ? hostile : id -> DrawCallbackSequences.supply(context, id, true);
        context.onTextureRequest = info ? id -> DrawCallbackSequences.supply(context, id, false) : hostile;
        calls++;
        try {
            scene.draw();
        } catch (RuntimeException e) {
            fail("the draw raised " + e);
        }
        expect(asked[0] > 0, "the draw asked for no texture");
        expect(state.nativeid != 0, "the render state went");
        // Every scene draws into the top left 32 x 32 pixels.
        int[] drawn = context.Y(0, 0, 32, 32);
        expect(java.util.Arrays.stream(drawn).anyMatch(p -> p != 0), "the draw drew nothing");
        context.Z(3, 0);
        calls++;
        try {
            scene.draw();
            expect(java.util.Arrays.equals(drawn, context.Y(0, 0, 32, 32)), "the draw stopped at the refusal");
        } catch (RuntimeException e) {
            fail("the render state is broken: " + e);
        }
        context.onTextureInfoRequest = null;
        context.onTextureRequest = null;
        scene.close();
    }

    /**
     * sa.ka with a render state made under an older context than the current
     * one: the tile reads the older context's camera and texture cache, and
     * the current context's texture request destroys the older one, which is
     * not calling back and goes. The draw stops there and returns normally;
     * the state, left without a context, draws no more and goes.
     */
    void stateContextInTileDraw() {
        DrawCallbackSequences.GroundDraw draw = new DrawCallbackSequences.GroundDraw(false);
        ia older = draw.context();
        sa state = draw.state();
        ia current = new ia();
        current.q(new Object(), 0, 0);
        c canvas = new c();
        canvas.ja(0, null, 64, 64);
        current.n(canvas);
        int[] asked = {0};
        java.util.function.IntPredicate hostile = id -> {
            if (asked[0]++ == 0) older.o(0);
            return false;
        };
        current.onTextureInfoRequest = hostile;
        current.onTextureRequest = hostile;
        calls++;
        try {
            sa.ka(state.nativeid, draw.ground.nativeid, 2, 1);
        } catch (RuntimeException e) {
            fail("the draw raised " + e);
        }
        expect(asked[0] > 0, "the draw asked for no texture");
        expect(older.nativeid == 0, "the older context stayed");
        refused("sa.ka without the state's context", "No render context",
                () -> sa.ka(state.nativeid, draw.ground.nativeid, 2, 1));
        current.onTextureInfoRequest = null;
        current.onTextureRequest = null;
        draw.ground.o(0);
        state.ua(state.nativeid, 0);
        draw.scene.pool.o(0);
        draw.scene.canvas.o(0);
        current.n(null);
        canvas.o(0);
        current.o(0);
    }

    /**
     * One point sprite in texture 1 at screen (16, 16), 8 pixels a side: the
     * camera maps world (X, Y, Z) to screen (X / 8 + 16, Y / 8 + 16).
     */
    static final class PointScene implements DrawCallbackSequences.Scene {
        final ia context = PoolLifetimes.context();
        final sa state = new sa();

        PointScene() {
            context.pa(0, 0, 32, 32);
            context.UA(0f, 1f);
            context.BA(new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
            context.AA(new float[] {1f / 128, 0, 0, 0, 0, 1f / 128, 0, 0, 0, 0, 1f / 1024, 0, 0, 0, 0, 1});
            state.S(0, 0, 0, 0, 0);
        }

        public ia context() { return context; }
        public c canvas() { return null; }
        public sa state() { return state; }

        public void draw() {
            state.J(state.nativeid, 0, new int[3], new int[] {0xFF808080}, new int[] {8 * 16384}, new short[] {1}, 1);
        }

        public void close() {
            state.ua(state.nativeid, 0);
            context.o(0);
        }
    }
}
