import java.util.List;

/**
 * The panel below the 3D view and the shapes on it: the panel itself, its
 * rule, a gauge line that swings with the frame, a filled circle, a
 * translucent bar over the bottom of the view and the cross of the point the
 * demo picks at.
 */
final class DemoShapes implements DemoPart {
    static final int[] PANEL = {0, DemoScene.VIEWPORT[3], DemoScene.WIDTH, DemoScene.HEIGHT - DemoScene.VIEWPORT[3]};
    static final int[] BAR = {0, DemoScene.VIEWPORT[3] - 24, DemoScene.WIDTH, 24};
    static final int[] CROSS = {DemoScene.CURSOR[0] - 10, DemoScene.CURSOR[1] - 10, 21, 21};
    static final int GAUGE_X = 940, GAUGE_Y = 704, GAUGE_R = 48;
    static final int COPY = 0, ALPHABLEND = 1;

    @Override public String name() { return "shapes"; }

    @Override public Stage stage() { return Stage.OVERLAY; }

    @Override public List<int[]> areas() { return List.of(PANEL, BAR, CROSS); }

    @Override
    public void draw(DemoScene scene, int frame) {
        ia cx = scene.context;
        cx.r(PANEL[0], PANEL[1], PANEL[2], PANEL[3], 0xFF30343C, COPY);
        cx.r(BAR[0], BAR[1], BAR[2], BAR[3], 0x80101820, ALPHABLEND);
        cx.T(0, PANEL[1], PANEL[2], 0xFFC0A060, COPY);
        cx.S(GAUGE_X, GAUGE_Y, GAUGE_R, 0xFF506070, COPY);
        cx.S(GAUGE_X, GAUGE_Y, 6, 0xFFE0E0E0, COPY);
        double a = Math.PI * (0.85 + 0.3 * Math.sin(frame * 0.2));
        int x = GAUGE_X + (int) Math.round(Math.cos(a) * (GAUGE_R - 4));
        int y = GAUGE_Y - (int) Math.round(Math.sin(a) * (GAUGE_R - 4));
        cx.B(GAUGE_X, GAUGE_Y, x, y, 0xFFFF4020, COPY);
        cx.T(CROSS[0], DemoScene.CURSOR[1], CROSS[2], 0xFFFFFFFF, COPY);
        cx.HA(DemoScene.CURSOR[0], CROSS[1], CROSS[3], 0xFFFFFFFF, COPY);
    }

    @Override public void close() {}
}
