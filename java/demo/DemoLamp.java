/**
 * A lamp post beside the ground's point light: a thin post whose top face is
 * hidden and anchors a billboard, a glowing sprite that the model draw places
 * over the anchor and blends by its texture's alpha, depth-tested.
 */
final class DemoLamp implements DemoPart {
    static final int HIDDEN = 2, PLAIN = 1, ALPHABLEND = 1;

    private final j lamp = new j();
    private final float[] transform;

    DemoLamp(DemoScene scene) {
        DemoMesh m = new DemoMesh();
        int height = -DemoGround.LIGHT[2] + 40, half = 6;
        int[] v = m.block(half, half, height, -1);
        m.blockSides(v, DemoMesh.FLAT, DemoMesh.hsl(40, 1, 30), DemoMesh.NO_TEXTURE);
        int top = m.face(v[2], v[3], v[7], HIDDEN, DemoMesh.hsl(10, 6, 100));
        m.billboard(top, 48, 48, DemoTextures.GLOW, PLAIN, ALPHABLEND);
        m.build(lamp, scene.pool, 0, 0);
        int x = DemoGround.LIGHT[1] - 60, z = DemoGround.LIGHT[3] - 60;
        transform = DemoCamera.placement(0, x, DemoGround.height(x, z), z);
    }

    @Override public String name() { return "lamp"; }

    @Override public Stage stage() { return Stage.MODELS; }

    @Override
    public void draw(DemoScene scene, int frame) {
        sa.fa(scene.state.nativeid, lamp.nativeid, transform, null, 0);
    }

    @Override
    public void close() { lamp.o(0); }
}
