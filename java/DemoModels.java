import java.util.ArrayList;
import java.util.List;
import java.util.function.IntFunction;

/**
 * The scene's models, built with j.ZA from Java arrays and drawn with sa.fa:
 * a textured box that turns, a smooth sphere lit by the point lights, a
 * translucent crystal and a striped pillar whose colour-keyed texture
 * scrolls. Each draw keeps the model's screen extent, and any screen point
 * can be picked with sa.h.
 */
final class DemoModels implements DemoPart {
    /** Model flag: the point lights light this model. */
    static final int POINT_LIT = 0x10;

    /** One model of the scene and where it stands in a frame. */
    static final class Placed {
        final String name;
        final j model = new j();
        final IntFunction<float[]> placement;
        float[] transform;
        /** Screen extent of the last draw: axis ends x, y, x, y, radius, 1 (index 5 is 0 when culled). */
        final int[] extent = new int[6];

        Placed(String name, IntFunction<float[]> placement) {
            this.name = name;
            this.placement = placement;
        }
    }

    private final List<Placed> models = new ArrayList<>();

    DemoModels(DemoScene scene) {
        add(scene, "box", box(80, 160), 0, f -> DemoScene.onSite(f * 0.06, -220, 0, 320));
        add(scene, "sphere", sphere(90, 12, 16), POINT_LIT, f -> DemoScene.onSite(0, 170, -90, 240));
        add(scene, "crystal", crystal(70, 220), 0, f -> DemoScene.onSite(-f * 0.04, 20, 0, 520));
        add(scene, "pillar", pillar(30, 300), 0, f -> DemoScene.onSite(0.4, 330, 0, 520));
    }

    private void add(DemoScene scene, String name, DemoMesh mesh, int flags, IntFunction<float[]> placement) {
        Placed p = new Placed(name, placement);
        mesh.build(p.model, scene.pool, 0, flags);
        models.add(p);
    }

    List<Placed> models() { return models; }

    @Override public String name() { return "models"; }

    @Override public Stage stage() { return Stage.MODELS; }

    @Override
    public void draw(DemoScene scene, int frame) {
        for (Placed p : models) {
            p.transform = p.placement.apply(frame);
            p.extent[5] = 0;
            sa.fa(scene.state.nativeid, p.model.nativeid, p.transform, p.extent, 0);
        }
    }

    /** The names of the models whose faces cover the screen point, as last drawn. */
    List<String> pick(DemoScene scene, int x, int y) {
        List<String> hits = new ArrayList<>();
        for (Placed p : models) {
            if (p.transform != null && sa.h(scene.state.nativeid, p.model.nativeid, x, y, p.transform, false)) {
                hits.add(p.name);
            }
        }
        return hits;
    }

    @Override
    public void close() {
        for (Placed p : models) p.model.o(0);
    }

    /** A box standing on y = 0: checkerboard sides and a gradient lid, flat shaded. */
    static DemoMesh box(int half, int height) {
        DemoMesh m = new DemoMesh();
        int[] v = new int[8];
        for (int i = 0; i < 8; i++) v[i] = m.vertex((i & 1) == 0 ? -half : half, (i & 2) == 0 ? 0 : -height,
                (i & 4) == 0 ? -half : half);
        int[] inside = {0, -height / 2, 0};
        short colour = DemoMesh.hsl(0, 0, 100);
        int checker = DemoTextures.CHECKER;
        m.quad(v[0], v[1], v[5], v[4], inside, DemoMesh.FLAT, colour, DemoMesh.NO_TEXTURE);  // bottom
        m.quad(v[2], v[3], v[7], v[6], inside, DemoMesh.FLAT, colour, DemoTextures.GRADIENT);  // lid
        m.quad(v[0], v[1], v[3], v[2], inside, DemoMesh.FLAT, colour, checker);
        m.quad(v[4], v[5], v[7], v[6], inside, DemoMesh.FLAT, colour, checker);
        m.quad(v[0], v[4], v[6], v[2], inside, DemoMesh.FLAT, colour, checker);
        m.quad(v[1], v[5], v[7], v[3], inside, DemoMesh.FLAT, colour, checker);
        return m;
    }

    /** A smooth sphere centred on the origin, hue changing with latitude. */
    static DemoMesh sphere(int radius, int rings, int segments) {
        DemoMesh m = new DemoMesh();
        int[] inside = {0, 0, 0};
        int top = m.vertex(0, -radius, 0);
        int[][] ring = new int[rings - 1][segments];
        for (int r = 1; r < rings; r++) {
            double lat = Math.PI * r / rings;
            for (int s = 0; s < segments; s++) {
                double lon = 2 * Math.PI * s / segments;
                ring[r - 1][s] = m.vertex((int) Math.round(radius * Math.sin(lat) * Math.cos(lon)),
                        (int) Math.round(-radius * Math.cos(lat)), (int) Math.round(radius * Math.sin(lat) * Math.sin(lon)));
            }
        }
        int bottom = m.vertex(0, radius, 0);
        for (int r = 0; r < rings; r++) {
            short colour = DemoMesh.hsl(30 + r * 2, 6, 70 - r * 2);
            for (int s = 0; s < segments; s++) {
                int s1 = (s + 1) % segments;
                if (r == 0) {
                    tri(m, top, ring[0][s], ring[0][s1], inside, colour);
                } else if (r == rings - 1) {
                    tri(m, bottom, ring[r - 1][s], ring[r - 1][s1], inside, colour);
                } else {
                    m.quad(ring[r - 1][s], ring[r - 1][s1], ring[r][s1], ring[r][s], inside, DemoMesh.SMOOTH, colour,
                            DemoMesh.NO_TEXTURE);
                }
            }
        }
        return m;
    }

    /** An eight-sided translucent crystal standing on its lower tip. */
    static DemoMesh crystal(int half, int height) {
        DemoMesh m = new DemoMesh();
        int[] inside = {0, -height / 2, 0};
        int low = m.vertex(0, 0, 0), high = m.vertex(0, -height, 0);
        int[] belt = {m.vertex(half, -height / 2, 0), m.vertex(0, -height / 2, half), m.vertex(-half, -height / 2, 0),
                      m.vertex(0, -height / 2, -half)};
        for (int i = 0; i < 4; i++) {
            int a = belt[i], b = belt[(i + 1) % 4];
            short colour = DemoMesh.hsl(44 + i, 5, 80);
            for (int tip : new int[] {low, high}) {
                int[] t = m.outward(tip, a, b, inside);
                m.translucentFace(t[0], t[1], t[2], DemoMesh.FLAT, colour, 120);
            }
        }
        return m;
    }

    /** A square pillar with a scrolling, colour-keyed striped texture on its sides and a grey top. */
    static DemoMesh pillar(int half, int height) {
        DemoMesh m = new DemoMesh();
        int[] v = new int[8];
        for (int i = 0; i < 8; i++) v[i] = m.vertex((i & 1) == 0 ? -half : half, (i & 2) == 0 ? 0 : -height,
                (i & 4) == 0 ? -half : half);
        int[] inside = {0, -height / 2, 0};
        short grey = DemoMesh.hsl(0, 0, 70);
        m.quad(v[2], v[3], v[7], v[6], inside, DemoMesh.FLAT, grey, DemoMesh.NO_TEXTURE);
        int stripes = DemoTextures.STRIPES;
        m.quad(v[0], v[1], v[3], v[2], inside, DemoMesh.FLAT, grey, stripes);
        m.quad(v[4], v[5], v[7], v[6], inside, DemoMesh.FLAT, grey, stripes);
        m.quad(v[0], v[4], v[6], v[2], inside, DemoMesh.FLAT, grey, stripes);
        m.quad(v[1], v[5], v[7], v[3], inside, DemoMesh.FLAT, grey, stripes);
        return m;
    }

    private static void tri(DemoMesh m, int a, int b, int c, int[] inside, short colour) {
        int[] t = m.outward(a, b, c, inside);
        m.face(t[0], t[1], t[2], DemoMesh.SMOOTH, colour);
    }
}
