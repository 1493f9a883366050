#include "rastel/draw2d/pointsprites.h"

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/sprite.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/fills.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// World point to the screen (x, y, depth, 1) through the context's camera.
__m128 project(const rendercontext& camera, __m128 world) {
    return screenproject(transformpoint(camera.viewprojection, world));
}

// (x, y, 32767 × depth) rounded to nearest (ties to even; out of range and
// NaN give 0x80000000), saturated to int16 and compared with the cull box in
// eight lanes: 0 <= x <= right, 0 <= y <= bottom, near < depth <= far and
// depth >= 0.
bool insidecullbox(__m128 screen) {
    const __m128 scaled = _mm_mul_ps(_mm_shuffle_ps(screen, screen, _MM_SHUFFLE(2, 2, 1, 0)),
                                     _mm_set_ps(32767.0f, 32767.0f, 1.0f, 1.0f));
    const __m128i q = _mm_cvtps_epi32(scaled);
    const __m128i words = _mm_packs_epi32(q, q);  // x, y, depth, depth, repeated
    const int beyond = _mm_movemask_epi8(_mm_cmpgt_epi16(words, simd::load(cullbox)));  // right, bottom, far, near
    const int below = _mm_movemask_epi8(_mm_cmplt_epi16(words, _mm_setzero_si128()));
    return (beyond & 0x3F) == 0 && (beyond & 0xC0) == 0xC0 && (below & 0x3F) == 0;
}

// The projected size: |round(e.x - c.x)| with e the point moved by `size`
// / 2048 along the view's x axis (the first column of the view matrix);
// 0 for a difference that is NaN or does not fit 32 bits.
int32_t projectedsize(const rendercontext& camera, __m128 world, __m128 centre, int32_t size) {
    const float s = float(size) * 0.00048828125f;
    const __m128 axis = _mm_set_ps(0.0f, camera.viewmatrix[8], camera.viewmatrix[4], camera.viewmatrix[0]);
    const __m128 edge = project(camera, _mm_add_ps(world, _mm_mul_ps(_mm_set1_ps(s), axis)));
    const int32_t difference = _mm_cvtss_si32(_mm_sub_ss(edge, centre));
    if (difference == INT32_MIN) return 0;
    return difference < 0 ? -difference : difference;
}

template <buffers bound>
spritedraw pointblit() {
    const int32_t modulate = int32_t(colourop::modulate), alphablend = int32_t(blendmode::alphablend);
    if constexpr (bound == buffers::colourdepth) return chooseblitspritescaleddepth(modulate, alphablend);
    else if constexpr (bound == buffers::colouronly) return chooseblitspritescaled(modulate, alphablend);
    else return &blitspritescalednull;
}

}  // namespace

template <buffers bound>
void drawpointsprites(renderstate& state, const pointbatch& points) {
    const spritedraw blit = pointblit<bound>();
    for (int32_t i = 0; i < points.count; ++i) {
        const rendercontext& camera = *state.context;
        const int32_t* position = points.positions + 3 * int64_t(i);
        const __m128 world = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_set_epi32(0, position[2], position[1], position[0]), 12));
        const __m128 centre = project(camera, world);
        if (!insidecullbox(centre)) continue;
        const int32_t r = projectedsize(camera, world, centre, points.sizes[i]);
        if (r == 0) continue;
        alignas(16) float c[4];
        _mm_store_ps(c, centre);
        const int32_t cx = simd::truncatetoint(c[0]), cy = simd::truncatetoint(c[1]);
        const int32_t half = r >> 1;
        const uint32_t colour = uint32_t(points.colours[i]);
        if (points.ids[i] == -1) {
            if constexpr (bound != buffers::depthonly) fillcircle(*currentcontext, cx, cy, c[2], half, colour, 1);
            continue;
        }
        texturecache* textures = camera.textures;
        if (textures == nullptr) continue;
        // A texture request runs Java, which may take the state's context or the target away.
        const boundtarget before = currenttarget();
        const textureslot* slot = textures->gettexture(points.ids[i]);
        if (state.context == nullptr || !stillbound(before)) return;
        if (slot == nullptr || slot->texels == nullptr) continue;
        // Laid over the slot: owns nothing, never freed.
        const sprite texture{0, 0, 0, 0, texturesize, texturesize, texturerowpitch, slot->texels};
        blit(texture, blitrecord{cx - half, cy - half, c[2], colour, r + 1, r + 1});
    }
}

template void drawpointsprites<buffers::colourdepth>(renderstate&, const pointbatch&);
template void drawpointsprites<buffers::colouronly>(renderstate&, const pointbatch&);
template void drawpointsprites<buffers::depthonly>(renderstate&, const pointbatch&);

void drawpointsprites(renderstate& state, const pointbatch& points) {
    switch (currentbuffers()) {
    case buffers::colourdepth: return drawpointsprites<buffers::colourdepth>(state, points);
    case buffers::colouronly: return drawpointsprites<buffers::colouronly>(state, points);
    case buffers::depthonly: return drawpointsprites<buffers::depthonly>(state, points);
    case buffers::none: return;
    }
}

}  // namespace rastel
