/**
 * A windmill animated by labels, the way the client animates: each frame
 * copies the base model into a working copy (j.ua), turns the sails' vertex
 * label about their hub and shifts the sails' face-label hue (j.J), drops the
 * stale colours (j.TA) and draws the copy.
 */
final class DemoWindmill implements DemoPart {
    static final int FM_ANIMATE_VERTICES = 0x20, FM_ANIMATE_COLOURS = 0x80;
    static final int TOWER = 0, SAILS = 1;
    static final int ORIGIN = 0, ROTATE = 2, COLOUR = 7;

    private final j base = new j(), copy = new j();
    final float[] transform = DemoScene.onSite(-0.3, -560, 0, 460);

    DemoWindmill(DemoScene scene) {
        DemoMesh m = new DemoMesh();
        int[] tower = m.block(40, 24, 220, TOWER);
        short stone = DemoMesh.hsl(6, 2, 75);
        m.blockTop(tower, DemoMesh.FLAT, stone, DemoMesh.NO_TEXTURE);
        m.blockSides(tower, DemoMesh.FLAT, stone, DemoMesh.NO_TEXTURE);
        // Four sails in the plane z = -30 in front of the tower, around the hub at height 200.
        int hubY = -200, z = -30;
        for (int k = 0; k < 4; k++) {
            double a = k * Math.PI / 2, c = Math.cos(a), s = Math.sin(a);
            int[] corner = new int[4];
            double[][] local = {{6, 0}, {110, 0}, {110, 30}, {16, 30}};
            for (int i = 0; i < 4; i++) {
                double x = local[i][0] * c - local[i][1] * s, y = local[i][0] * s + local[i][1] * c;
                corner[i] = m.vertex((int) Math.round(x), hubY + (int) Math.round(y), z, SAILS);
            }
            short sail = DemoMesh.hsl(2 + k * 12, 5, 85);
            int first = m.faceCount();
            // Both sides of the sail face the eye somewhere along the path.
            m.quad(corner[0], corner[1], corner[2], corner[3], new int[] {0, hubY, z + 10}, DemoMesh.FLAT, sail,
                    DemoMesh.NO_TEXTURE);
            m.quad(corner[0], corner[1], corner[2], corner[3], new int[] {0, hubY, z - 10}, DemoMesh.FLAT, sail,
                    DemoMesh.NO_TEXTURE);
            for (int f = first; f < m.faceCount(); f++) m.faceLabel(f, SAILS);
        }
        m.build(base, scene.pool, FM_ANIMATE_VERTICES | FM_ANIMATE_COLOURS, 0);
        copy.k(0);
    }

    @Override public String name() { return "windmill"; }

    @Override public Stage stage() { return Stage.MODELS; }

    @Override
    public void draw(DemoScene scene, int frame) {
        int mask = FM_ANIMATE_VERTICES | FM_ANIMATE_COLOURS;
        base.ua(copy, copy, mask, false, false);
        int[] sails = {SAILS};
        j.J(copy.nativeid, ORIGIN, sails, 0, 0, 0, 0, false);
        j.J(copy.nativeid, ROTATE, sails, 0, 0, frame * 300, 0, false);
        j.J(copy.nativeid, COLOUR, sails, frame, 0, 0, 0, false);
        copy.TA();
        sa.fa(scene.state.nativeid, copy.nativeid, transform, null, 0);
    }

    @Override
    public void close() {
        copy.o(0);
        base.o(0);
    }
}
