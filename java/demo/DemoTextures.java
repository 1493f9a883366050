import java.util.function.IntUnaryOperator;

/**
 * The demo's textures, generated in Java and handed to the renderer only when
 * it asks for them through the context's callbacks (sa(S)Z for a
 * description, IA(S)Z for the texels), as the client's texture loader does.
 */
final class DemoTextures {
    static final int SIZE = 128;
    static final int KIND_OPAQUE = 0, KIND_COLOURKEY = 1, KIND_ALPHA = 2;

    /** Texture ids of the scene. */
    static final short CHECKER = 1, GRADIENT = 2, GLOW = 3, STRIPES = 4, GRASS = 10, ROCK = 11, SAND = 12;

    private final ia context;
    int infoRequests, texelRequests;

    DemoTextures(ia context) {
        this.context = context;
        context.onTextureInfoRequest = id -> describe((short) id);
        context.onTextureRequest = id -> load((short) id);
    }

    /** A texture's kind, scroll speed and HSL colour; null for an id the scene does not have. */
    private record Description(int kind, int uSpeed, int vSpeed, short colour, IntUnaryOperator texel) {}

    private static Description description(short id) {
        switch (id) {
            case CHECKER: return new Description(KIND_OPAQUE, 0, 0, DemoMesh.hsl(8, 3, 70), DemoTextures::checker);
            case GRADIENT: return new Description(KIND_OPAQUE, 0, 0, DemoMesh.hsl(40, 4, 60), DemoTextures::gradient);
            case GLOW: return new Description(KIND_ALPHA, 0, 0, DemoMesh.hsl(10, 6, 90), DemoTextures::glow);
            case STRIPES: return new Description(KIND_COLOURKEY, 2, 0, DemoMesh.hsl(0, 0, 90), DemoTextures::stripes);
            case GRASS: return new Description(KIND_OPAQUE, 0, 0, DemoMesh.hsl(18, 4, 50), t -> noise(t, 0x3A7A28, 40));
            case ROCK: return new Description(KIND_OPAQUE, 0, 0, DemoMesh.hsl(6, 1, 60), t -> noise(t, 0x8A8078, 60));
            case SAND: return new Description(KIND_OPAQUE, 0, 0, DemoMesh.hsl(7, 4, 80), t -> noise(t, 0xD8C890, 30));
            default: return null;
        }
    }

    private boolean describe(short id) {
        infoRequests++;
        Description d = description(id);
        if (d == null) return false;
        context.la(id, d.colour, d.kind, 0, 0, 0, false, 0, 0, d.uSpeed, d.vSpeed, false, false, false, true, true,
                0, false, false, 0);
        return true;
    }

    private boolean load(short id) {
        texelRequests++;
        Description d = description(id);
        if (d == null) return false;
        int[] texels = new int[SIZE * SIZE];
        for (int i = 0; i < texels.length; i++) texels[i] = d.texel.applyAsInt(i);
        context.na(id, texels, d.colour, d.kind, 0, 0, 0, false, 0, 0, d.uSpeed, d.vSpeed, false, false, false,
                true, true, 0, false, false, 0);
        return true;
    }

    /** Eight by eight squares of two colours. */
    static int checker(int t) {
        int u = t % SIZE, v = t / SIZE;
        return ((u >> 4) + (v >> 4) & 1) == 0 ? 0xFFE8E0D0 : 0xFF983020;
    }

    /** Blue at the top to orange at the bottom. */
    static int gradient(int t) {
        int v = t / SIZE;
        int r = 40 + v * 200 / 127, g = 80 + v * 60 / 127, b = 220 - v * 180 / 127;
        return 0xFF000000 | r << 16 | g << 8 | b;
    }

    /** A soft disc: opaque in the middle, transparent at the rim. */
    static int glow(int t) {
        int u = t % SIZE - 64, v = t / SIZE - 64;
        int a = Math.max(0, 255 - (u * u + v * v) * 255 / (64 * 64));
        return a << 24 | 0xFFD060;
    }

    /** Diagonal stripes with transparent gaps (texel 0 is the colour key). */
    static int stripes(int t) {
        int u = t % SIZE, v = t / SIZE;
        return ((u + v) >> 3 & 1) == 0 ? 0xFF40C0F0 : 0;
    }

    /** A base colour with a fixed pseudo-random grain of the given amplitude. */
    static int noise(int t, int base, int amplitude) {
        int h = t * 0x9E3779B1;
        h ^= h >>> 15;
        h *= 0x85EBCA77;
        h ^= h >>> 13;
        int d = (h & 0xFF) * amplitude / 255 - amplitude / 2;
        int r = clamp((base >> 16 & 255) + d), g = clamp((base >> 8 & 255) + d), b = clamp((base & 255) + d);
        return 0xFF000000 | r << 16 | g << 8 | b;
    }

    private static int clamp(int c) { return Math.max(0, Math.min(255, c)); }
}
