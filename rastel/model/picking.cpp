/*
 * Answers hit tests and transformed-triangle queries for a model drawn with a given matrix.
 * pickmodel first tests the point against the screen rectangle of the projected bounding box,
 * writing the box corners into the render state's screenvertices. Unless only the box is wanted,
 * it then projects the vertices into that same array and looks for a face whose screen rectangle
 * holds the point. gettransformedtriangles applies the matrix alone and truncates to ints, writing
 * exactly as many as transformedtriangleints reports.
 */
#include "rastel/model/picking.h"

#include <algorithm>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/model/model.h"

namespace rastel {

bool pickmodel(model& m, renderstate& state, int32_t x, int32_t y, const float* matrix, bool boxonly) {
    if (m.facecount == 0) return false;
    const rendercontext& context = requirecurrentcontext();
    if (m.boundsvalid == 0) m.calculatebounds();
    alignas(16) float combined[16];
    // combined joins the given matrix with the context's view-projection, so each point needs one
    // transform to reach the screen.
    multiplymatrices(combined, matrix, context.viewprojection);

    // The box corners nearer than the viewport's least depth do not count.
    float left = 100000.0f, right = -100000.0f, top = 100000.0f, bottom = -100000.0f;
    bool any = false;
    for (int k = 0; k < 8; ++k) {
        const __m128 corner = _mm_setr_ps((k & 1) ? m.maxx : m.minx, (k & 2) ? m.maxy : m.miny,
                                          (k & 4) ? m.maxz : m.minz, 1.0f);
        float4& s = state.screenvertices[k];
        s.store(screenproject(transformpoint(combined, corner)));
        // The negated comparison also drops a corner whose depth is NaN.
        if (!(s.z >= viewport.mindepth)) continue;
        any = true;
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    if (!any) return false;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // The comparisons are strict, so a point exactly on the box's edge, such as px equal to left,
    // misses.
    if (!(left < px && px < right && top < py && py < bottom)) return false;
    if (boxonly) return true;

    // Faces use only vertices below normalcount, which fit the work area.
    const float4* positions = m.positiondata();
    const int projected = std::min(m.vertexcount, renderstatevertices);
    for (int i = 0; i < projected; ++i) {
        __m128 s = screenproject(transformpoint(combined, positions[i].load()));
        // The shuffle copies z into the fourth lane, so each stored vertex keeps x, y and z.
        state.screenvertices[i].store(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 1, 0)));
    }
    const uint16_t *a = m.corners(0), *b = m.corners(1), *c = m.corners(2);
    for (int f = 0; f < m.facecount; ++f) {
        const float4& sa = state.screenvertices[a[f]];
        const float4& sb = state.screenvertices[b[f]];
        const float4& sc = state.screenvertices[c[f]];
        // A face with any corner of negative depth is skipped. The tests below reject a face only
        // when all three corners lie strictly on one side of the point, so a corner exactly at px
        // or py keeps the face.
        if (sa.z < 0.0f || sb.z < 0.0f || sc.z < 0.0f) continue;
        if ((sa.y > py && sb.y > py && sc.y > py) || (sa.y < py && sb.y < py && sc.y < py)) continue;
        if ((sa.x > px && sb.x > px && sc.x > px) || (sa.x < px && sb.x < px && sc.x < px)) continue;
        return true;
    }
    return false;
}

int64_t transformedtriangleints(const model& m) {
    // Worked example: 2 triangles and 1 extra index make 7 indices, which gives 21 ints.
    return 3 * (3 * static_cast<int64_t>(m.trianglecount) + m.extraindexcount);
}

void gettransformedtriangles(const model& m, const float* matrix, int32_t* out) {
    const int64_t indices = 3 * static_cast<int64_t>(m.trianglecount) + m.extraindexcount;
    const int32_t* index = m.triangleindexdata();
    const float4* positions = m.positiondata();
    alignas(16) int32_t whole[4];
    for (int64_t k = 0; k < indices; ++k) {
        _mm_store_si128(reinterpret_cast<__m128i*>(whole),
                        _mm_cvttps_epi32(transformpoint(matrix, positions[index[k]].load())));
        out[3 * k] = whole[0];
        out[3 * k + 1] = whole[1];
        out[3 * k + 2] = whole[2];
    }
}

}  // namespace rastel
