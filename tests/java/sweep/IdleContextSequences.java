import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;

/**
 * A target (canvas, sprite or depth target) destroyed while a context that
 * is not the current one holds it, then that context passed to a copy (xa.l
 * from its target, xa.BA to it). The context no longer holds the target, so
 * the copy moves nothing: neither the sprite and depth target it copies
 * with, nor a new target that may have been given the freed memory, change.
 */
public final class IdleContextSequences extends SweepSequences {
    static final int W = 32, H = 24;
    static final int OLD = 0xFF0000AA, FRESH = 0xFF00AA00, SPRITE = 0xFFAA0000;

    enum Held { CANVAS, SPRITE, DEPTH_TARGET }

    @Override
    protected void sequences() {
        for (Held held : Held.values()) {
            String what = held == Held.CANVAS ? "canvas" : held == Held.SPRITE ? "sprite" : "depthTarget";
            sequence(what + "DestroyedThenCopiedFrom", () -> destroyedThenCopied(held, false));
            sequence(what + "DestroyedThenCopiedTo", () -> destroyedThenCopied(held, true));
        }
    }

    static void destroyedThenCopied(Held held, boolean toTarget) {
        Libraries.rastel();
        ia idle = new ia();
        idle.q(null, 0, 0);
        c canvas = new c();
        ga sprite = new ga();
        o depth = new o();
        if (held == Held.CANVAS) {
            canvas.ja(0, null, W, H);
            idle.n(canvas);
        } else {
            sprite.OA(0, W, H);
            depth.ga(W, H);
            idle.da(sprite.nativeid, depth.nativeid);
        }
        idle.Z(3, OLD);
        // What the copies move to or from, made before anything is freed.
        ga copy = new ga();
        copy.OA(0, W, H);
        copy.JA(copy.nativeid, 0, 0, W, H, filled(SPRITE), 0, W);
        o copyDepth = new o();
        copyDepth.ga(W, H);
        ia current = new ia();
        current.q(null, 0, 0);  // the first context is no longer current
        switch (held) {
            case CANVAS -> canvas.o(0);
            case SPRITE -> sprite.la(sprite.nativeid, 0);
            case DEPTH_TARGET -> depth.UA(depth.nativeid, 0);
        }

        // A target of the same size, likely on the memory just freed.
        c fresh = new c();
        fresh.ja(0, null, W, H);
        current.n(fresh);
        current.Z(3, FRESH);
        // Only the buffers of the destroyed target are copied: the others are live.
        boolean colour = held != Held.DEPTH_TARGET, depths = held != Held.SPRITE;
        if (toTarget) xa.BA(idle.nativeid, copy.nativeid, copyDepth.nativeid, 0, 0, W, H, 0, 0, colour, depths);
        else xa.l(idle.nativeid, copy.nativeid, copyDepth.nativeid, 0, 0, W, H, 0, 0, colour, depths);

        assertArrayEquals(filled(FRESH), current.Y(0, 0, W, H), "the new target changed");
        current.da(copy.nativeid, copyDepth.nativeid);
        assertArrayEquals(filled(SPRITE), current.Y(0, 0, W, H), "the sprite changed");

        current.n(null);
        copy.la(copy.nativeid, 0);
        copyDepth.UA(copyDepth.nativeid, 0);
        fresh.o(0);
        if (sprite.nativeid != 0) sprite.la(sprite.nativeid, 0);
        if (depth.nativeid != 0) depth.UA(depth.nativeid, 0);
        canvas.o(0);
        current.o(0);
        idle.o(0);
    }

    static int[] filled(int colour) {
        int[] pixels = new int[W * H];
        Arrays.fill(pixels, colour);
        return pixels;
    }
}
