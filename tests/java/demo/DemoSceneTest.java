import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The demo scene, headless, through the natives: each part changes pixels
 * inside its own areas and nowhere else, picking names the model under the
 * point, and a frame drawn again from the same state is the same frame.
 */
class DemoSceneTest {
    static final int FRAMES = 2;
    DemoScene scene;

    @BeforeEach
    void build() { scene = DemoScene.standard(null, FRAMES); }

    @AfterEach
    void release() { scene.close(); }

    static boolean inside(int[] r, int x, int y) {
        return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
    }

    @Test
    void everyPartDrawsInItsAreasAndNowhereElse() {
        List<DemoPart> parts = scene.parts();
        scene.draw(1, 0);
        int[] before = scene.pixels();
        for (int k = 1; k <= parts.size(); k++) {
            DemoPart part = parts.get(k - 1);
            scene.draw(1, k);
            int[] after = scene.pixels();
            List<int[]> areas = part.areas();
            int[] changedPerArea = new int[areas.size()];
            for (int i = 0; i < after.length; i++) {
                if (after[i] == before[i]) continue;
                int x = i % DemoScene.WIDTH, y = i / DemoScene.WIDTH;
                boolean in = false;
                for (int a = 0; a < areas.size(); a++) {
                    if (inside(areas.get(a), x, y)) {
                        changedPerArea[a]++;
                        in = true;
                    }
                }
                assertTrue(in, part.name() + " changed (" + x + ", " + y + ") outside its areas");
            }
            for (int a = 0; a < areas.size(); a++) {
                assertTrue(changedPerArea[a] > 0, part.name() + " drew nothing in its area " + a);
            }
            before = after;
        }
        assertTrue(scene.textures.texelRequests > 0, "textures come through the context's callbacks");
    }

    @Test
    void pickingNamesTheModelUnderThePoint() {
        DemoModels models = (DemoModels) scene.parts().stream().filter(p -> p instanceof DemoModels).findFirst()
                .orElseThrow();
        int count = scene.parts().indexOf(models);
        scene.draw(0, count);
        int[] without = scene.pixels();
        scene.draw(0, count + 1);
        int[] with = scene.pixels();
        for (DemoModels.Placed p : models.models()) {
            assertEquals(1, p.extent[5], p.name + " is in view");
            // The middle of the model's projected vertical axis.
            int x = (p.extent[0] + p.extent[2]) / 2, y = (p.extent[1] + p.extent[3]) / 2;
            int at = y * DemoScene.WIDTH + x;
            assertNotEquals(without[at], with[at], p.name + " covers its own middle");
            assertEquals(List.of(p.name), scene.pick(x, y), "under (" + x + ", " + y + ")");
        }
        assertEquals(List.of(), scene.pick(2, 2), "the sky's corner");
    }

    @Test
    void aFrameDrawnAgainFromTheSameStateIsTheSame() {
        scene.draw(1);
        int[] first = scene.pixels();
        scene.draw(0);
        int[] other = scene.pixels();
        scene.draw(1);
        assertArrayEquals(first, scene.pixels());
        assertFalse(java.util.Arrays.equals(first, other), "the camera moves between frames");
    }
}
