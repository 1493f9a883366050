/**
 * A small built-in font, so the demo needs no font files: 5 x 7 bitmaps of
 * the capitals, digits and a little punctuation, doubled and softened into
 * 8-bit coverage images (12 x 16, one pixel of soft edge) for a glyph set.
 */
final class DemoFont {
    static final int COLUMNS = 5, ROWS = 7, SCALE = 2, WIDTH = COLUMNS * SCALE + 2, HEIGHT = ROWS * SCALE + 2;
    static final int ADVANCE = WIDTH;

    /** Each glyph: seven rows of five bits, the leftmost column in bit 4. */
    private static final String CHARACTERS = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:.,-/()";
    private static final int[][] ROWS_OF = {
        {0, 0, 0, 0, 0, 0, 0},
        {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14}, {14, 17, 1, 2, 4, 8, 31}, {31, 2, 4, 2, 1, 17, 14},
        {2, 6, 10, 18, 31, 2, 2}, {31, 16, 30, 1, 1, 17, 14}, {6, 8, 16, 30, 17, 17, 14}, {31, 1, 2, 4, 8, 8, 8},
        {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},
        {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
        {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
        {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
        {7, 2, 2, 2, 2, 18, 12}, {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
        {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
        {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
        {15, 16, 16, 14, 1, 1, 30}, {31, 4, 4, 4, 4, 4, 4}, {17, 17, 17, 17, 17, 17, 14},
        {17, 17, 17, 17, 17, 10, 4}, {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
        {17, 17, 10, 4, 4, 4, 4}, {31, 1, 2, 4, 8, 16, 31},
        {0, 12, 12, 0, 12, 12, 0}, {0, 0, 0, 0, 0, 12, 12}, {0, 0, 0, 0, 12, 4, 8}, {0, 0, 0, 31, 0, 0, 0},
        {1, 1, 2, 4, 8, 16, 16}, {2, 4, 8, 8, 8, 4, 2}, {8, 4, 2, 2, 2, 4, 8},
    };

    private DemoFont() {}

    /** The glyph index of a character (its code), '?' falling back to a space. */
    static int glyph(char ch) {
        char c = Character.toUpperCase(ch);
        return CHARACTERS.indexOf(c) >= 0 ? c : ' ';
    }

    /** Coverage images indexed by character code up to 'Z' (absent characters get empty images). */
    static byte[][] images() {
        byte[][] images = new byte['Z' + 1][];
        for (int ch = 0; ch < images.length; ch++) {
            int k = CHARACTERS.indexOf(ch);
            images[ch] = k < 0 ? new byte[WIDTH * HEIGHT] : soften(ROWS_OF[k]);
        }
        return images;
    }

    /** The bitmap doubled, then each pixel the mean of its 3 x 3 neighbourhood (weights 4 centre, 2 edge, 1 corner). */
    private static byte[] soften(int[] rows) {
        int[] ink = new int[WIDTH * HEIGHT];
        for (int y = 0; y < ROWS * SCALE; y++)
            for (int x = 0; x < COLUMNS * SCALE; x++)
                if ((rows[y / SCALE] >> (COLUMNS - 1 - x / SCALE) & 1) != 0) ink[(y + 1) * WIDTH + x + 1] = 255;
        byte[] out = new byte[WIDTH * HEIGHT];
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++) {
                int sum = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= WIDTH || yy >= HEIGHT) continue;
                        sum += ink[yy * WIDTH + xx] * (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
                    }
                out[y * WIDTH + x] = (byte) Math.min(255, sum * 2 / 16);
            }
        return out;
    }
}
