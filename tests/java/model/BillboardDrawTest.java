import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * A j.ZA model's billboards drawn by sa.fa into a canvas: placed, blitted
 * with their textures (asked of Java on first use) and read back.
 */
class BillboardDrawTest extends ModelDrawTarget {
    static final int RED = 0xFFAA0000, GREEN = 0xFF00BB00;
    final List<Integer> requested = new ArrayList<>();

    @BeforeEach
    void supplyTextures() {
        // Textures 20 and 21 are supplied when asked; any other is not.
        context.onTextureRequest = id -> {
            requested.add(id);
            if (id != 20 && id != 21) return false;
            int[] texels = new int[128 * 128];
            Arrays.fill(texels, id == 20 ? RED : GREEN);
            context.na((short) id, texels, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0,
                    false, false, 0);
            return true;
        };
    }

    @Test
    void twoBillboardsOverlapInDefinitionOrder() {
        // Anchors (-12, -10) and (-8, -10), half sizes 4: 8 x 8 squares at
        // columns 16 and 20, rows 18 to 25; the second covers the first.
        // A third without texture and a fourth off the screen ask Java nothing.
        ModelArrays arrays = new ModelArrays().vertices(-12, -10, 0, -8, -10, 0, -10, -10, 0, -100, 0, 0)
                .faces(0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3);
        arrays.billboards = new int[] {
            0, 4, 4, 20, 1, 0, 0,
            1, 4, 4, 21, 1, 0, 0,
            2, 4, 4, -1, 1, 0, 0,
            3, 4, 4, 22, 1, 0, 0,
            -1, -1, -1, -1};
        j model = arrays.build(pool);
        try {
            int[] back = drawn(model);
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++) {
                    int expected = y < 18 || y > 25 || x < 16 || x > 27 ? 0 : x < 20 ? RED : GREEN;
                    assertEquals(expected, back[y * W + x], x + "," + y);
                }
            assertEquals(List.of(20, 21), requested);
            // Drawn again from the cache.
            sa.fa(state.nativeid, model.nativeid, IDENTITY, null, 0);
            assertEquals(List.of(20, 21), requested);
        } finally {
            model.o(0);
        }
    }
}
