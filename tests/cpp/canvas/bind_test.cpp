// Binding canvases, sprites and depth targets; clip and viewport rules.
#include <bit>

#include "support/targetfixture.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/dibits.h"
#include "rastel/canvas/fill.h"
#include "rastel/canvas/viewport.h"
#include "support/nativethrow.h"

using namespace rastel;

// Each test runs against the fixture's context and the shared current-target globals.
class BindTest : public targetfixture {};

TEST_F(BindTest, BindingACanvasClearsItAndResetsClipAndViewport) {
    canvas target(nullptr, nullptr, 21, 13);
    for (int i = 0; i < 21 * 13; ++i) {
        target.colourbuffer[i] = 0xFFFFFFFFu;
        target.depthbuffer[i] = 1.0f;
    }
    // The viewport is set to non-default values first, so the reset done by the bind can be seen.
    setviewport({3, 3, 4, 4, 0.25f, 0.75f});
    context->bindcanvas(&target);
    for (int i = 0; i < 21 * 13; ++i) {
        ASSERT_EQ(0u, target.colourbuffer[i]) << i;
        // The cleared depth is compared bit for bit, so an exact float pattern is required, not
        // just a close value.
        ASSERT_EQ(0x7F7FC99Eu, std::bit_cast<uint32_t>(target.depthbuffer[i])) << i;
    }
    int32_t clip[4];
    context->getclip(clip);
    // getclip gives left, top, right and bottom edges, so a fresh bind clips to the whole 21 by 13
    // canvas.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 21, 13}), std::vector<int32_t>(clip, clip + 4));
    EXPECT_EQ(0, viewport.x);
    EXPECT_EQ(21, viewport.width);
    EXPECT_EQ(13, viewport.height);
    EXPECT_EQ(0.25f, viewport.mindepth);  // depth range survives binds
    EXPECT_EQ(0.75f, viewport.maxdepth);
    // The current-buffer globals follow the bound canvas, and the stride is its width in pixels.
    EXPECT_EQ(target.colourbuffer, currentcolourbuffer);
    EXPECT_EQ(target.depthbuffer, currentdepthbuffer);
    EXPECT_EQ(21, currentstride);
    EXPECT_EQ(buffers::colourdepth, currentbuffers());
    EXPECT_TRUE(context->isvalid());

    // Binding nothing keeps the size and clip, drops the buffers.
    context->setclip(2, 2, 10, 10);
    // With the clip set to 2,2,10,10 first, this shows that binding nothing keeps the clip as well
    // as the size.
    context->bindcanvas(nullptr);
    EXPECT_EQ(nullptr, currentcolourbuffer);
    EXPECT_EQ(0, currentstride);
    EXPECT_EQ(21, context->width);
    EXPECT_EQ(2, context->clipleft);
    EXPECT_EQ(21, viewport.width);
    EXPECT_EQ(buffers::none, currentbuffers());
}

TEST_F(BindTest, SpritesAndDepthTargetsBindWithoutClearing) {
    guardedblock pixels(6 * 4);
    for (int i = 0; i < 24; ++i) pixels.data()[i] = 0xAB;
    sprite colour = over(pixels.data(), 6, 4);
    depthtarget* depth = createdepthtarget(8, 5);
    depth->data[0] = 2.0f;

    // The preset 0xAB pixels and the 2.0 depth survive, so a sprite bind does not clear; the 8 by
    // 5 depth target is larger than the 6 by 4 sprite, which is allowed.
    context->bindsprite(&colour, depth);
    EXPECT_EQ(0xABu, pixels.data()[0]);
    EXPECT_EQ(2.0f, depth->data[0]);
    EXPECT_EQ(6, context->width);
    EXPECT_EQ(4, context->height);
    EXPECT_EQ(6, currentstride);
    EXPECT_EQ(&colour, context->boundsprite);
    EXPECT_EQ(depth, context->bounddepthtarget);
    EXPECT_EQ(buffers::colourdepth, currentbuffers());

    context->bindsprite(nullptr, depth);  // depth alone: its size and stride
    EXPECT_EQ(8, context->width);
    EXPECT_EQ(5, context->height);
    EXPECT_EQ(8, currentstride);
    EXPECT_EQ(nullptr, context->colourbuffer);
    EXPECT_EQ(buffers::depthonly, currentbuffers());
    // The clip follows the new 8-pixel width.
    EXPECT_EQ(8, context->clipright);

    context->bindsprite(nullptr, nullptr);  // neither: size kept, stride 0
    EXPECT_EQ(8, context->width);
    EXPECT_EQ(0, currentstride);

    // A depth target narrower or shorter than the sprite would be written past its end.
    sprite wide = over(pixels.data(), 12, 2);
    sprite tall = over(pixels.data(), 2, 12);
    // wide is 12 pixels across against the depth target's 8, and tall is 12 rows against its 5;
    // each bind throws instead.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { context->bindsprite(&wide, depth); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { context->bindsprite(&tall, depth); }));
    // The earlier bind of neither buffer had already left boundsprite null, so this only shows the
    // failed binds attached nothing.
    EXPECT_EQ(nullptr, context->boundsprite);

    // Destroying the bound depth target unbinds it.
    context->bindsprite(&colour, depth);
    // Destroying the bound target clears the globals and the context's pointers along with it.
    destroydepthtarget(depth);
    EXPECT_EQ(nullptr, currentdepthbuffer);
    EXPECT_EQ(nullptr, context->depthbuffer);
    EXPECT_EQ(nullptr, context->bounddepthtarget);
}

TEST_F(BindTest, ResizingOrReleasingTheBoundCanvasUnbindsIt) {
    canvas target(nullptr, nullptr, 8, 8);
    context->bindcanvas(&target);
    // Resizing the bound canvas drops both of the context's buffers.
    target.resize(nullptr, 4, 4);
    EXPECT_EQ(nullptr, currentcolourbuffer);
    EXPECT_EQ(nullptr, context->colourbuffer);
    EXPECT_EQ(nullptr, context->depthbuffer);
    // Binding again picks up the new 4-pixel width.
    context->bindcanvas(&target);
    EXPECT_EQ(4, context->width);
    // Releasing also nulls the canvas's own buffer pointer.
    target.release();
    EXPECT_EQ(nullptr, currentcolourbuffer);
    EXPECT_EQ(nullptr, context->colourbuffer);
    EXPECT_EQ(nullptr, target.colourbuffer);
}

TEST_F(BindTest, CanvasBuffersAreAlignedWholeGroupsAndTheHeaderTopDown) {
    canvas target(nullptr, nullptr, 7, 3);  // 21 pixels: 24 allocated
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(target.colourbuffer) % 64);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(target.depthbuffer) % 64);
    // Writing all 24 slots, including the 3 padding pixels, shows the padded length is really
    // allocated.
    for (int i = 0; i < 24; ++i) target.colourbuffer[i] = target.depthbuffer[i] = 0;
    const dibheader& h = target.bitmapinfo.header;
    EXPECT_EQ(40u, h.size);
    EXPECT_EQ(7, h.width);
    // A negative height marks a top-down bitmap in the DIB convention, where row 0 is the top.
    EXPECT_EQ(-3, h.height);
    EXPECT_EQ(1, h.planes);
    EXPECT_EQ(32, h.bitcount);
    EXPECT_EQ(0u, h.compression | h.sizeimage | h.clrused | h.clrimportant);
    // The constructor throws an Exception pointer; the catch deletes it and rethrows an int so
    // EXPECT_THROW can match a type without leaking.
    EXPECT_THROW(
        {
            try {
                canvas bad(nullptr, nullptr, -1, 5);
            } catch (Exception* e) {
                delete e;
                throw 1;
            }
        },
        int);
}

TEST_F(BindTest, ClipRules) {
    canvas target(nullptr, nullptr, 640, 480);
    context->bindcanvas(&target);
    int32_t clip[4];
    // Out-of-range edges are clamped to the 640 by 480 target.
    context->setclip(-5, -5, 100000, 100000);
    context->getclip(clip);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 640, 480}), std::vector<int32_t>(clip, clip + 4));
    // With left 50 past right 10 the clip is empty; the pixel at row 60, column 30 must keep its 5
    // after a full-screen fill.
    context->setclip(50, 50, 10, 10);  // empty: fills draw nothing
    target.colourbuffer[60 * 640 + 30] = 5;
    fillrect(*context, 0, 0, 640, 480, 0xFFFFFFFFu, 0);
    EXPECT_EQ(5u, target.colourbuffer[60 * 640 + 30]);
    context->setclip(10, 10, 100, 100);
    // The intersection takes the larger left and top and the smaller right and bottom:
    // max(10,50)=50, max(10,0)=10, min(100,200)=100, min(100,60)=60.
    context->intersectclip(50, 0, 200, 60);
    context->getclip(clip);
    EXPECT_EQ((std::vector<int32_t>{50, 10, 100, 60}), std::vector<int32_t>(clip, clip + 4));
    // For disjoint rectangles only emptiness is checked, not the exact edges.
    context->intersectclip(300, 300, 400, 400);  // disjoint: empty
    context->getclip(clip);
    EXPECT_TRUE(clip[0] >= clip[2] && clip[1] >= clip[3]);
}

TEST(ViewportTest, ScaleOffsetAndCullBox) {
    setviewport({10, 20, 300, 200, 0.0f, 1.0f});
    // Scale is half the size (300/2=150, 200/2=100, depth (1-0)/2=0.5); offset is origin plus half
    // size (10+150=160, 20+100=120, depth 0.5).
    EXPECT_EQ(150.0f, viewportscale.x);
    EXPECT_EQ(100.0f, viewportscale.y);
    EXPECT_EQ(0.5f, viewportscale.z);
    EXPECT_EQ(1.0f, viewportscale.w);
    EXPECT_EQ(160.0f, viewportoffset.x);
    EXPECT_EQ(120.0f, viewportoffset.y);
    EXPECT_EQ(0.5f, viewportoffset.z);
    EXPECT_EQ(0.0f, viewportoffset.w);
    // Lanes 0 and 1 are the right and bottom edges (10+300=310, 20+200=220), and lanes 4 and 5 are
    // the origin.
    const int16_t lanes[8] = {310, 220, 32767, 0, 10, 20, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lanes[i], cullbox.word[i]) << i;

    // Lanes keep the low 16 bits; out-of-range depths give the processor's 0x80000000.
    setviewport({-3, 70000, 5, 1, -0.5f, 1e10f});
    // The right edge is -3+5=2 and the bottom is 70000+1; both wrap to their low 16 bits.
    const int16_t wrapped[8] = {2, int16_t(70001 & 0xFFFF), 0, -16383, -3, int16_t(70000 & 0xFFFF), 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(wrapped[i], cullbox.word[i]) << i;
}

TEST(ViewportTest, ClampKeepsTheViewportOnTheTarget) {
    // Negative origins shrink the size by the overhang (100-10=90, 100-20=80); sizes are cut at
    // the far edge (640-600=40); an origin past the target is pinned to it with zero size; a
    // negative width becomes 0; and INT32_MAX gives 640 and 0 without overflowing.
    const struct { viewportrecord in; int32_t x, y, w, h; } cases[] = {
        {{10, 20, 300, 200, 0, 1}, 10, 20, 300, 200},
        {{-10, -20, 100, 100, 0, 1}, 0, 0, 90, 80},
        {{600, 400, 100, 100, 0, 1}, 600, 400, 40, 80},
        {{700, 500, 10, 10, 0, 1}, 640, 480, 0, 0},
        {{5, 5, -10, 10, 0, 1}, 5, 5, 0, 10},
        {{INT32_MAX, 0, INT32_MAX, 1, 0, 1}, 640, 0, 0, 1},
    };
    for (auto& c : cases) {
        viewportrecord out = clampviewport(c.in, 640, 480);
        EXPECT_EQ(c.x, out.x);
        EXPECT_EQ(c.y, out.y);
        EXPECT_EQ(c.w, out.width);
        EXPECT_EQ(c.h, out.height);
        // Only position and size are clamped; the depth range passes through.
        EXPECT_EQ(c.in.maxdepth, out.maxdepth);
    }
}

TEST(DibitsTest, SourceRowsCountFromTheBottomAndClipToTheBitmap) {
    const dibheader header = {40, 100, -60, 1, 32, 0, 0, 0, 0, 0, 0};
    // present(x, y, w, h) passes ysrc = H - y - h: the rectangle's top row is y.
    const struct { int32_t xdest, ydest, w, h, xsrc, ysrc; dibcopy expected; } cases[] = {
        {0, 0, 100, 60, 0, 0, {0, 0, 0, 0, 0, 100, 60}},
        {0, 0, 30, 20, 5, 60 - 10 - 20, {5, 10, 10, 0, 0, 30, 20}},
        {7, 9, 30, 20, 5 + 3, 60 - (9 + 4) - 20, {8, 13, 13, 7, 9, 30, 20}},   // presentat with dx 3, dy 4
        {0, 0, 30, 20, -10, 60 - 0 - 20, {0, 0, 0, 10, 0, 20, 20}},             // left of the bitmap
        {0, 0, 30, 20, 90, 60 + 5 - 20, {90, 0, 0, 0, 5, 10, 15}},              // above the top (y = -5)
        {0, 0, 30, 20, 0, -10, {0, 50, 50, 0, 0, 30, 10}},                       // below the bottom
        {0, 0, 30, 20, 200, 0, {0, 0, 0, 0, 0, 0, 0}},                           // wholly outside
    };
    for (auto& c : cases) {
        // ysrc counts from the bitmap's bottom; for the second case the top row is 60-30-20=10,
        // and with a top-down header the memory row is the same.
        dibcopy got = clipdibcopy(c.xdest, c.ydest, uint32_t(c.w), uint32_t(c.h), c.xsrc, c.ysrc, 0, 60, header);
        EXPECT_EQ(c.expected.width, got.width) << c.xsrc << "," << c.ysrc;
        EXPECT_EQ(c.expected.height, got.height) << c.xsrc << "," << c.ysrc;
        // For an empty copy only the zero size is checked; its positions are left unspecified.
        if (c.expected.width == 0) continue;
        EXPECT_EQ(c.expected.sourcex, got.sourcex);
        EXPECT_EQ(c.expected.sourcetop, got.sourcetop);
        EXPECT_EQ(c.expected.memoryrow, got.memoryrow);
        EXPECT_EQ(c.expected.destinationx, got.destinationx);
        EXPECT_EQ(c.expected.destinationy, got.destinationy);
    }
}
