import java.util.List;

/**
 * Sprites over the 3D view and in the panel below it, made from Java pixel
 * arrays with ga.R: an opaque icon copied as it is, a soft glow blended by its
 * alpha, the icon scaled up, and the icon turned a little further every frame
 * by the transformed blit.
 */
final class DemoSprites implements DemoPart {
    static final int ICON = 64, GLOW = 96;
    static final int PLAIN = 1, COPY = 0, ALPHABLEND = 1;
    /** Where each draw lands: x, y, width, height. */
    static final int[] OPAQUE_AT = {24, 664, ICON, ICON}, SCALED_AT = {112, 656, 160, 96},
            GLOW_AT = {880, 40, GLOW, GLOW}, TURNED_AT = {820, 480, 120, 120};

    private final ga icon = new ga(), glow = new ga();

    DemoSprites() {
        int[] pixels = new int[ICON * ICON];
        for (int i = 0; i < pixels.length; i++) {
            int u = i % ICON, v = i / ICON;
            pixels[i] = u < 4 || v < 4 || u >= ICON - 4 || v >= ICON - 4 ? 0xFF202020
                    : DemoTextures.checker(v * 2 * DemoTextures.SIZE + u * 2);
        }
        icon.R(0, pixels, 0, ICON, ICON, ICON, true);
        int[] disc = new int[GLOW * GLOW];
        for (int i = 0; i < disc.length; i++) {
            int u = (i % GLOW) * DemoTextures.SIZE / GLOW, v = (i / GLOW) * DemoTextures.SIZE / GLOW;
            disc[i] = DemoTextures.glow(v * DemoTextures.SIZE + u);
        }
        glow.R(0, disc, 0, GLOW, GLOW, GLOW, false);
    }

    @Override public String name() { return "sprites"; }

    @Override public Stage stage() { return Stage.OVERLAY; }

    @Override public List<int[]> areas() { return List.of(OPAQUE_AT, SCALED_AT, GLOW_AT, TURNED_AT); }

    @Override
    public void draw(DemoScene scene, int frame) {
        long i = icon.nativeid, g = glow.nativeid;
        icon.f(i, OPAQUE_AT[0], OPAQUE_AT[1], PLAIN, 0, COPY);
        icon.b(i, SCALED_AT[0], SCALED_AT[1], SCALED_AT[2], SCALED_AT[3], PLAIN, 0, COPY, 0);
        glow.f(g, GLOW_AT[0], GLOW_AT[1], PLAIN, 0, ALPHABLEND);
        // A square of side 80 turned about the middle of its area; its corners stay inside the area.
        double a = frame * 0.05, cx = TURNED_AT[0] + TURNED_AT[2] / 2.0, cy = TURNED_AT[1] + TURNED_AT[3] / 2.0;
        float[] corners = new float[6];
        double[][] unit = {{-40, -40}, {40, -40}, {-40, 40}};
        for (int k = 0; k < 3; k++) {
            corners[2 * k] = (float) (cx + unit[k][0] * Math.cos(a) - unit[k][1] * Math.sin(a));
            corners[2 * k + 1] = (float) (cy + unit[k][0] * Math.sin(a) + unit[k][1] * Math.cos(a));
        }
        icon.HA(i, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], PLAIN, 0, COPY, 0);
    }

    @Override
    public void close() {
        icon.la(icon.nativeid, 0);
        glow.la(glow.nativeid, 0);
    }
}
