import java.awt.Component;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The demo's scene: a render context with its texture callbacks, a memory
 * pool, a canvas, a render state and the parts that draw into it, frame by
 * frame, the way the client drives the renderer. The 3D view fills the
 * viewport at the top of the canvas; the 2D parts draw over it and into the
 * panel below.
 */
final class DemoScene implements AutoCloseable {
    static final int WIDTH = 1024, HEIGHT = 768;
    /** The 3D view: x, y, width, height. */
    static final int[] VIEWPORT = {0, 0, WIDTH, 640};
    static final int SKY = 0xFF8CB4DC;
    static final int FOG_DISTANCE = 2400;
    /** World units per texel of the shadow maps. */
    static final int SHADOW_TEXEL = 16;
    /** The ground point the scene stands around; models and lights are placed relative to it. */
    static final int SITE_X = 1024, SITE_Z = 640;
    /** Point lights: x, y, z, radius, colour each. */
    static final int[] LIGHTS = {
        SITE_X - 260, -180, SITE_Z + 260, 420, 0xFFFF6020,
        SITE_X + 320, -160, SITE_Z + 120, 380, 0xFF2060FF,
    };
    /** The screen point the demo picks at, as the client would at the mouse. */
    static final int[] CURSOR = {625, 350};
    /** The point the camera looks at. */
    static final float[] CENTRE = {SITE_X, -80, SITE_Z + 300};

    final ia context;
    final fa pool;
    final c canvas;
    final sa state;
    final DemoTextures textures;
    final DemoCamera camera = new DemoCamera();
    final int frames;
    private final List<DemoPart> parts = new ArrayList<>();
    /** Nanoseconds spent per stage over all frames drawn. */
    final long[] stageNanos = new long[DemoPart.Stage.values().length];
    private boolean closed;

    /** Makes the renderer's objects; component may be null (no window). */
    DemoScene(Component component, int frames) {
        this.frames = frames;
        context = new ia();
        context.q(new Object(), 0, 0);
        textures = new DemoTextures(context);
        pool = new fa();
        pool.U(0, 8 << 20);
        context.fa(pool);
        canvas = new c();
        canvas.ja(0, component, WIDTH, HEIGHT);
        context.n(canvas);
        state = new sa();
        state.S(0, 0, 0, 0, 0);
        // The sun stays put: the ground's tile colours and the shadows are made under it.
        context.FA(0xFFF0E0, 0.7f, 1.2f, -0.5f, -1f, -0.35f);
        context.ka(1.0f);
        context.j(SHADOW_TEXEL);
        context.onNewShadow = u::new;
    }

    /** The scene with every part. */
    static DemoScene standard(Component component, int frames) {
        DemoScene scene = new DemoScene(component, frames);
        DemoGround ground = new DemoGround(scene);
        scene.add(ground);
        DemoModels models = new DemoModels(scene);
        models.castShadows(ground);
        scene.add(models);
        scene.add(new DemoWindmill(scene));
        scene.add(new DemoLamp(scene));
        scene.add(new DemoWalkway(scene, ground));
        scene.add(new DemoShapes());
        scene.add(new DemoSprites());
        scene.add(new DemoText(scene));
        return scene;
    }

    void add(DemoPart part) { parts.add(part); }

    List<DemoPart> parts() { return parts; }

    /** Draws frame with every part. */
    void draw(int frame) { draw(frame, parts.size()); }

    /** Draws frame with the first count parts only, so a test can see what each part adds. */
    void draw(int frame, int count) {
        setUp(frame);
        for (DemoPart part : parts.subList(0, count)) {
            long start = System.nanoTime();
            part.draw(this, frame);
            stageNanos[part.stage().ordinal()] += System.nanoTime() - start;
        }
    }

    /** Clears the canvas, sets the view, fog and point lights, and moves textures on. */
    private void setUp(int frame) {
        context.Z(3, 0xFF202830);
        context.r(VIEWPORT[0], VIEWPORT[1], VIEWPORT[2], VIEWPORT[3], SKY, 0);
        context.pa(VIEWPORT[0], VIEWPORT[1], VIEWPORT[2], VIEWPORT[3]);
        context.UA(0f, 1f);
        camera.place(frame, frames, CENTRE, 720f, 340f, VIEWPORT[2], VIEWPORT[3]);
        context.BA(camera.view);
        context.AA(camera.projection);
        context.p(SKY, FOG_DISTANCE, 0);
        context.E(LIGHTS.length / 5, LIGHTS, new float[] {1f, 1f});
        context.ca(frame * 40);
    }

    /** The names of the models under the screen point, as last drawn. */
    java.util.List<String> pick(int x, int y) {
        for (DemoPart part : parts) {
            if (part instanceof DemoModels models) return models.pick(this, x, y);
        }
        return java.util.List.of();
    }

    /** A model transform: turned about the vertical by angle (radians), standing at (dx, y, dz) from the site. */
    static float[] onSite(double angle, int dx, int y, int dz) {
        return DemoCamera.placement(angle, SITE_X + dx, y, SITE_Z + dz);
    }

    int[] pixels() { return context.Y(0, 0, WIDTH, HEIGHT); }

    /** Paints the canvas on its component (nothing without one). */
    void present() { canvas.YA(0, 0, WIDTH, HEIGHT); }

    static boolean insideViewport(int x, int y) {
        return x >= VIEWPORT[0] && x < VIEWPORT[0] + VIEWPORT[2] && y >= VIEWPORT[1] && y < VIEWPORT[1] + VIEWPORT[3];
    }

    @Override
    public void close() {
        if (closed) return;
        closed = true;
        for (int i = parts.size() - 1; i >= 0; i--) parts.get(i).close();
        state.ua(state.nativeid, 0);
        context.n(null);
        canvas.o(0);
        pool.o(0);
        context.o(0);
    }

    @Override
    public String toString() { return "scene " + Arrays.toString(parts.stream().map(DemoPart::name).toArray()); }
}
