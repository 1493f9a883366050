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
    /** Function mask bit: the model may cast a shadow. */
    static final int FM_GETSHADOW = 0x40000;

    /** One model of the scene and where it stands in a frame. */
    static final class Placed {
        final String name;
        final j model = new j();
        final IntFunction<float[]> placement;
        /** The shadow this model casts on the ground, if it stands still. */
        u shadow;
        float[] transform;
        /** Screen extent of the last draw: axis ends x, y, x, y, radius, 1 (index 5 is 0 when culled). */
        final int[] extent = new int[6];

        final boolean still;

        Placed(String name, boolean still, IntFunction<float[]> placement) {
            this.name = name;
            this.still = still;
            this.placement = placement;
        }
    }

    private final List<Placed> models = new ArrayList<>();

    DemoModels(DemoScene scene) {
        add(scene, "box", box(80, 160), 0, false, f -> DemoScene.onSite(f * 0.06, -220, 0, 320));
        add(scene, "sphere", sphere(90, 12, 16), POINT_LIT, true, f -> DemoScene.onSite(0, 170, -90, 240));
        add(scene, "crystal", crystal(70, 220), 0, false, f -> DemoScene.onSite(-f * 0.04, 20, 0, 520));
        add(scene, "pillar", pillar(30, 300), 0, true, f -> DemoScene.onSite(0, 330, 0, 520));
    }

    private void add(DemoScene scene, String name, DemoMesh mesh, int flags, boolean still,
                     IntFunction<float[]> placement) {
        Placed p = new Placed(name, still, placement);
        mesh.build(p.model, scene.pool, FM_GETSHADOW, flags);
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

    /**
     * Adds the shadows of the models that stand still into the ground's shadow
     * map, once: j.p makes each shadow and
     * na.ja places it by the model's world position.
     */
    void castShadows(DemoGround ground) {
        for (Placed p : models) {
            if (!p.still) continue;
            float[] t = p.placement.apply(0);
            p.shadow = p.model.p(null);
            if (p.shadow != null) ground.ground.ja(p.shadow, (int) t[12], (int) t[13], (int) t[14], 0, 0);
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
        for (Placed p : models) {
            if (p.shadow != null) p.shadow.o(0);
            p.model.o(0);
        }
    }

    /** A box standing on y = 0: checkerboard sides and a gradient lid, flat shaded. */
    static DemoMesh box(int half, int height) {
        DemoMesh m = new DemoMesh();
        int[] v = m.block(half, half, height, -1);
        short white = DemoMesh.hsl(0, 0, 100);
        m.blockBottom(v, DemoMesh.FLAT, white, DemoMesh.NO_TEXTURE);
        m.blockTop(v, DemoMesh.FLAT, white, DemoTextures.GRADIENT);
        m.blockSides(v, DemoMesh.FLAT, white, DemoTextures.CHECKER);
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
        int[] v = m.block(half, half, height, -1);
        short grey = DemoMesh.hsl(0, 0, 70);
        m.blockTop(v, DemoMesh.FLAT, grey, DemoMesh.NO_TEXTURE);
        m.blockSides(v, DemoMesh.FLAT, grey, DemoTextures.STRIPES);
        return m;
    }

    private static void tri(DemoMesh m, int a, int b, int c, int[] inside, short colour) {
        int[] t = m.outward(a, b, c, inside);
        m.face(t[0], t[1], t[2], DemoMesh.SMOOTH, colour);
    }
}
