#include "rastel/draw2d/fills.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "rastel/canvas/fillrun.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/raster/blendrules.h"

namespace rastel {

namespace {

// floor(sqrt(value)) for 0 <= value < 2^63.
int64_t isqrt(int64_t value) {
    int64_t root = _mm_cvttsd_si64(_mm_set_sd(std::sqrt(static_cast<double>(value))));
    while (root > 0 && root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return root;
}

// Columns [left, right] of one row, in groups of four with the depth test
// inside the group, then one at a time.
template <bool depthtest, class Rule>
void fillrow(rendercontext& c, int64_t row, int64_t left, int64_t right, float z, const Rule& rule) {
    uint32_t* pixels = c.colourbuffer + row * c.width + left;
    const float* depths = depthtest ? c.depthbuffer + row * c.width + left : nullptr;
    const int64_t count = right - left + 1;
    if constexpr (!depthtest && std::is_same_v<Rule, blendrule<fillcopy>>) {
        fillrun(pixels, count, rule.colour);  // a copied row is a filled run
        return;
    }
    const __m128 depth = _mm_set1_ps(z);
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* four = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i old = _mm_loadu_si128(four);
        __m128i result = rule(old);
        if constexpr (depthtest) {
            const __m128i pass = _mm_castps_si128(_mm_cmpgt_ps(_mm_loadu_ps(depths + i), depth));
            result = _mm_or_si128(_mm_and_si128(pass, result), _mm_andnot_si128(pass, old));
        }
        _mm_storeu_si128(four, result);
    }
    for (; i < count; ++i)
        if (!depthtest || depths[i] > z) pixels[i] = rule(pixels[i]);
}

// The circle's rows from top to bottom - 1 (both inside the clip rows),
// handed to fill(row, left, right) with inclusive columns cut to the clip.
template <class Fill>
void circlerows(const rendercontext& c, int64_t cx, int64_t cy, int64_t r, int64_t top, int64_t bottom,
                Fill fill) {
    const int64_t r2 = r * r;
    const int64_t mid = std::min(cy, bottom);
    int64_t row = top;
    if (row < mid) {
        // Upper rows: w climbs while B <= r² or A <= r². At the first row
        // A = dy² + w(w - 1) and B = A - dy along the climb, so it climbs
        // through every w with w(w - 1) <= r² - dy² + dy: start at the
        // largest such w (isqrt of the bound satisfies it).
        int64_t dy = cy - row;
        int64_t w = isqrt(r2 - dy * dy + dy);
        int64_t a = dy * dy + w * (w - 1), b = a - dy;
        for (; row < mid; ++row) {
            while (b <= r2 || a <= r2) {
                a += 2 * w;
                b += 2 * w;
                ++w;
            }
            fill(row, std::max<int64_t>(cx - w + 1, c.clipleft), std::min<int64_t>(cx + w, c.clipright) - 1);
            a -= 2 * dy;
            --dy;
            b -= 2 * dy;
        }
    }
    if (row >= bottom) return;
    // Lower rows: from w = r, w falls while B > r² and A > r². At the first
    // row A = e² + w² - w and B = e² + w² + w - r - e along the fall, both
    // above r² for every w with w(w + 1) > r² - e² + r + e: start at the
    // smallest such w (isqrt of the bound plus one), or at r.
    int64_t e = row - cy;
    int64_t w = std::min(r, isqrt(r2 - e * e + r + e) + 1);
    int64_t a = e * e + w * w - w, b = e * e + w * w + w - r - e;
    for (; row < bottom; ++row) {
        while (b > r2) {
            if (a <= r2) break;
            b -= 2 * w;
            a -= 2 * (w - 1);
            --w;
        }
        fill(row, std::max<int64_t>(cx - w, c.clipleft), std::min<int64_t>(cx + w, int64_t{c.clipright} - 1));
        b += 2 * e;
        a += 2 * e;
        ++e;
    }
}

template <bool depthtest, class Rule>
void circle(rendercontext& c, int64_t cx, int64_t cy, int64_t r, int64_t top, int64_t bottom, float z,
            const Rule& rule) {
    circlerows(c, cx, cy, r, top, bottom, [&](int64_t row, int64_t left, int64_t right) {
        if (left <= right) fillrow<depthtest>(c, row, left, right, z, rule);
    });
}

}  // namespace

void fillcircle(rendercontext& context, int32_t cx, int32_t cy, float z, int32_t radius, uint32_t colour,
                int32_t blend) {
    if (context.colourbuffer == nullptr) return;
    const int64_t r = std::abs(int64_t{radius});
    const int64_t top = std::max<int64_t>(int64_t{cy} - r, context.cliptop);
    const int64_t bottom = std::min<int64_t>(int64_t{cy} + r + 1, context.clipbottom);
    withblendrule(colour, blend, [&](const auto& rule) {
        if (context.depthbuffer != nullptr)
            circle<true>(context, cx, cy, r, top, bottom, z, rule);
        else
            circle<false>(context, cx, cy, r, top, bottom, z, rule);
    });
}

void fillspanmask(rendercontext& context, uint32_t colour, const spanmask& mask, int32_t x, int32_t y) {
    if (context.colourbuffer == nullptr) return;
    const int64_t n = mask.rows(maskrows::rowstarts);
    const int64_t k0 = std::max<int64_t>(int64_t{context.cliptop} - y, 0);
    const int64_t k1 = std::min<int64_t>(int64_t{context.clipbottom} - y, n);
    for (int64_t k = k0; k < k1; ++k) {
        const maskspan span = mask.span(static_cast<int32_t>(k), x);
        const int64_t start = std::max<int64_t>(span.start, context.clipleft);
        const int64_t end = std::min<int64_t>(span.end, context.clipright);
        if (end > start) fillrun(context.colourbuffer + (y + k) * context.width + start, end - start, colour);
    }
}

}  // namespace rastel
