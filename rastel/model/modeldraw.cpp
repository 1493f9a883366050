#include "rastel/model/modeldraw.h"

#include <xmmintrin.h>

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/model/faceloops.h"
#include "rastel/model/model.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// ((a x + b y) + c z) + d w
float planedistance(const float4& plane, const float4& point) {
    return ((plane.x * point.x + plane.y * point.y) + plane.z * point.z) + plane.w * point.w;
}

float dot3(const float4& u, const float* row) { return (u.x * row[0] + u.y * row[1]) + u.z * row[2]; }

}  // namespace

void drawmodel(model& m, renderstate& state, const float* transform, int32_t* extent) {
    if (m.facecount == 0) return;
    const buffers bound = currentbuffers();
    if (bound == buffers::none) return;
    rendercontext& context = requirecurrentcontext();

    alignas(16) float combined[16];
    multiplymatrices(combined, transform, context.viewprojection);
    if (m.boundsvalid == 0) m.calculatebounds();

    // The capsule of radius xzradius around the vertical axis from miny to
    // maxy; a NaN distance never culls.
    const float r = static_cast<float>(m.xzradius);
    const __m128 end0 = _mm_setr_ps(0.0f, static_cast<float>(m.miny), 0.0f, 1.0f);
    const __m128 end1 = _mm_setr_ps(0.0f, static_cast<float>(m.maxy), 0.0f, 1.0f);
    const float4 world0(transformpoint(transform, end0)), world1(transformpoint(transform, end1));
    for (const float4& plane : context.frustumplanes)
        if (planedistance(plane, world0) < -r && planedistance(plane, world1) < -r) return;

    const float4 screen0(screenproject(transformpoint(combined, end0)));
    const float4 screen1(screenproject(transformpoint(combined, end1)));
    const float fardepth = screen1.z > screen0.z ? screen1.z : screen0.z;

    if (extent != nullptr) {
        extent[0] = simd::truncatetoint(screen0.x);
        extent[1] = simd::truncatetoint(screen0.y);
        extent[2] = simd::truncatetoint(screen1.x);
        extent[3] = simd::truncatetoint(screen1.y);
        // The nearer-looking end offset by r along the screen's x axis in the world.
        const bool first = world0.z > world1.z;
        const float4& end = first ? world0 : world1;
        const float4& endscreen = first ? screen0 : screen1;
        const float* v = context.viewmatrix;
        const __m128 side = _mm_add_ps(end.load(), _mm_mul_ps(_mm_set1_ps(r), _mm_setr_ps(v[0], v[4], v[8], 0.0f)));
        const float4 sidescreen(screenproject(transformpoint(context.viewprojection, side)));
        extent[4] = wrappedabs(simd::roundtoint(sidescreen.x - endscreen.x));
        extent[5] = 1;
    }

    const boundtarget beforecolours = currenttarget();
    if (m.facecolours.isnull()) m.calculatecolours();
    // Texture descriptions and room in the pool may have been asked of Java.
    if (!stillbound(beforecolours)) return;

    // Lights into model space by the transpose of the upper 3 x 3: exact for
    // a rotation with translation, not scaled back for a scaling transform.
    for (int32_t i = 0; i < context.lightcount; ++i) {
        const float4 d(_mm_sub_ps(context.lightpositions[i].load(), _mm_load_ps(transform + 12)));
        m.locallightpositions[i] = float4(dot3(d, transform), dot3(d, transform + 4), dot3(d, transform + 8),
                                          dot3(d, transform + 12));
    }
    ++drawnmodels;

    const faceloopmode mode{(m.flags & modelpointlit) != 0 && context.lightcount > 0,
                            context.fogdistance > 0.0f && fardepth > fogstart, context.heightblendenabled, bound};
    const facesetupfamily& setups = state.modelsetups != nullptr ? *state.modelsetups : memberfacesetups;
    try {
        choosefaceloop(mode)(m, state, transform, setups.of(mode));
    } catch (const targetchanged&) {
        // A texture request changed the target: nothing after it is drawn.
    }
}

}  // namespace rastel
