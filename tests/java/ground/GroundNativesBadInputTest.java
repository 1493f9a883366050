import static org.junit.jupiter.api.Assertions.*;

import testhooks.GroundHooks;
import java.util.Arrays;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every ground native refuses bad input with its Java exception and leaves the
 * ground as it was: a 3 x 2 ground with a shadow map and one tile at (1, 1).
 */
class GroundNativesBadInputTest {
    static final int S = 128;
    static final int[][] HEIGHTS = GroundScene.grid(3, 2, (x, z) -> 10 * x + z);
    GroundScene scene;
    na ground;
    u shadow;

    @BeforeEach
    void create() {
        scene = new GroundScene(16, 16);
        ground = scene.ground(3, 2, HEIGHTS, S, 0x10);
        TileData.square(S, 0x007F, -1).addTo(ground, 1, 1, 0x11223344, 0, true);
        scene.context.onNewShadow = u::new;
        shadow = ground.h(1, 1, null);
        ground.ja(shadow, 0, 0, 0, 0, 0);
    }

    @AfterEach
    void destroy() {
        shadow.o(0);
        scene.close();
    }

    static Arguments row(String name, Class<? extends Throwable> thrown, Consumer<GroundNativesBadInputTest> call) {
        return Arguments.of(name, thrown, call);
    }

    static int[][] withRow(int[][] rows, int index, int[] row) {
        int[][] copy = rows.clone();
        copy[index] = row;
        return copy;
    }

    static final Class<NullPointerException> NPE = NullPointerException.class;
    static final Class<ArrayIndexOutOfBoundsException> AIOOBE = ArrayIndexOutOfBoundsException.class;
    static final Class<IllegalArgumentException> IAE = IllegalArgumentException.class;

    static void build(GroundNativesBadInputTest t, int width, int height, int[][] heights, int[][] normals) {
        t.ground.b(0, t.scene.pool, width, height, heights, normals, S, 0, 0);
    }

    static void tile(GroundNativesBadInputTest t, int row, int column, int[] xs, int[] zs, int[] colours,
                     int[] mapColours, int[] textures) {
        t.ground.NA(row, column, xs, null, zs, null, colours, mapColours, textures, null, 0, 0, 0, true);
    }

    static final int[] XS = {0, S, S}, ZS = {0, 0, S}, COLOURS = {127, 127, 127}, NONE = {-1, -1, -1};

    static Stream<Arguments> badCalls() {
        int[][] h = HEIGHTS;
        return Stream.of(
            row("b null pool", NPE, t -> t.ground.b(0, null, 3, 2, h, h, S, 0, 0)),
            row("b pool never made", NPE, t -> t.ground.b(0, new fa(), 3, 2, h, h, S, 0, 0)),
            row("b negative width", IAE, t -> build(t, -1, 2, h, h)),
            row("b negative height", IAE, t -> build(t, 3, -1, h, h)),
            row("b null heights", NPE, t -> build(t, 3, 2, null, h)),
            row("b null normal heights", NPE, t -> build(t, 3, 2, h, null)),
            row("b null row", NPE, t -> build(t, 3, 2, withRow(h, 2, null), h)),
            row("b null normal row", NPE, t -> build(t, 3, 2, h, withRow(h, 3, null))),
            row("b too few rows", AIOOBE, t -> build(t, 3, 2, Arrays.copyOf(h, 3), h)),
            row("b short row", AIOOBE, t -> build(t, 3, 2, withRow(h, 1, new int[2]), h)),
            row("b short normal row", AIOOBE, t -> build(t, 3, 2, h, withRow(h, 3, new int[2]))),
            row("b huge width", AIOOBE, t -> build(t, Integer.MAX_VALUE, 2, h, h)),
            row("b huge height", AIOOBE, t -> build(t, 3, Integer.MAX_VALUE, h, h)),
            row("NA row outside", AIOOBE, t -> tile(t, 3, 0, XS, ZS, COLOURS, null, NONE)),
            row("NA negative column", AIOOBE, t -> tile(t, 0, -1, XS, ZS, COLOURS, null, NONE)),
            row("NA null zs", NPE, t -> tile(t, 0, 1, XS, null, COLOURS, null, NONE)),
            row("NA null colours", NPE, t -> tile(t, 0, 1, XS, ZS, null, null, NONE)),
            row("NA null textures", NPE, t -> tile(t, 0, 1, XS, ZS, COLOURS, null, null)),
            row("NA short zs", AIOOBE, t -> tile(t, 0, 1, XS, new int[2], COLOURS, null, NONE)),
            row("NA short map colours", AIOOBE, t -> tile(t, 0, 1, XS, ZS, COLOURS, new int[1], NONE)),
            row("NA corners not in threes", IAE,
                t -> tile(t, 0, 1, new int[4], new int[4], new int[4], null, new int[] {-1, -1, -1, -1})),
            row("DA negative row", AIOOBE, t -> t.ground.DA(-1, 0, 9)),
            row("DA row past the grid", AIOOBE, t -> t.ground.DA(4, 0, 9)),
            row("DA column past the grid", AIOOBE, t -> t.ground.DA(0, 3, 9)),
            row("h negative row", AIOOBE, t -> t.ground.h(-1, 0, null)),
            row("h row past the grid", AIOOBE, t -> t.ground.h(3, 0, null)),
            row("h column past the grid", AIOOBE, t -> t.ground.h(0, 2, t.shadow)),
            row("oa render state 0", NPE, t -> sa.oa(0, t.ground.nativeid, 0, 0, 2048, 0, 0, 1, 1, new byte[1][1])),
            row("oa ground 0", NPE, t -> sa.oa(t.scene.state.nativeid, 0, 0, 0, 2048, 0, 0, 1, 1, new byte[1][1])),
            row("oa null rows", NPE, t -> sa.oa(t.scene.state.nativeid, t.ground.nativeid, 0, 0, 2048, 0, 0, 1, 1, null)),
            row("GETH null ground", NPE, t -> GroundHooks.getH(null, 0, 0)),
            row("GETAVH null ground", NPE, t -> GroundHooks.getAVH(null, 0, 0)));
    }

    /** Everything the natives could change, and the pool's bytes. */
    String snapshot() {
        long g = ground.nativeid;
        StringBuilder s = new StringBuilder(Arrays.toString(GroundHooks.ints(g)));
        for (int x = 0; x <= 3; x++)
            for (int z = 0; z <= 2; z++)
                s.append(' ').append(GroundHooks.height(g, x, z)).append('/').append(GroundHooks.shade(g, x, z));
        for (int x = 0; x < 3; x++)
            for (int z = 0; z < 2; z++) s.append(' ').append(GroundHooks.tileFlags(g, x, z));
        s.append(' ').append(Arrays.hashCode(GroundHooks.shadowMap(g)));
        s.append(' ').append(GroundHooks.poolBytes(scene.pool.nativeid));
        return s.toString();
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badCalls")
    void badCallThrowsAndChangesNothing(String name, Class<? extends Throwable> thrown,
                                        Consumer<GroundNativesBadInputTest> call) {
        long handle = ground.nativeid;
        String before = snapshot();
        assertThrows(thrown, () -> call.accept(this));
        assertEquals(handle, ground.nativeid);
        assertEquals(before, snapshot());
        assertEquals(1, GroundHooks.ints(handle)[4], "ground invariants");
    }

    static Stream<Arguments> afterDestroy() {
        return Stream.of(
            Arguments.of("NA", (Consumer<na>) g -> g.NA(0, 0, XS, null, ZS, null, COLOURS, null, NONE, null, 0, 0, 0, true)),
            Arguments.of("l", (Consumer<na>) na::l),
            Arguments.of("DA", (Consumer<na>) g -> g.DA(0, 0, 1)),
            Arguments.of("ja", (Consumer<na>) g -> g.ja(null, 0, 0, 0, 0, 0)),
            Arguments.of("GA", (Consumer<na>) g -> g.GA(null, 0, 0, 0, 0, 0)),
            Arguments.of("h", (Consumer<na>) g -> g.h(0, 0, null)),
            Arguments.of("GETH", (Consumer<na>) g -> GroundHooks.getH(g, 0, 0)),
            Arguments.of("GETAVH", (Consumer<na>) g -> GroundHooks.getAVH(g, 0, 0)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("afterDestroy")
    void everyNativeButDestroyRefusesADestroyedGround(String name, Consumer<na> call) {
        ground.o(0);
        assertEquals(0, ground.nativeid);
        assertThrows(NullPointerException.class, () -> call.accept(ground));
        na never = new na();
        assertThrows(NullPointerException.class, () -> call.accept(never));
    }

    @Test
    void destroyTwiceAndOnAnObjectNeverBuiltStoresZero() {
        ground.o(0);
        ground.o(0);
        assertEquals(0, ground.nativeid);
        na never = new na();
        never.o(0);
        assertEquals(0, never.nativeid);
    }
}
