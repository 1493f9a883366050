import java.util.List;

/**
 * Text in the panel, drawn glyph by glyph with r.HA from a glyph set of class
 * r (image bytes are coverage) built from the demo's own small font.
 */
final class DemoText implements DemoPart {
    static final int[] AREA = {320, 664, 560, 88};
    static final int LINE = DemoFont.HEIGHT + 8;

    private final r glyphs = new r();

    DemoText(DemoScene scene) {
        byte[][] images = DemoFont.images();
        int n = images.length;
        int[] widths = new int[n], heights = new int[n], offsets = new int[n];
        java.util.Arrays.fill(widths, DemoFont.WIDTH);
        java.util.Arrays.fill(heights, DemoFont.HEIGHT);
        glyphs.D(0, scene.pool, images, widths, heights, offsets, offsets);
    }

    @Override public String name() { return "text"; }

    @Override public Stage stage() { return Stage.OVERLAY; }

    @Override public List<int[]> areas() { return List.of(AREA); }

    /** Draws the line with its top left at (x, y). */
    void line(String text, int x, int y, int colour) {
        for (char ch : text.toCharArray()) {
            glyphs.HA(DemoFont.glyph(ch), x, y, colour, 0);
            x += DemoFont.ADVANCE;
        }
    }

    @Override
    public void draw(DemoScene scene, int frame) {
        int x = AREA[0] + 8, y = AREA[1] + 8;
        line("RASTEL DEMO  FRAME " + (frame + 1) + " OF " + scene.frames, x, y, 0xFFF0E8D0);
        List<String> picked = scene.pick(DemoScene.CURSOR[0], DemoScene.CURSOR[1]);
        line("UNDER THE CROSS: " + (picked.isEmpty() ? "NOTHING" : String.join(", ", picked)), x, y + LINE,
                0xFFFFC060);
    }

    @Override
    public void close() { glyphs.o(); }
}
