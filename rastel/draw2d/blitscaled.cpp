#include "rastel/draw2d/blitscaled.h"

#include <algorithm>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/spriteops.h"

namespace rastel {

namespace {

int32_t truncate(float x) { return simd::truncatetoint(x); }

// A truncated position as a source index, never past last. Positions that
// overflow the conversion (0x80000000, negative as a signed value) count as
// past the end: float rounding alone can carry a position to the end.
int64_t sourceindex(int64_t start, int32_t offset, int64_t last) {
    return std::min<int64_t>(start + uint32_t(offset), last);
}

// The frame mapping and clipping, once per call.
struct scaledwalk {
    float stepx, stepy, ratio;  // ratio = dw / sw, for the plain depth members' tail
    int64_t srcx0, srcy0;       // first source column and row, clamped to the stored pixels
    int64_t x0, y0, cols, rows;

    // False when nothing is drawn: no stored pixels, a frame or drawn size of
    // 0 or less, or a rectangle that misses the clip.
    bool set(const sprite& image, const blitrecord& record, const rendercontext& context) {
        const int64_t sw = image.width, sh = image.height;
        const int64_t fw = int64_t(image.offsetx) + image.padright + sw;
        const int64_t fh = int64_t(image.offsety) + image.padbottom + sh;
        if (sw <= 0 || sh <= 0 || fw <= 0 || fh <= 0) return false;
        const float sx = float(record.width) / float(fw), sy = float(record.height) / float(fh);
        const int64_t ox = truncate(float(image.offsetx) * sx), pr = truncate(float(image.padright) * sx);
        const int64_t oy = truncate(float(image.offsety) * sy), pb = truncate(float(image.padbottom) * sy);
        const int64_t dw = record.width - (ox + pr), dh = record.height - (oy + pb);
        if (dw <= 0 || dh <= 0) return false;
        ratio = float(dw) / float(sw);
        stepx = 1.0f / ratio;
        stepy = 1.0f / (float(dh) / float(sh));
        const int64_t dx = record.x + ox, dy = record.y + oy;
        x0 = std::max<int64_t>(dx, context.clipleft);
        y0 = std::max<int64_t>(dy, context.cliptop);
        srcx0 = sourceindex(0, truncate(float(std::max<int64_t>(context.clipleft - dx, 0)) * stepx), sw - 1);
        srcy0 = sourceindex(0, truncate(float(std::max<int64_t>(context.cliptop - dy, 0)) * stepy), sh - 1);
        cols = std::min<int64_t>(dx + dw - x0, context.clipright - x0);
        rows = std::min<int64_t>(dy + dh - y0, context.clipbottom - y0);
        return cols > 0 && rows > 0;
    }
};

// Source columns of drawn columns first .. first + count - 1 (first a
// multiple of 4): groups of four from positions stepped by one float
// addition per group (positions holds group first / 4's and is advanced),
// then the row's last cols mod 4 one by one.
void sourcecolumns(const scaledwalk& walk, bool divided, int64_t lastcolumn, int64_t first, int64_t count,
                   simd::f4& positions, int32_t* columns) {
    const simd::f4 groupstep = simd::splat(4.0f * walk.stepx);
    const int64_t grouped = std::min(first + count, walk.cols & ~int64_t(3));
    for (int64_t g = first; g < grouped; g += 4, positions = _mm_add_ps(positions, groupstep)) {
        alignas(16) int32_t lane[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lane), _mm_cvttps_epi32(positions));
        for (int j = 0; j < 4; ++j) columns[g - first + j] = int32_t(sourceindex(walk.srcx0, lane[j], lastcolumn));
    }
    for (int64_t i = std::max(first, grouped); i < first + count; ++i) {
        const float position = divided ? float(i) / walk.ratio : float(i) * walk.stepx;
        columns[i - first] = int32_t(sourceindex(walk.srcx0, truncate(position), lastcolumn));
    }
}

// Four source pixels of one row.
RASTER_ALWAYS_INLINE inline simd::i4 gather(const uint32_t* row, const int32_t* columns) {
    return _mm_set_epi32(int32_t(row[columns[3]]), int32_t(row[columns[2]]), int32_t(row[columns[1]]),
                         int32_t(row[columns[0]]));
}

// Drawn columns are looked up in parts of this many (a multiple of 4). A
// draw no wider than one part works its columns out once for every row; a
// wider one works each part out again on every row.
constexpr int64_t columnpart = 1024;

template <colourop op, blendmode blend, bool depthtest>
void drawscaled(const sprite& image, const blitrecord& record) {
    const rendercontext& context = *currentcontext;
    scaledwalk walk;
    if (!walk.set(image, record, context)) return;
    const colourterms k = colourterms::from(record.colour);
    const int64_t lastcolumn = image.width - 1, lastrow = image.height - 1;
    // The plain depth members take the tail columns by one division by the ratio.
    const bool divided = depthtest && op == colourop::plain;
    const simd::f4 start = _mm_mul_ps(_mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f), simd::splat(walk.stepx));
    int32_t columns[columnpart];
    const bool onepart = walk.cols <= columnpart;
    if (onepart) {
        simd::f4 positions = start;
        sourcecolumns(walk, divided, lastcolumn, 0, walk.cols, positions, columns);
    }
    const simd::f4 z = simd::splat(record.z);
    float accy = 0.0f;
    for (int64_t r = 0; r < walk.rows; ++r, accy += walk.stepy) {
        const uint32_t* source = image.pixels + sourceindex(walk.srcy0, truncate(accy), lastrow) * image.stride;
        simd::f4 positions = start;
        for (int64_t first = 0; first < walk.cols; first += columnpart) {
            const int64_t count = std::min(columnpart, walk.cols - first);
            if (!onepart) sourcecolumns(walk, divided, lastcolumn, first, count, positions, columns);
            const int64_t offset = (walk.y0 + r) * context.width + walk.x0 + first;
            uint32_t* destination = context.colourbuffer + offset;
            const float* depth = depthtest ? context.depthbuffer + offset : nullptr;
            const int64_t grouped = count & ~int64_t(3);
            for (int64_t g = 0; g < grouped; g += 4) {
                uint32_t* at = destination + g;
                simd::i4 pass = _mm_set1_epi32(-1);
                if constexpr (depthtest) {
                    pass = simd::depthpasses(z, _mm_loadu_ps(depth + g));
                    if (simd::lanebits(pass) == 0) continue;  // hidden: no source read
                }
                const simd::i4 d = readsdestination<blend> || depthtest ? simd::loadunaligned(at) : _mm_setzero_si128();
                simd::i4 fresh = spritegroup<op, blend>(gather(source, columns + g), d, k);
                if constexpr (depthtest) fresh = simd::merge(pass, fresh, d);
                simd::storeunaligned(at, fresh);
            }
            for (int64_t i = grouped; i < count; ++i) {
                if constexpr (depthtest) {
                    if (record.z > depth[i]) continue;  // NaN on either side draws here
                }
                destination[i] = spritepixel<op, blend>(source[columns[i]], destination[i], k);
            }
        }
    }
}

struct scaledmembers {
    template <spritemode m>
    static constexpr spritedraw member() {
        return &blitspritescaled<m.op, m.blend>;
    }
};

struct scaleddepthmembers {
    template <spritemode m>
    static constexpr spritedraw member() {
        return &blitspritescaleddepth<m.op, m.blend>;
    }
};

}  // namespace

template <colourop op, blendmode blend>
void blitspritescaled(const sprite& image, const blitrecord& record) {
    drawscaled<op, blend, false>(image, record);
}

template <colourop op, blendmode blend>
void blitspritescaleddepth(const sprite& image, const blitrecord& record) {
    drawscaled<op, blend, true>(image, record);
}

void blitspritescalednull(const sprite&, const blitrecord&) {}

spritedraw chooseblitspritescaled(int32_t op, int32_t blend) { return choosespritemember<scaledmembers>(op, blend); }

spritedraw chooseblitspritescaleddepth(int32_t op, int32_t blend) {
    return choosespritemember<scaleddepthmembers>(op, blend);
}

}  // namespace rastel
