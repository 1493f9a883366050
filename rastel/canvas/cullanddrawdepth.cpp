/*
 * Draws one triangle into the depth buffer only: it looks up the three screen vertices by index,
 * culls the triangle, then rasterises a copied record.
 */
#include "rastel/canvas/renderstate.h"
#include "rastel/raster/depthtriangle.h"

namespace rastel {

void cullanddrawdepthtriangle(const renderstate& state, vertextriple triple) {
    const float4& a = state.screenvertices[triple.a];
    const float4& b = state.screenvertices[triple.b];
    const float4& c = state.screenvertices[triple.c];
    // A culled triangle returns before any record is built or drawn.
    if (!survivescull(&a.x, &b.x, &c.x)) return;
    trianglerecord t;
    t.vertices[0] = {{a.x, a.y, a.z, a.w}};
    t.vertices[1] = {{b.x, b.y, b.z, b.w}};
    t.vertices[2] = {{c.x, c.y, c.z, c.w}};
    drawdepthtriangle(t);
}

}  // namespace rastel
