// Making a canvas, or a sprite and a depth target, the current render target.
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/fill.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/raster/rendertarget.h"

namespace rastel {

namespace {

// The clip covers the whole new target, and the 3D path sees the same
// buffers as the 2D operations, rows `stride` pixels apart.
void publishtarget(rendercontext& context, int32_t stride) {
    context.clipleft = 0;
    context.cliptop = 0;
    context.clipright = context.width;
    context.clipbottom = context.height;
    currentcolourbuffer = context.colourbuffer;
    currentdepthbuffer = context.depthbuffer;
    currentstride = stride;
    context.resetviewport();
}

}  // namespace

void rendercontext::bindcanvas(canvas* target) {
    boundsprite = nullptr;
    if (target == nullptr) {
        // Size and clip are kept; only the buffers go.
        currentcolourbuffer = nullptr;
        currentdepthbuffer = nullptr;
        currentstride = 0;
        colourbuffer = nullptr;
        depthbuffer = nullptr;
        resetviewport();
        return;
    }
    colourbuffer = target->colourbuffer;
    depthbuffer = target->depthbuffer;
    width = target->width;
    height = target->height;
    publishtarget(*this, width);
    fillrect(*this, 0, 0, width, height, 0, fillcopy);
    cleardepth(*this, width, height);
}

void rendercontext::bindsprite(sprite* colour, depthtarget* depth) {
    // The depth target is addressed with the sprite's stride and height; a
    // smaller one would be written beyond its end.
    if (colour != nullptr && depth != nullptr && depth->data != nullptr &&
        (depth->width < colour->stride || depth->height < colour->height))
        throw new IllegalArgumentException("depth target smaller than sprite");
    int32_t stride = 0;
    boundsprite = colour;
    if (colour != nullptr) {
        colourbuffer = colour->pixels;
        width = colour->width;
        height = colour->height;
        stride = colour->stride;
    } else {
        colourbuffer = nullptr;
    }
    bounddepthtarget = depth;
    if (depth != nullptr) {
        depthbuffer = depth->data;
        if (colour == nullptr) {
            width = depth->width;
            height = depth->height;
            stride = depth->width;
        }
    } else {
        depthbuffer = nullptr;
    }
    publishtarget(*this, stride);
}

void forgettargetbuffers(const void* colour, const void* depth) {
    auto matches = [&](const void* buffer) {
        return buffer != nullptr && (buffer == colour || buffer == depth);
    };
    for (rendercontext* context = firstcontext; context != nullptr; context = context->nextcontext) {
        if (!matches(context->colourbuffer) && !matches(context->depthbuffer)) continue;
        if (context == currentcontext) {
            context->bindcanvas(nullptr);
        } else {
            // Its own record alone holds the buffers: the process-wide
            // target is the current context's.
            context->colourbuffer = nullptr;
            context->depthbuffer = nullptr;
            context->boundsprite = nullptr;
        }
        context->bounddepthtarget = nullptr;
    }
    if (matches(currentcolourbuffer) || matches(currentdepthbuffer)) {
        currentcolourbuffer = nullptr;
        currentdepthbuffer = nullptr;
        currentstride = 0;
    }
}

}  // namespace rastel
