// The glyph draws against a per-pixel reference of placement, clipping, the
// span mask and the pixel rules, plus the worked cases of each rule and shape.
#include <functional>
#include <random>

#include "glyphs/glyphfont.h"
#include "rastel/draw2d/spanmask.h"
#include "support/maskbuilder.h"
#include "support/targetfixture.h"

using namespace rastel;
using maskbuilder::makemask;

namespace {

// ---- the reference ----

// floor(c × w / 256) + floor(d × inverse / 256) per colour channel, alpha 0.
uint32_t weighted(uint32_t d, uint32_t c, uint32_t w, uint32_t inverse) {
    // Each channel is shifted out, weighted and shifted back. Only shifts 0, 8 and 16 are taken,
    // so the alpha byte of the result is always 0. For white at w = 255 over black, 255 × 255 /
    // 256 = 254 per channel, giving 0x00FEFEFE.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((c >> shift) & 255) * w / 256 + ((d >> shift) & 255) * inverse / 256) << shift;
    return out;
}

enum class rule { coverage, tinted, tintedmasked, flat, palette };

// What a pixel d becomes under byte b.
uint32_t applyrule(rule r, uint8_t b, uint32_t d, uint32_t colour, const std::vector<jint>& palette) {
    // A zero byte leaves the pixel alone under every rule, flat and palette included.
    if (b == 0) return d;
    const uint32_t a = colour >> 24;
    switch (r) {
    case rule::coverage:
        // The glyph byte is the weight, and the target keeps 256 - b. At b = 255 the target still
        // weighs 1/256, which rounds down to nothing against a black pixel.
        return weighted(d, colour, b, 256 - b);
    case rule::tinted:
        // The colour's own alpha decides here. 255 writes the colour whole, alpha included, and 0
        // leaves the pixel. Any other alpha weighs against 255 - a rather than 256 - a, so white
        // at 0x80 over black gives 255 × 128 / 256 = 127.
        return a == 255 ? colour : a == 0 ? d : weighted(d, colour, a, 255 - a);
    case rule::tintedmasked:
        // Alpha 0 is not short-cut here, so the target is scaled by 255/256. Starting from
        // 0xC8FF4001, 0xFF becomes 254 and 0x40 becomes 63, while 0x01 drops to 0; that gives
        // 0x00FE3F00.
        return a == 255 ? colour : weighted(d, colour, a, 255 - a);
    case rule::flat:
        return colour;
    case rule::palette:
        // A byte past the end of the palette gives 0, not the old pixel.
        return size_t(b) < palette.size() ? uint32_t(palette[b]) : 0u;
    }
    return d;
}

// upright: offsets applied, byte r × w + c; turned: box h × w, byte
// i × w + (w - 1 - j); turnedpalette: box w × h, byte i × h + (h - 1 - j).
enum class shape { upright, turned, turnedpalette };

// The image byte target pixel (px, py) takes from glyph n drawn at (x, y).
std::optional<uint8_t> sourcebyte(shape s, const font& f, int n, int64_t x, int64_t y, int64_t px, int64_t py) {
    // Sizes are widened so the products below cannot overflow for any placement.
    const int64_t w = f.widths[n], h = f.heights[n];
    int64_t index;
    if (s == shape::upright) {
        // Only the upright shape applies the glyph's offsets. c and r are the column and row
        // within the image.
        const int64_t c = px - (x + f.xoffsets[n]), r = py - (y + f.yoffsets[n]);
        if (c < 0 || c >= w || r < 0 || r >= h) return std::nullopt;
        index = r * w + c;
    } else {
        // A turned box is h wide and w tall. A turnedpalette box is w wide and h tall. Each box
        // column i reads down consecutive bytes from the bottom up. For a 3 × 2 glyph drawn
        // turned, pixel (0, 0) takes index 0 × 3 + 2 = 2.
        const int64_t i = px - x, j = py - y, across = s == shape::turned ? h : w, down = s == shape::turned ? w : h;
        if (i < 0 || i >= across || j < 0 || j >= down) return std::nullopt;
        index = i * down + (down - 1 - j);
    }
    return f.images[n][size_t(index)];
}

// The reference for a placed mask. The number of rows is the shorter of the two arrays, whatever
// the mask's height, and null starts stand for a draw with no mask.
struct maskplacement {
    const std::vector<jint>* starts = nullptr;  // null: unmasked
    const std::vector<jint>* lengths = nullptr;
    int32_t x = 0, y = 0;
    bool letsthrough(int64_t px, int64_t py) const {
        if (starts == nullptr) return true;
        const int64_t k = py - y;
        // Target rows above the mask, or past its shorter array, let nothing through.
        if (k < 0 || k >= int64_t(std::min(starts->size(), lengths->size()))) return false;
        // The start is widened so that far placements move off the target instead of wrapping onto
        // it.
        const int64_t s = x + int64_t((*starts)[size_t(k)]);
        return px >= s && px < s + (*lengths)[size_t(k)];
    }
};

// ---- the draws under test, as one table ----

struct drawcase {
    const char* name;
    // When paletteset is true the case needs a paletteglyphset, which make() builds and
    // aspalette() relies on.
    bool paletteset;
    shape placement;
    bool masked;
    // Every case in the table returns a fixed rule and ignores the colour.
    rule (*ruleof)(uint32_t colour);
    // set, glyph, x, y, colour, mask (null allowed), maskx, masky
    std::function<void(const glyphset&, int32_t, int32_t, int32_t, uint32_t, const spanmask*, int32_t, int32_t)> draw;
};

// This cast is valid only for sets made as paletteglyphset, which is what make() builds for the
// cases with paletteset set.
const paletteglyphset& aspalette(const glyphset& s) { return static_cast<const paletteglyphset&>(s); }

// The table is built once. Tests pick cases by position (0 drawcoverage, 3 drawtinted, 4
// drawtintedmasked, 5 drawtintedrotated, 6 and 7 the palette draws), so reordering it changes
// those tests.
const std::vector<drawcase>& drawcases() {
    static const std::vector<drawcase> cases{
        {"drawcoverage", false, shape::upright, false, [](uint32_t) { return rule::coverage; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             s.drawcoverage(n, x, y, c);
         }},
        {"drawcoveragemasked", false, shape::upright, true, [](uint32_t) { return rule::coverage; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask* m, int32_t mx, int32_t my) {
             s.drawcoveragemasked(n, x, y, c, m, mx, my);
         }},
        {"drawcoveragerotated", false, shape::turned, false, [](uint32_t) { return rule::coverage; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             s.drawcoveragerotated(n, x, y, c);
         }},
        {"drawtinted", false, shape::upright, false, [](uint32_t) { return rule::tinted; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             s.drawtinted(n, x, y, c);
         }},
        {"drawtintedmasked", false, shape::upright, true, [](uint32_t) { return rule::tintedmasked; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask* m, int32_t mx, int32_t my) {
             s.drawtintedmasked(n, x, y, c, m, mx, my);
         }},
        {"drawtintedrotated", false, shape::turned, false, [](uint32_t) { return rule::flat; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             s.drawtintedrotated(n, x, y, c);
         }},
        {"palette draw", true, shape::upright, false, [](uint32_t) { return rule::palette; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             aspalette(s).draw(n, x, y, c, false);
         }},
        {"palette draw flat", true, shape::upright, false, [](uint32_t) { return rule::flat; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             aspalette(s).draw(n, x, y, c, true);
         }},
        {"palette drawmasked", true, shape::upright, true, [](uint32_t) { return rule::palette; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask* m, int32_t mx, int32_t my) {
             aspalette(s).drawmasked(n, x, y, c, false, m, mx, my);
         }},
        {"palette drawmasked flat", true, shape::upright, true, [](uint32_t) { return rule::flat; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask* m, int32_t mx, int32_t my) {
             aspalette(s).drawmasked(n, x, y, c, true, m, mx, my);
         }},
        {"palette drawrotated", true, shape::turnedpalette, false, [](uint32_t) { return rule::palette; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             aspalette(s).drawrotated(n, x, y, c, false);
         }},
        {"palette drawrotated flat", true, shape::turnedpalette, false, [](uint32_t) { return rule::flat; },
         [](const glyphset& s, int32_t n, int32_t x, int32_t y, uint32_t c, const spanmask*, int32_t, int32_t) {
             aspalette(s).drawrotated(n, x, y, c, true);
         }},
    };
    return cases;
}

// A 24 × 20 guarded target with a 64 KiB arena for sets and masks.
class glyphdrawtest : public targetfixture {
protected:
    static constexpr int32_t width = 24, height = 20;
    guardedblock block{int64_t(width) * height};
    sprite target = over(block.data(), width, height);
    memorymanager arena{1 << 16};

    // The base setup runs first, then the target is bound with no second buffer. Every test draws
    // into the block unless it rebinds.
    void SetUp() override {
        targetfixture::SetUp();
        context->bindsprite(&target, nullptr);
    }
    uint32_t* pixels() { return block.data(); }
    // Pixels are stored row by row, width words to a row.
    uint32_t at(int32_t x, int32_t y) { return pixels()[y * width + x]; }
    void fill(const std::vector<uint32_t>& words) { std::copy(words.begin(), words.end(), pixels()); }
    void fill(uint32_t word) { std::fill_n(pixels(), width * height, word); }

    // Deleted as the type it was made as (neither record is polymorphic).
    std::shared_ptr<glyphset> make(const drawcase& d, const font& f) {
        if (d.paletteset) return std::shared_ptr<paletteglyphset>(makeset<paletteglyphset>(arena, f));
        return makeset<glyphset>(arena, f);
    }
};

// ---- every draw against the reference ----

TEST_F(glyphdrawtest, everyDrawMatchesTheReference) {
    // The generator has a fixed seed, so any failing trial can be reproduced. between returns a
    // value in lo to hi, both ends included.
    std::mt19937 random(2026);
    auto between = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    for (int trial = 0; trial < 300; ++trial) {
        font f;
        for (int g = 0; g < 3; ++g) {
            // Sizes of 0 are allowed, so empty glyphs are drawn too. About a third of the bytes
            // are 0, which must leave pixels untouched.
            const int w = between(0, 9), h = between(0, 9);
            std::vector<uint8_t> image(size_t(w * h));
            for (auto& b : image) b = random() % 3 == 0 ? 0 : uint8_t(between(1, 255));
            f.add(w, h, image, between(-4, 4), between(-4, 4));
        }
        for (int i = 0; i < 256; ++i) f.palette.push_back(jint(random()));
        // lengths is 0 to 2 entries shorter than starts. The modulo keeps the cut no larger than
        // starts.size(), which is 0 when starts is empty.
        std::vector<jint> starts(size_t(between(0, 12))), lengths(starts.size() - size_t(between(0, 2) % (starts.size() + 1)));
        for (auto& s : starts) s = between(-5, 15);
        for (auto& l : lengths) l = between(-2, 12);
        // The mask height is random because, under the reference, only the two arrays bound the
        // rows.
        auto mask = makemask(arena, 16, between(0, 12), starts, lengths);  // the height limits nothing
        const maskplacement placed{&starts, &lengths, between(-6, 20), between(-6, 16)};
        // The alpha cycles through 0, 255 and a random value by trial, so the special cases of the
        // tinted rules come up every three trials.
        const uint32_t alphas[] = {0u, 255u, uint32_t(random() & 255u)};
        const uint32_t colour = (random() & 0x00FFFFFFu) | alphas[trial % 3] << 24;
        const int32_t clipleft = between(0, 8), cliptop = between(0, 8);
        // The right and bottom edges are drawn at or past the left and top, so an empty clip is
        // possible.
        const int32_t clipright = between(clipleft, width), clipbottom = between(cliptop, height);
        const int n = between(0, 2);
        // Adding multiples of 65536 changes only the high bits. The low 16 bits still select glyph
        // n, which is 0 to 2 and so never negative.
        const int32_t javaindex = n + 65536 * between(-3, 3);
        const int32_t x = between(-10, 30), y = between(-10, 26);
        for (const drawcase& d : drawcases()) {
            auto set = make(d, f);
            // Every case in a trial starts from the same words, seeded by the trial number.
            const auto before = randomwords(size_t(width) * height, uint32_t(trial));
            fill(before);
            context->setclip(clipleft, cliptop, clipright, clipbottom);
            // Unmasked cases are handed a null mask, and their draw lambdas drop it in any case.
            d.draw(*set, javaindex, x, y, colour, d.masked ? mask.get() : nullptr, placed.x, placed.y);
            // The default placement has null starts, so letsthrough passes every pixel for
            // unmasked cases.
            const maskplacement& m = d.masked ? placed : maskplacement{};
            for (int32_t py = 0; py < height; ++py)
                for (int32_t px = 0; px < width; ++px) {
                    uint32_t expected = before[size_t(py * width + px)];
                    const bool visible = px >= clipleft && px < clipright && py >= cliptop && py < clipbottom;
                    // A pixel changes only when it is visible, let through by the mask and inside
                    // the glyph's box. applyrule then leaves it alone if its byte is 0.
                    if (visible && m.letsthrough(px, py))
                        if (auto b = sourcebyte(d.placement, f, n, x, y, px, py))
                            expected = applyrule(d.ruleof(colour), *b, expected, colour, f.palette);
                    ASSERT_EQ(expected, at(px, py)) << d.name << ", trial " << trial << ", pixel " << px << "," << py;
                }
            ASSERT_TRUE(block.guardsintact()) << d.name << ", trial " << trial;
        }
    }
}

// One 9 × 7 glyph with offsets (1, 2) is drawn at (4, 3) under every case. Only the 4 × 3 clip
// window may change, and there it must equal the unclipped result.
TEST_F(glyphdrawtest, aClippedDrawIsTheCropOfTheUnclippedOne) {
    font f;
    std::vector<uint8_t> image(9 * 7);
    std::mt19937 random(5);
    for (auto& b : image) b = uint8_t(random() % 4 == 0 ? 0 : random());
    f.add(9, 7, image, 1, 2);
    for (int i = 0; i < 256; ++i) f.palette.push_back(jint(random()));
    // Each of the 20 mask rows spans all 24 columns at (0, 0), so the masked cases let the whole
    // target through.
    auto mask = makemask(arena, 24, 20, std::vector<jint>(20, 0), std::vector<jint>(20, 24));
    const auto before = randomwords(size_t(width) * height, 9);
    for (const drawcase& d : drawcases()) {
        auto set = make(d, f);
        fill(before);
        context->setclip(0, 0, width, height);
        // Alpha 0x80 is neither 0 nor 255, so the tinted rules blend instead of taking a short
        // cut.
        d.draw(*set, 0, 4, 3, 0x80A0B0C0u, mask.get(), 0, 0);
        const std::vector<uint32_t> whole(pixels(), pixels() + width * height);
        fill(before);
        context->setclip(7, 6, 11, 9);  // cuts every side of both boxes
        d.draw(*set, 0, 4, 3, 0x80A0B0C0u, mask.get(), 0, 0);
        int changed = 0;
        for (int32_t py = 0; py < height; ++py)
            for (int32_t px = 0; px < width; ++px) {
                const bool inside = px >= 7 && px < 11 && py >= 6 && py < 9;
                const size_t i = size_t(py * width + px);
                ASSERT_EQ(inside ? whole[i] : before[i], at(px, py)) << d.name << ", pixel " << px << "," << py;
                changed += inside && whole[i] != before[i];
            }
        // At least 7 of the 12 clipped pixels must differ from before, so the comparison cannot
        // pass with nothing drawn.
        EXPECT_GT(changed, 6) << d.name;
        ASSERT_TRUE(block.guardsintact()) << d.name;
    }
}

// ---- the rules' worked examples ----

TEST_F(glyphdrawtest, pixelRulesOfTheWorkedExamples) {
    // Each row draws a 1 × 1 glyph holding byte at (5, 5). The one-row mask at (5, 5) with length
    // 1 lets exactly that pixel through for the masked cases.
    struct row {
        const char* what;
        int draw;  // index into drawcases()
        uint32_t colour;
        uint8_t byte;
        uint32_t before, after;
    };
    const row rows[] = {
        {"coverage 0 leaves the pixel, alpha included", 0, 0xFFFFFFFFu, 0, 0x12345678u, 0x12345678u},
        {"coverage 255 of white over black: 254, alpha 0", 0, 0x00FFFFFFu, 255, 0xFF000000u, 0x00FEFEFEu},
        {"tinted alpha 0xFF writes the colour", 3, 0xFF102030u, 7, 0x00000000u, 0xFF102030u},
        {"tinted alpha 0x00 leaves the target", 3, 0x00FFFFFFu, 9, 0x12345678u, 0x12345678u},
        {"tinted white 0x80 over black: 127, alpha 0", 3, 0x80FFFFFFu, 1, 0xFF000000u, 0x007F7F7Fu},
        {"masked tinted alpha 0x00: d × 255 / 256, alpha 0", 4, 0x00FFFFFFu, 1, 0xC8FF4001u, 0x00FE3F00u},
        {"masked tinted alpha 0xFF writes the colour", 4, 0xFF102030u, 1, 0x00000000u, 0xFF102030u},
        {"rotated tinted is flat at any alpha", 5, 0x10203040u, 1, 0xFFFFFFFFu, 0x10203040u},
        {"palette byte 3 writes palette[3], its alpha too", 6, 0x11223344u, 3, 0xFFFFFFFFu, 0x80ABCDEFu},
        {"palette byte 0 leaves the pixel", 6, 0x11223344u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"flat palette writes the colour", 7, 0x11223344u, 3, 0xFFFFFFFFu, 0x11223344u},
    };
    auto mask = makemask(arena, 1, 1, std::vector<jint>{0}, std::vector<jint>{1});
    for (const row& r : rows) {
        font f;
        f.add(1, 1, {r.byte});
        // Entry 3 carries its own alpha 0x80, which the palette rule writes as it is.
        f.palette = {0, 0, 0, jint(0x80ABCDEF)};
        const drawcase& d = drawcases()[size_t(r.draw)];
        auto set = make(d, f);
        fill(r.before);
        d.draw(*set, 0, 5, 5, r.colour, mask.get(), 5, 5);
        EXPECT_EQ(r.after, at(5, 5)) << r.what;
        // The neighbour must keep its old value, so the draw touched one pixel only.
        EXPECT_EQ(r.before, at(6, 5)) << r.what;
        // The reference must give the same worked number as the draw, which ties applyrule to
        // these examples.
        EXPECT_EQ(r.after, applyrule(d.ruleof(r.colour), r.byte, r.before, r.colour, f.palette)) << r.what << " (reference)";
    }
}

TEST_F(glyphdrawtest, flatPaintsExactlyThePixelsThePaletteDrawPaints) {
    font f;
    // Five of the twelve bytes are nonzero.
    f.add(4, 3, {0, 1, 0, 2, 3, 0, 0, 4, 0, 0, 5, 0});
    f.palette = {0, 0x01, 0x02, 0x03, 0x04, 0x05};  // no entry equals the background
    auto set = makeset<paletteglyphset>(arena, f);
    for (bool rotated : {false, true}) {
        fill(0xEEEEEEEEu);
        // The non-flat palette draw ignores its colour, so the pixels it paints are exactly those
        // whose bytes are nonzero.
        rotated ? set->drawrotated(0, 6, 6, 0, false) : set->draw(0, 6, 6, 0, false);
        const std::vector<uint32_t> palette(pixels(), pixels() + width * height);
        fill(0xEEEEEEEEu);
        rotated ? set->drawrotated(0, 6, 6, 0x77777777u, true) : set->draw(0, 6, 6, 0x77777777u, true);
        int painted = 0;
        for (int32_t i = 0; i < width * height; ++i) {
            // The flat draw must paint a pixel exactly when the palette draw changed it.
            ASSERT_EQ(palette[size_t(i)] != 0xEEEEEEEEu, pixels()[i] == 0x77777777u) << "pixel " << i;
            painted += pixels()[i] == 0x77777777u;
        }
        EXPECT_EQ(5, painted);
    }
}

// ---- placement ----

// The byte each pixel of the 8 × 8 area at (8, 5) holds after a draw of
// bytes 10, 20, ... (coverage b of white over 0xFF000000 gives b - 1 per
// channel, alpha 0), or 0 where the target is untouched.
class placementtest : public glyphdrawtest {
protected:
    // Reads the 8 × 8 area at (8, 5) back as bytes. Byte 10 of white over black gives 255 × 10 /
    // 256 = 9 per channel, and 9 + 1 recovers 10.
    std::vector<std::vector<int>> area() {
        std::vector<std::vector<int>> bytes(8, std::vector<int>(8, 0));
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const uint32_t p = at(8 + x, 5 + y);
                // Only the untouched value 0xFF000000 reads as 0. Even byte 1 leaves alpha 0, so
                // it reads back as 1.
                bytes[size_t(y)][size_t(x)] = p == 0xFF000000u ? 0 : int(p & 255) + 1;
            }
        return bytes;
    }
};

TEST_F(placementtest, offsetsApplyUprightAndNotTurned) {
    font f;
    // Offsets (2, -3) move the draw at (10, 10) to (12, 7), which is column 4, row 2 of the area.
    f.add(3, 2, {10, 20, 30, 40, 50, 60}, 2, -3);
    auto set = makeset<glyphset>(arena, f);
    fill(0xFF000000u);
    set->drawcoverage(0, 10, 10, 0xFFFFFFFFu);  // top-left byte at (12, 7)
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 10, 20, 30, 0},
                                             {0, 0, 0, 0, 40, 50, 60, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0}}),
              area());
    fill(0xFF000000u);
    set->drawcoveragerotated(0, 10, 10, 0xFFFFFFFFu);  // box 2 × 3 from (10, 10): byte 2 top-left, byte 0 bottom-left
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0, 0, 0},
                                             {0, 0, 30, 60, 0, 0, 0, 0},
                                             {0, 0, 20, 50, 0, 0, 0, 0},
                                             {0, 0, 10, 40, 0, 0, 0, 0}}),
              area());
}

TEST_F(glyphdrawtest, thePaletteBoxIsWideAsTheGlyphAndReadsHBytesARow) {
    font f;
    // The offsets are set but ignored, since the rotated palette box starts at the draw position
    // itself.
    f.add(3, 2, {1, 2, 3, 4, 5, 6}, 2, -3);
    for (jint i = 0; i < 8; ++i) f.palette.push_back(0x100 + i);
    auto set = makeset<paletteglyphset>(arena, f);
    fill(0u);
    // At (10, 10), i = 0 and j = 0, giving index 0 × 2 + 1 = 1. That byte holds 2, so the pixel
    // gets palette[2] = 0x102.
    set->drawrotated(0, 10, 10, 0, false);  // box 3 × 2 from (10, 10): bytes at index i × 2 + (1 - j)
    EXPECT_EQ(0x102u, at(10, 10)) << "byte 1 at the top-left";
    EXPECT_EQ(0x101u, at(10, 11)) << "byte 0 below it";
    EXPECT_EQ(0x106u, at(12, 10)) << "byte 5 at the top-right";
    EXPECT_EQ(0x104u, at(11, 10));
    EXPECT_EQ(0x103u, at(11, 11));
    EXPECT_EQ(0x105u, at(12, 11));
    int painted = 0;
    for (int32_t i = 0; i < width * height; ++i) painted += pixels()[i] != 0;
    // Exactly six pixels change, because no byte is 0 and the box is 3 × 2.
    EXPECT_EQ(6, painted);
}

TEST_F(glyphdrawtest, onlyTheLow16BitsOfTheIndexCountAsASignedNumber) {
    font f;
    for (jint i = 0; i < 6; ++i) f.add(1, 1, {uint8_t(i + 1)});
    for (jint i = 0; i < 8; ++i) f.palette.push_back(0x100 + i);
    auto set = makeset<paletteglyphset>(arena, f);
    const struct {
        int32_t index;
        uint32_t expected;
    } rows[] = {{65541, 0x106u}, {5 - 65536, 0x106u}, {int32_t(0x7FFF0002), 0x103u}, {65535, 0u}, {32768, 0u}};
    for (const auto& r : rows) {
        fill(0u);
        set->draw(r.index, 3, 3, 0, false);
        EXPECT_EQ(r.expected, at(3, 3)) << r.index;
    }
}

// ---- masks ----

// Glyph 4 × 4, bytes 1 .. 16, at (5, 5); palette[b] = 0x100 + b.
class maskedtest : public glyphdrawtest {
protected:
    // The font and set are shared by each test. The 17-entry palette covers bytes 1 to 16, so
    // every pixel painted reads back as its byte.
    font f;
    std::unique_ptr<paletteglyphset> set;
    void SetUp() override {
        glyphdrawtest::SetUp();
        std::vector<uint8_t> image(16);
        for (int i = 0; i < 16; ++i) image[size_t(i)] = uint8_t(i + 1);
        f.add(4, 4, image);
        for (jint i = 0; i < 17; ++i) f.palette.push_back(0x100 + i);
        set = makeset<paletteglyphset>(arena, f);
        fill(0u);
    }
    // Painted pixels as (x, y, byte).
    std::vector<std::array<int, 3>> painted() {
        // Pixels are gathered row by row, so the expected lists are ordered by y, then x.
        std::vector<std::array<int, 3>> out;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (at(x, y) != 0) out.push_back({x, y, int(at(x, y)) - 0x100});
        return out;
    }
};

TEST_F(maskedtest, spansBesideTheGlyphDrawNothingAndAShortSpanKeepsTheRowsInStep) {
    // Rows 5 .. 8: wholly left (columns 0..4), wholly right (9..11), inside
    // and ending early (column 6 only), across the whole glyph.
    auto mask = makemask(arena, 24, 4, std::vector<jint>{0, 9, 6, 2}, std::vector<jint>{5, 3, 1, 20});
    // Mask row k falls on target row 5 + k. Rows 5 and 6 miss the glyph's columns 5 to 8. Row 7
    // lets through column 6 only, which is image index 2 × 4 + 1 and holds byte 10. Row 8 spans
    // columns 2 to 21 and lets through bytes 13 to 16.
    set->drawmasked(0, 5, 5, 0, false, mask.get(), 0, 5);
    EXPECT_EQ((std::vector<std::array<int, 3>>{{6, 7, 10}, {5, 8, 13}, {6, 8, 14}, {7, 8, 15}, {8, 8, 16}}), painted());
}

TEST_F(maskedtest, maskRowsAreTheRowStartEntriesCutToTheRowLengths) {
    auto none = makemask(arena, 24, 4, std::vector<jint>{}, std::vector<jint>{});
    set->drawmasked(0, 5, 5, 0, false, none.get(), 0, 5);
    EXPECT_TRUE(painted().empty()) << "no rows";
    // One entry in each array gives a single row, on target row 5, whatever the height of 9.
    auto onerow = makemask(arena, 24, 9, std::vector<jint>{0}, std::vector<jint>{24});  // height is not the row count
    set->drawmasked(0, 5, 5, 0, false, onerow.get(), 0, 5);
    EXPECT_EQ(4u, painted().size());
    // The target is cleared because the next draw is counted from zero.
    fill(0u);
    auto shortlengths = makemask(arena, 24, 4, std::vector<jint>{0, 0, 0, 0}, std::vector<jint>{24, 24});
    // Two lengths limit the mask to two rows, placed on target rows 6 and 7. These are glyph rows
    // 1 and 2, holding bytes 5 to 8 and 9 to 12.
    set->drawmasked(0, 5, 5, 0, false, shortlengths.get(), 0, 6);  // mask rows 6, 7
    EXPECT_EQ((std::vector<std::array<int, 3>>{{5, 6, 5}, {6, 6, 6}, {7, 6, 7}, {8, 6, 8},
                                               {5, 7, 9}, {6, 7, 10}, {7, 7, 11}, {8, 7, 12}}),
              painted());
}

TEST_F(maskedtest, aNullMaskDrawsUnmasked) {
    for (const drawcase& d : drawcases()) {
        if (!d.masked) continue;
        auto s = make(d, f);
        fill(0xFF000000u);
        // The mask position of (100, 100) must not matter when the mask is null. All 16 pixels
        // change under every masked rule, since white at any byte changes a black pixel.
        d.draw(*s, 0, 5, 5, 0xFFFFFFFFu, nullptr, 100, 100);
        int count = 0;
        for (int32_t i = 0; i < width * height; ++i) count += pixels()[i] != 0xFF000000u;
        EXPECT_EQ(16, count) << d.name;
    }
}

TEST_F(maskedtest, farMaskPlacementsDoNotWrap) {
    // Widened sums put the right mask's span near 2 × INT32_MAX. The left mask's span ends near
    // INT32_MIN. Both are far from columns 5 to 8.
    auto right = makemask(arena, 24, 1, std::vector<jint>{INT32_MAX}, std::vector<jint>{INT32_MAX});
    auto left = makemask(arena, 24, 1, std::vector<jint>{INT32_MIN}, std::vector<jint>{INT32_MAX});
    set->drawmasked(0, 5, 5, 0, false, right.get(), INT32_MAX, 5);  // starts far right of the glyph
    set->drawmasked(0, 5, 5, 0, false, left.get(), INT32_MIN, 6);   // ends far left of it
    EXPECT_TRUE(painted().empty());
    ASSERT_TRUE(block.guardsintact());
}

// ---- glyphs the set cannot draw ----

TEST_F(glyphdrawtest, glyphsThatFailTheChecksDrawNothing) {
    // Glyph 1 is 3 × 4 and is the default index. Each row spoils one thing about it, and no draw
    // may then touch a pixel.
    struct row {
        const char* what;
        std::function<void(font&)> spoil;
        int32_t index = 1;
    };
    // The negative width row also makes the height negative, so width × height is still 12 and
    // matches the image. Only a sign check can turn it away. 65536 × 65536 is 2^32, which does not
    // fit in 32 bits.
    const row rows[] = {
        {"index -1", [](font&) {}, -1},
        {"index equal to the count", [](font&) {}, 2},
        {"32768 reads as -32768", [](font&) {}, 32768},
        {"widths one entry short", [](font& f) { f.widths.pop_back(); }},
        {"heights one entry short", [](font& f) { f.heights.pop_back(); }},
        {"xoffsets one entry short", [](font& f) { f.xoffsets.pop_back(); }},
        {"yoffsets one entry short", [](font& f) { f.yoffsets.pop_back(); }},
        {"image one byte short", [](font& f) { f.images[1].pop_back(); }},
        {"negative width", [](font& f) { f.widths[1] = -3, f.heights[1] = -4; }},
        {"negative height", [](font& f) { f.heights[1] = -1; }},
        {"width × height past 32 bits", [](font& f) { f.widths[1] = f.heights[1] = 65536; }},
        {"no images at all", [](font& f) { f.images.clear(); }},
    };
    for (const row& r : rows) {
        font f;
        f.add(2, 2, {1, 1, 1, 1});
        f.add(3, 4, std::vector<uint8_t>(12, 7));
        f.palette = std::vector<jint>(8, 0x55);
        r.spoil(f);
        for (const drawcase& d : drawcases()) {
            auto set = make(d, f);
            // This mask covers the whole target, so a masked draw would paint if the glyph got
            // past the checks.
            auto mask = makemask(arena, 24, 20, std::vector<jint>(20, 0), std::vector<jint>(20, 24));
            fill(0xABABABABu);
            context->setclip(0, 0, width, height);
            d.draw(*set, r.index, 4, 4, 0xFF00FF00u, mask.get(), 0, 0);
            for (int32_t i = 0; i < width * height; ++i) ASSERT_EQ(0xABABABABu, pixels()[i]) << r.what << ", " << d.name;
            ASSERT_TRUE(block.guardsintact()) << r.what;
        }
    }
}

TEST_F(glyphdrawtest, bytesPastJavasPaletteWriteZero) {
    font f;
    f.add(3, 1, {1, 2, 255});
    f.palette = {0, jint(0xFF111111)};
    auto set = makeset<paletteglyphset>(arena, f);
    // A two-entry palette still yields at least 256 entries, so any byte can be looked up.
    EXPECT_GE(set->palette.count<4>(), 256u);
    fill(0xABABABABu);
    set->draw(0, 0, 0, 0, false);
    EXPECT_EQ(0xFF111111u, at(0, 0));
    // Bytes 2 and 255 lie past the two entries given and write 0, alpha included.
    EXPECT_EQ(0u, at(1, 0));
    EXPECT_EQ(0u, at(2, 0));
    const std::vector<jint> large(300, 0x33);
    f.palette = large;
    EXPECT_EQ(300u, makeset<paletteglyphset>(arena, f)->palette.count<4>()) << "a longer palette is kept whole";
}

TEST_F(glyphdrawtest, withoutAColourBufferNothingIsDrawn) {
    font f;
    f.add(2, 2, {9, 9, 9, 9});
    f.palette = std::vector<jint>(10, 1);
    fill(0u);
    // The block was zero-filled before unbinding, so any write by a draw would show.
    context->bindsprite(nullptr, nullptr);
    auto mask = makemask(arena, 4, 4, std::vector<jint>{0, 0}, std::vector<jint>{4, 4});
    // Each set is a temporary that lives until the draw returns.
    for (const drawcase& d : drawcases()) d.draw(*make(d, f), 0, 0, 0, 0xFFFFFFFFu, mask.get(), 0, 0);
    for (int32_t i = 0; i < width * height; ++i) ASSERT_EQ(0u, pixels()[i]);
}

// ---- the fills ----

TEST_F(glyphdrawtest, fillsWalkTheirSkipsInGroupsOfFourAndTheRest) {
    // Rows of 1 to 9 columns cover every remainder after the groups of four.
    std::vector<uint8_t> image(200);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i % 5 == 0 ? 0 : i);
    // Nine widths give every remainder, 0 to 3, after the groups of four.
    for (int64_t columns = 1; columns <= 9; ++columns) {
        fill(0u);
        // The source advances 11 bytes per row (columns + sourceskip), and the target advances
        // width words.
        const int64_t rows = 3, sourceskip = 11 - columns, targetskip = width - columns;
        // Reading starts at image index 4, and writing starts at row 2, column 1. Every fifth byte
        // is 0 and must leave its pixel at 0.
        fillglyph(image.data(), 4, sourceskip, 2 * width + 1, targetskip, columns, rows, 0xFFC0FFEEu);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const bool inside = y >= 2 && y < 2 + rows && x >= 1 && x < 1 + columns;
                const bool inked = inside && image[size_t(4 + (y - 2) * 11 + (x - 1))] != 0;
                ASSERT_EQ(inked ? 0xFFC0FFEEu : 0u, at(x, y)) << columns << " columns, pixel " << x << "," << y;
            }
        // fillglyphrotated starts at index 3 and steps +7 along a row. With 2 columns it reads 3
        // and 10, reaches 17, and then the skip of -15 brings it to 2 for the next row. Writing
        // starts at row 1, column 0.
        fill(0u);
        // Down the image's columns: +7 along a row, back to the next column after it.
        fillglyphrotated(image.data(), 3, 7, -1 - 7 * columns, width, targetskip, columns, rows, 0xFF000001u);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const bool inside = y >= 1 && y < 1 + rows && x < columns;
                // Target row y reads the image from 3 - (y - 1), stepping 7 per target column.
                const bool inked = inside && image[size_t(3 - (y - 1) + 7 * x)] != 0;
                ASSERT_EQ(inked ? 0xFF000001u : 0u, at(x, y)) << columns << " columns, pixel " << x << "," << y;
            }
    }
}

}  // namespace
