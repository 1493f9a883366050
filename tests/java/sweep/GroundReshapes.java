import java.util.Arrays;
import java.util.Map;

/**
 * Lifetime sequences (PoolLifetimes) in which Java, called back by a native
 * working on a ground, changes that ground's tiles or lights.
 */
final class GroundReshapes {
    private GroundReshapes() {}

    static void register(Map<String, PoolLifetimes.Sequence> sequences) {
        // The outer native, what Java does to the ground in its callback.
        String[][] cases = {
            {"tiledraw", "NA"}, {"map", "NA"}, {"tileshadow", "NA"}, {"light", "NA"}, {"light", "O"}, {"light", "W"},
        };
        for (String[] c : cases)
            sequences.put("reshape:" + c[0] + ":" + c[1], run -> new Scene(run, c[0]).run(c[1]));
    }

    /** The light the lit scenes add first, and the outer light. */
    static final int FIRST = 7, OUTER = 8;
    /** Ids of lights whose square lies wholly left of the grid: they take a node and light nothing. */
    static final int FAR = 100;

    /**
     * A 4 x 4 ground of 128-unit tiles with textured tile (1, 1), or (2, 1)
     * for the 3D draw whose camera looks at it; for the natives that allocate
     * (na.h, na.O) in a pool that grows just enough each time, so that they
     * ask Java for room, and for na.O with every tile built.
     */
    static final class Scene {
        final PoolLifetimes run;
        final String outer;
        final ia context = PoolLifetimes.context();
        final fa pool;
        final sa state = new sa();
        final na ground;
        final int row, column;
        int asked;
        boolean inside;

        Scene(PoolLifetimes run, String outer) {
            this.run = run;
            this.outer = outer;
            boolean allocates = outer.equals("tileshadow") || outer.equals("light");
            pool = PoolLifetimes.pool(allocates ? 10 : 1 << 16);
            state.S(0, 0, 0, 0, 0);
            ground = SweepObjects.ground(pool);
            row = outer.equals("tiledraw") ? 2 : 1;
            column = 1;
            if (outer.equals("light")) {
                for (int x = 0; x < 4; ++x)
                    for (int z = 0; z < 4; ++z) PoolLifetimes.texturedTile(ground, x, z);
            } else {
                PoolLifetimes.texturedTile(ground, row, column);
            }
        }

        /** A light at the middle of the grid reaching every tile: 21 mask entries, tile (x, z) at 5 + 4z + x. */
        void addLight(int id, int[] mask) {
            ground.O(id, 256, -20, 256, 364, 0, mask);
        }

        static int[] mask(int value) {
            int[] mask = new int[21];
            Arrays.fill(mask, 5, 21, value);
            return mask;
        }

        /** Exactly this many lights in use, by the intensities na.i takes. */
        void lightsInUse(int expected) {
            try {
                ground.i(new float[expected]);
            } catch (RuntimeException e) {
                run.fail("na.i with " + expected + " lights: " + e);
            }
            if (expected == 0) return;
            try {
                ground.i(new float[expected - 1]);
                run.fail("fewer than " + expected + " lights in use");
            } catch (ArrayIndexOutOfBoundsException expectedFailure) {
            } catch (RuntimeException e) {
                run.fail("na.i with " + (expected - 1) + " lights: " + e);
            }
        }

        /** The reshape inside the callback, once per callback and not again from inside itself. */
        void hostile(String reshape) {
            if (inside) return;
            inside = true;
            asked++;
            try {
                switch (reshape) {
                    case "NA" -> run.refused("na.NA", PoolLifetimes.IN_USE,
                            () -> PoolLifetimes.texturedTile(ground, row, column));
                    case "O" -> run.refused("na.O", PoolLifetimes.IN_USE,
                            () -> ground.O(FAR + 254, -1000, 0, -1000, 300, 0, new int[0]));
                    default -> run.refused("na.W", PoolLifetimes.IN_USE, () -> ground.W(FIRST));
                }
            } finally {
                inside = false;
            }
        }

        void run(String reshape) {
            int lightsBefore = 0;
            if (reshape.equals("O")) {
                // All lights but one in use: the inner light would take the last.
                for (int i = 0; i < 254; ++i) ground.O(FAR + i, -1000, 0, -1000, 300, 0, new int[0]);
                lightsBefore = 254;
            } else if (reshape.equals("W")) {
                // The first light on the row z = 0: the outer one needs records for the other twelve tiles only.
                int[] firstRow = new int[21];
                Arrays.fill(firstRow, 5, 9, 1);
                addLight(FIRST, firstRow);
                lightsBefore = 1;
            }
            switch (outer) {
                case "tiledraw" -> context.onTextureRequest = id -> {
                    hostile(reshape);
                    return false;
                };
                case "map" -> context.onTextureInfoRequest = id -> {
                    hostile(reshape);
                    return false;
                };
                default -> context.onPoolFull = () -> hostile(reshape);
            }
            u made = null;
            try {
                switch (outer) {
                    case "tiledraw" -> {
                        // Depth 0..1, an overhead camera on tile (2, 1): its square fills the canvas.
                        context.pa(0, 0, 64, 48);
                        context.UA(0f, 1f);
                        context.BA(new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
                        context.AA(new float[] {1 / 64f, 0, 0, 0, 0, 0, 0, 0, 0, -1 / 64f, 0, 0, -5, 3, 0.5f, 1});
                        sa.ka(state.nativeid, ground.nativeid, row, column);
                    }
                    case "map" -> sa.oa(state.nativeid, ground.nativeid, 0, 0, 2048, 0, 0, 4, 4,
                            GroundScene.allVisible(4, 4));
                    case "tileshadow" -> {
                        context.onNewShadow = u::new;
                        made = ground.h(row, column, null);
                        run.expect(made != null, "na.h made no shadow");
                    }
                    default -> addLight(OUTER, mask(2));
                }
            } catch (RuntimeException e) {
                run.fail(outer + " raised " + e);
            }
            context.onTextureRequest = null;
            context.onTextureInfoRequest = null;
            context.onPoolFull = null;
            context.onNewShadow = null;
            run.expect(asked > 0, outer + " did not call back");
            if (outer.equals("light")) {
                lightsInUse(lightsBefore + 1);
                // A light goes and another comes: the lists still link up.
                try {
                    ground.W(OUTER);
                    addLight(OUTER + 1, mask(1));
                } catch (RuntimeException e) {
                    run.fail("lights after the refusal: " + e);
                }
                lightsInUse(lightsBefore + 1);
            }
            run.groundWorks(ground, pool, state);
            if (made != null) made.o(0);
            ground.o(0);
            pool.o(0);
            state.ua(state.nativeid, 0);
            context.o(0);
        }
    }
}
