#include "rastel/model/billboards.h"

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/canvas/texturecache/textureslot.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/blitsprite.h"
#include "rastel/model/modeltextures.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

billboardblits makebillboardblits(bool depthtested) {
    billboardblits blits{};
    for (int32_t op = 0; op < 5; ++op)
        for (int32_t blend = 0; blend < 3; ++blend)
            blits.bound[op][blend] =
                depthtested ? chooseblitspritescaleddepth(op, blend) : chooseblitspritescaled(op, blend);
    blits.unbound = depthtested ? &blitspritescalednull : &blitspritenull;
    return blits;
}

// x - v / 2 with the halving toward zero, wrapping: screen values may be
// 0x80000000.
int32_t lessahalf(int32_t x, int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(x) - uint32_t(v / 2)); }

}  // namespace

// The blit choosers are not constexpr: made when the library loads.
const billboardblits memberbillboardblits[2] = {makebillboardblits(true), makebillboardblits(false)};

bool placebillboard(const model& m, const billboard& definition, billboardscreen& screen, const float* transform,
                    const float* modelview, const rendercontext& context) {
    const float4* p = m.positiondata();
    const int f = definition.face;
    // Third corner + second + first; the anchor's corners are one vertex, so
    // this is that vertex up to rounding.
    const __m128 sum = _mm_add_ps(_mm_add_ps(p[m.corners(2)[f]].load(), p[m.corners(1)[f]].load()),
                                  p[m.corners(0)[f]].load());
    const __m128 centre = _mm_mul_ps(sum, _mm_set1_ps(0.33333334f));
    const __m128 offset = _mm_setr_ps(screen.offsetx, screen.offsety, 0.0f, 0.0f);
    // A camera-space point, shifted by the offsets, to the screen.
    auto toscreen = [&](__m128 camera) {
        return float4(screenproject(transformpoint(context.projectionmatrix, _mm_add_ps(perspectivedivide(camera), offset))));
    };
    const float4 q = toscreen(transformpoint(modelview, centre));

    // Rounded and saturated to 16 bits; the lower bounds are 0, not the
    // viewport's edges (the blit clips).
    const __m128i rounded = _mm_cvtps_epi32(_mm_setr_ps(q.x, q.y, q.z * 32767.0f, 0.0f));
    const __m128i words = _mm_packs_epi32(rounded, rounded);
    const int16_t x = static_cast<int16_t>(_mm_extract_epi16(words, 0));
    const int16_t y = static_cast<int16_t>(_mm_extract_epi16(words, 1));
    const int16_t z = static_cast<int16_t>(_mm_extract_epi16(words, 2));
    if (x < 0 || x > cullbox.word[0] || y < 0 || y > cullbox.word[1] || z < 0 || z > cullbox.word[2] ||
        z <= cullbox.word[3])
        return false;

    // The edges: the world centre moved along the camera's x and y axes (the
    // view matrix's first and second columns) by the half sizes.
    const __m128 world = transformpoint(transform, centre);
    const float* v = context.viewmatrix;
    const __m128 right = _mm_mul_ps(_mm_setr_ps(v[0], v[4], v[8], 0.0f), _mm_set1_ps(float(definition.width)));
    const __m128 up = _mm_mul_ps(_mm_setr_ps(v[1], v[5], v[9], 0.0f), _mm_set1_ps(float(definition.height)));
    const float4 side = toscreen(transformpoint(v, _mm_add_ps(world, right)));
    const float4 top = toscreen(transformpoint(v, _mm_add_ps(world, up)));
    screen.screenwidth = wrappedabs(simd::roundtoint(side.x - q.x));
    screen.screenheight = wrappedabs(simd::roundtoint(top.y - q.y));
    screen.screenx = simd::roundtoint(q.x);
    screen.screeny = simd::roundtoint(q.y);
    screen.depth = q.z;
    return true;
}

void drawbillboard(model& m, billboard definition, billboardscreen screen, const billboardblits& blits) {
    // No cache, id -1, or a texture Java does not supply: nothing at all.
    // A request that changed the render target raises targetchanged.
    const boundtarget before = currenttarget();
    const textureslot* slot = modeltexture(definition.textureid);
    requirestillbound(before);
    if (slot == nullptr) return;
    // A slot may come without texels: the blit would read through null.
    if (slot->texels != nullptr) {
        const sprite image{0, 0, 0, 0, texturesize, texturesize, texturerowpitch, slot->texels};
        const int32_t width = simd::truncatetoint(float(screen.screenwidth) * screen.scalex * 2.0f);
        const int32_t height = simd::truncatetoint(float(screen.screenheight) * screen.scaley * 2.0f);
        const blitrecord record{lessahalf(screen.screenx, width), lessahalf(screen.screeny, height), screen.depth,
                                screen.colour, width, height};
        spritedraw blit = nullptr;
        if (definition.colourop <= 4 && definition.blend <= 2)
            blit = currentcontext->colourbuffer != nullptr ? blits.bound[definition.colourop][definition.blend]
                                                           : blits.unbound;
        if (blit != nullptr) blit(image, record);
    }
    // Whatever was drawn: the model's next draws take two passes.
    if (slot->info.kind == texturetexelalpha) m.hastranslucency = 1;
}

void drawbillboards(model& m, const float* transform, const billboardblits& blits) {
    if (m.billboardcount() == 0) return;
    const rendercontext& context = *currentcontext;
    alignas(16) float modelview[16];
    multiplymatrices(modelview, transform, context.viewmatrix);
    for (int32_t i = 0; i < m.billboardcount(); ++i) {
        const billboard definition = m.billboarddata()[i];
        billboardscreen& screen = m.billboardscreendata()[i];
        if (placebillboard(m, definition, screen, transform, modelview, context))
            drawbillboard(m, definition, screen, blits);
    }
}

}  // namespace rastel
