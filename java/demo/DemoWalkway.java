/**
 * A boardwalk up the hillside behind the site: a flat grid of planks built at height 0
 * and conformed once to the ground under it (j.ta, each vertex following the
 * ground height), then drawn where it lies.
 */
final class DemoWalkway implements DemoPart {
    static final int FM_CHANGE_Y = 0x2, FOLLOW_GROUND = 1;
    static final int X = DemoScene.SITE_X + 150, Z = DemoScene.SITE_Z + 560;
    static final int LENGTH = 480, WIDTH = 64, STEPS = 12;
    /** The planks stand this far above the ground, clear of its triangles. */
    static final int LIFT = 10;

    private final j walkway = new j();
    private final float[] transform = DemoCamera.placement(0, X, 0, Z);

    DemoWalkway(DemoScene scene, DemoGround ground) {
        DemoMesh m = new DemoMesh();
        int[] left = new int[STEPS + 1], right = new int[STEPS + 1];
        for (int i = 0; i <= STEPS; i++) {
            left[i] = m.vertex(0, -LIFT, i * LENGTH / STEPS);
            right[i] = m.vertex(WIDTH, -LIFT, i * LENGTH / STEPS);
        }
        int[] below = {WIDTH / 2, 100, LENGTH / 2};  // the planks face up, away from a point under them
        for (int i = 0; i < STEPS; i++) {
            short wood = DemoMesh.hsl(5, 4, (i & 1) == 0 ? 60 : 52);
            m.quad(left[i], left[i + 1], right[i + 1], right[i], below, DemoMesh.FLAT, wood, DemoMesh.NO_TEXTURE);
        }
        m.build(walkway, scene.pool, FM_CHANGE_Y, 0);
        walkway.ta(FOLLOW_GROUND, 0, ground.ground, null, X, 0, Z);
    }

    @Override public String name() { return "walkway"; }

    @Override public Stage stage() { return Stage.MODELS; }

    @Override
    public void draw(DemoScene scene, int frame) {
        sa.fa(scene.state.nativeid, walkway.nativeid, transform, null, 0);
    }

    @Override
    public void close() { walkway.o(0); }
}
