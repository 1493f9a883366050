// Conforming a model to the ground under it: each vertex follows the ground
// height (modes 1, 2), the whole model tilts and lifts (mode 3), hangs from a
// second height field (mode 4) or stretches between the two (mode 5).
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rastel/ground/ground.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/util/simd/simd.h"

namespace rastel {
namespace {

int32_t wrapadd(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) + uint32_t(b)); }
int32_t wrapsub(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) - uint32_t(b)); }
int32_t wrapmul(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) * uint32_t(b)); }
// a / b truncated toward zero, b != 0, keeping the low 32 bits (INT_MIN / -1
// wraps to INT_MIN instead of faulting).
int32_t wrapdiv(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t(a) / b); }

// Cell (wx >> s, wz >> s) of g lies in 0 .. width - 1 - margin, 0 .. height
// - 1 - margin: with margin 0 the sample reads vertices up to width, height.
bool incell(const ground& g, int32_t wx, int32_t wz, int32_t margin) {
    const int32_t i = wx >> g.tileshift, j = wz >> g.tileshift;
    return i >= 0 && j >= 0 && i < g.width - margin && j < g.height - margin;
}

// The footprint [x0, x1] x [z0, z1] keeps clear of g's last tile.
bool onground(const ground& g, int64_t x0, int64_t x1, int64_t z0, int64_t z1) {
    return x0 >= 0 && z0 >= 0 && (x1 + g.tilesize) >> g.tileshift < g.width &&
           (z1 + g.tilesize) >> g.tileshift < g.height;
}

// Each vertex whose sample point passes ok gets y = next(y, wx, wz). The
// heights come from the grounds' own blocks; nothing here allocates.
template <class cellok, class newy>
void conformvertices(model& m, int32_t x, int32_t z, cellok ok, newy next) {
    float4* p = m.positiondata();
    for (int32_t k = 0; k < m.vertexcount; ++k) {
        const int32_t wx = wrapadd(x, simd::truncatetoint(p[k].x));
        const int32_t wz = wrapadd(z, simd::truncatetoint(p[k].z));
        if (ok(wx, wz)) p[k].y = next(p[k].y, wx, wz);
    }
}

// 16384 units to a full turn, per radian, with pi first rounded to a float.
constexpr double turnunitsperradian = 16384.0 / (2.0 * double(float(std::numbers::pi)));
static_assert(turnunitsperradian == 2607.594515054685);

// The tilt angle, 16384 to a full turn, of a rise d over run, clamped
// toward level by limit (0: no limit).
int32_t tiltangle(float d, float run, int32_t limit) {
    const float turn = static_cast<float>(std::atan2(double(d), double(run)));
    int32_t angle = _mm_cvttsd_si32(_mm_set_sd(double(turn) * turnunitsperradian)) & 16383;
    if (angle != 0 && limit != 0) {
        if (angle > limit && angle <= 8192) angle = limit;
        else if (angle > 8192 && angle < 16384 - limit) angle = 16384 - limit;
    }
    return angle;
}

// The model's footprint at (x, z) lies on every ground its mode samples
// and, for the modes that follow first alone, first is not flat at y under
// it (only the four corner heights are compared).
bool footprintfits(const model& m, int32_t mode, const ground& first, const ground* second, int32_t x, int32_t y,
                   int32_t z) {
    // The footprint in 64 bits: no sum wraps back onto the grid.
    const int64_t x0 = int64_t(x) + m.minx, x1 = int64_t(x) + m.maxx;
    const int64_t z0 = int64_t(z) + m.minz, z1 = int64_t(z) + m.maxz;
    if (mode != 4 && !onground(first, x0, x1, z0, z1)) return false;
    if (mode == 4 || mode == 5) return second != nullptr && onground(*second, x0, x1, z0, z1);
    const int32_t s = first.tileshift, t = first.tilesize;
    const int32_t i0 = int32_t(x0 >> s), i1 = int32_t((x1 + t - 1) >> s);
    const int32_t j0 = int32_t(z0 >> s), j1 = int32_t((z1 + t - 1) >> s);
    return first.vertexheight(i0, j0) != y || first.vertexheight(i1, j0) != y || first.vertexheight(i0, j1) != y ||
           first.vertexheight(i1, j1) != y;
}

}  // namespace

void model::tilttoground(const ground& g, int32_t x, int32_t y, int32_t z, int32_t sizex, int32_t sizez,
                         int32_t limitx, int32_t limitz) {
    const int32_t hw = sizex / 2, hd = sizez / 2;
    const int32_t h1 = g.averageheight(x - hw, z - hd), h2 = g.averageheight(x + hw, z - hd);
    const int32_t h3 = g.averageheight(x - hw, z + hd), h4 = g.averageheight(x + hw, z + hd);
    if (sizez != 0) {
        const float d = float(std::min(h1, h2)) - float(std::min(h3, h4));
        const int32_t angle = tiltangle(d, float(sizez), limitx);
        if (angle != 0) rotatex(angle);
    }
    if (sizex != 0) {
        const float d = float(std::min(h1, h3)) - float(std::min(h2, h4));
        const int32_t angle = tiltangle(d, float(sizex), limitz);
        if (angle != 0) rotatez(angle);
    }
    const int32_t dy = wrapsub(std::min(wrapadd(h1, h4), wrapadd(h2, h3)) >> 1, y);
    if (dy != 0) translate(0, dy, 0);
}

void model::conformtoground(int32_t mode, int32_t param, const ground& first, const ground* second, int32_t x,
                            int32_t y, int32_t z) {
    const uint32_t needed = mode == 3 ? FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z : FM_CHANGE_Y;
    if ((functionmask & needed) != needed) throw new IllegalStateException();
    if (boundsvalid == 0) calculatebounds();
    if (!footprintfits(*this, mode, first, second, x, y, z)) return;

    // Each vertex is tested against the cells its mode samples, also below
    // normalcount: bounds left valid by a translation may no longer hold it.
    switch (mode) {
    case 1:
        conformvertices(
            *this, x, z, [&](int32_t wx, int32_t wz) { return incell(first, wx, wz, 0); },
            [&](float vy, int32_t wx, int32_t wz) { return (float(first.averageheight(wx, wz)) + vy) - float(y); });
        break;
    case 2: {
        // param: a 16.16 fraction of the height from y = 0 toward miny.
        if (miny == 0 || param == 0) return;
        const int32_t low = miny;
        conformvertices(
            *this, x, z, [&](int32_t wx, int32_t wz) { return incell(first, wx, wz, 1); },
            [&](float vy, int32_t wx, int32_t wz) {
                const int32_t r = wrapdiv(static_cast<int32_t>(uint32_t(simd::truncatetoint(vy)) << 16), low);
                if (r >= param) return vy;
                const int32_t h = first.averageheight(wx, wz);
                return vy + float(wrapdiv(wrapmul(wrapsub(param, r), wrapsub(h, y)), param));
            });
        break;
    }
    case 3: {
        const int32_t sizex = 4 * (param & 0xFF), sizez = 4 * ((param >> 8) & 0xFF);
        const int32_t limitx = 64 * ((param >> 16) & 0xFF), limitz = 64 * ((param >> 24) & 0xFF);
        const int64_t s = first.tileshift, t = first.tilesize;
        if (int64_t(x) - sizex / 2 < 0 || int64_t(x) + sizex / 2 + t >= int64_t(first.width) << s ||
            int64_t(z) - sizez / 2 < 0 || int64_t(z) + sizez / 2 + t >= int64_t(first.height) << s)
            return;
        tilttoground(first, x, y, z, sizex, sizez, limitx, limitz);
        break;
    }
    case 4: {
        const float height = float(int32_t(maxy) - int32_t(miny));
        conformvertices(
            *this, x, z, [&](int32_t wx, int32_t wz) { return incell(*second, wx, wz, 1); },
            [&](float vy, int32_t wx, int32_t wz) {
                return (float(wrapsub(second->averageheight(wx, wz), y)) + vy) + height;
            });
        break;
    }
    case 5: {
        // param is taken off the gap between the two fields before the stretch.
        const int32_t height = int32_t(maxy) - int32_t(miny);
        if (height == 0) return;
        conformvertices(
            *this, x, z,
            [&](int32_t wx, int32_t wz) { return incell(first, wx, wz, 1) && incell(*second, wx, wz, 1); },
            [&](float vy, int32_t wx, int32_t wz) {
                const int32_t h = first.averageheight(wx, wz), h2 = second->averageheight(wx, wz);
                const int32_t share = wrapdiv(static_cast<int32_t>(uint32_t(simd::truncatetoint(vy)) << 8), height);
                return float(wrapmul(share, wrapsub(wrapsub(h, h2), param)) >> 8) - float(wrapsub(y, h));
            });
        break;
    }
    default:
        break;
    }
    boundsvalid = 0;
}

}  // namespace rastel
