/*
 * Sets the camera, fog, height blend, point lights and sun of a render context. Either matrix
 * setter recomputes the view-projection product and its frustum planes. The projection setter also
 * takes fardistance from its far plane and republishes fog; setfog republishes fog too, with the
 * last fardistance. The height blend borrows fogcolour, which enableheightblend saves and
 * disableheightblend restores.
 */
#include "rastel/canvas/view.h"

#include <cstring>

#include "rastel/canvas/viewmath.h"
#include "rastel/raster/rendertarget.h"

namespace rastel {

namespace {

// Fog starts fogdistance before the far plane; both published values are
// computed once here rather than per triangle.
void publishfog(const rendercontext& context) {
    // fogscale is the reciprocal of the span from fogstart to depth 1: fogstart 0.75 gives 4.
    fogstart = projecteddepth(context.projectionmatrix, fardistance - context.fogdistance);
    fogscale = 1.0f / (1.0f - fogstart);
    fogcolourvector = colourvector(context.fogcolour);
}

}  // namespace

void rendercontext::setviewmatrix(const float* elements16) {
    std::memcpy(viewmatrix, elements16, sizeof viewmatrix);
    multiplymatrices(viewprojection, viewmatrix, projectionmatrix);
    extractfrustumplanes(frustumplanes, viewprojection);
}

void rendercontext::setprojectionmatrix(const float* elements16) {
    std::memcpy(projectionmatrix, elements16, sizeof projectionmatrix);
    multiplymatrices(viewprojection, viewmatrix, projectionmatrix);
    extractfrustumplanes(frustumplanes, viewprojection);
    float4 projectionplanes[6];
    extractfrustumplanes(projectionplanes, projectionmatrix);
    // Plane 5 is w - z, the far plane in view space; with its normal near unit length, its d is
    // about the eye's distance to it.
    fardistance = projectionplanes[5].w;
    publishfog(*this);
}

void rendercontext::setfog(uint32_t colour, int32_t distance) {
    fogcolour = colour;
    // A negative distance counts as 0, which puts the start of fog at the far plane.
    fogdistance = distance < 0 ? 0.0f : static_cast<float>(distance);
    publishfog(*this);
}

void rendercontext::setheightblendvalues(int32_t offset, uint32_t colour, int32_t range) {
    heightblendoffset = static_cast<float>(offset);
    heightblendscale = -1.0f / static_cast<float>(range);
    // The blend colour replaces fogcolour without saving it; fogcolourvector keeps the value
    // publishfog last set.
    fogcolour = colour;
    heightblendcolourvector = colourvector(colour);
}

void rendercontext::enableheightblend(int32_t offset, uint32_t colour, int32_t range) {
    // A second enable without a disable in between saves the first blend colour.
    savedfogcolour = fogcolour;
    setheightblendvalues(offset, colour, range);
    heightblendenabled = true;
}

void rendercontext::setlights(int32_t count, const int32_t* lights, const float* intensities) {
    // At most four lights are read; a count of 0 or below is stored as it is.
    const int32_t n = count > 4 ? 4 : count;
    lightcount = n;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* light = lights + 5 * i;
        lightpositions[i].x = static_cast<float>(light[0]);
        lightpositions[i].y = static_cast<float>(light[1]);
        lightpositions[i].z = static_cast<float>(light[2]);
        float intensity = intensities[i] > 1.0f ? 1.0f : intensities[i];
        int32_t radiussquared = light[3] * light[3];  // 32-bit product, wraps
        // Radius 10 at intensity 0.5 gives 100 * 0.5 * 256 = 12800.
        lightattenuation[i] = static_cast<float>(radiussquared) * intensity * 256.0f;
        lightcolours[i] = static_cast<uint32_t>(light[4]);
    }
}

void disableheightblend(rendercontext& context) {
    context.fogcolour = context.savedfogcolour;
    context.heightblendenabled = false;
}

void setsun(rendercontext& context, uint32_t colour, float sunlit, float sunback, float x, float y,
            float z) {
    context.suncolour[0] = static_cast<uint8_t>(colour >> 16);
    context.suncolour[1] = static_cast<uint8_t>(colour >> 8);
    context.suncolour[2] = static_cast<uint8_t>(colour);
    float inverse = 1.0f / sqrtscalar((x * x + y * y) + z * z);
    context.sundirection[0] = x * inverse;
    context.sundirection[1] = y * inverse;
    context.sundirection[2] = z * inverse;
    context.sunlit = sunlit;
    context.sunback = sunback;
    // Sideways shift per unit of height, times 256: direction (0.6, 0.8, 0) gives 192 along x and
    // 0 along z.
    context.shadowslopex = simd::truncatetoint((context.sundirection[0] * 256.0f) / context.sundirection[1]);
    context.shadowslopez = simd::truncatetoint((context.sundirection[2] * 256.0f) / context.sundirection[1]);
}

void setshadowsize(rendercontext& context, int32_t size) { context.shadowshift = shadowshiftfor(size); }

}  // namespace rastel
