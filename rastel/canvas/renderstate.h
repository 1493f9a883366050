// The render state: native object of Java class `sa`, the work areas of the
// 3D draws for one object at a time. Java passes it to every draw native of
// `sa` as a long handle; one render state serves any number of draws one
// after another, never two at once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/depthtriangle.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

struct facesetupfamily;  // the model draw's
struct tilesetupfamily;  // the tile draw's

// An object drawn with a render state has at most this many vertices.
constexpr int renderstatevertices = 16768;
// Vertex indices that model light sharing tags: 0 to 9999.
constexpr int sharelightvertices = 10000;

struct alignas(16) renderstate : renderstatelink {
    // Links in directly after the context's list head. A null context (no
    // context current) leaves the render state unlinked.
    explicit renderstate(rendercontext* owner);
    ~renderstate();
    renderstate(const renderstate&) = delete;
    renderstate& operator=(const renderstate&) = delete;

    // Takes the render state out of its context's list; no-op when unlinked.
    void unlink();

    // The context current at creation; null once that context was destroyed.
    // Terrain draws and point sprites read its settings.
    rendercontext* context;
    // Vertex i of the object being drawn, in screen space; zeroed at creation.
    float4 screenvertices[renderstatevertices];
    // Height-blend source value of vertex i; not initialised.
    float blendheights[renderstatevertices];
    uint16_t sharelightpass;  // 1 at creation; wraps from 65535 to 0
    uint16_t sharelighttags1[sharelightvertices];
    uint16_t sharelighttags2[sharelightvertices];
    // The triangle setup tables the model and tile draws hand their
    // triangles to; null (as created) for the renderer's own. Tests and
    // benchmarks point them at const tables of their own that capture.
    const facesetupfamily* modelsetups = nullptr;
    const tilesetupfamily* groundsetups = nullptr;
    // In no pool, so its storage stays empty: the record counts the natives
    // drawing with the state, which Java called back meanwhile may not destroy.
    pooluse pool;
};

// float4 elements keep screenvertices 16-byte aligned, and blendheights
// follows 16768 whole vectors, so vector loads and stores suit both.
static_assert(alignof(renderstate) == 16 && renderstatevertices % 4 == 0);

// Unlinks every render state of a context that is being destroyed and clears
// their context pointers.
void detachrenderstates(rendercontext& context);

// Rejects or draws screenvertices[a], [b], [c] of the render state depth-only.
void cullanddrawdepthtriangle(const renderstate& state, vertextriple triple);

}  // namespace rastel
