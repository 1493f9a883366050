// The recorder of demo_recorder.h. Each setup table entry gets a recorder of
// its own (a function per slot, so that a recorder knows whose place it took
// without any state in the record).
#include "bench/demo_recorder.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "rastel/canvas/fill.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/textureslot.h"
#include "rastel/ground/groundmodes.h"
#include "rastel/ground/tiletriangle.h"
#include "rastel/model/faceloops.h"
#include "rastel/raster/rendertarget.h"

namespace demorecorder {

namespace {

using rastel::trianglerecord;
using rastel::trianglesetup;

struct slot {
    trianglesetup* entry;  // its place in a member table
    trianglesetup original;
    drawstyle style;
};

// 18 face tables of 13 entries and 10 tile tables of 10 at most.
constexpr size_t maxslots = 384;

struct recorder {
    std::vector<slot> slots;
    recording taken;
};

recorder& therecorder() {
    static recorder r;
    return r;
}

void keeptexture(recording& r, const uint32_t* texels) {
    if (texels == nullptr) return;
    auto [at, added] = r.textures.try_emplace(texels);
    if (!added) return;
    at->second.resize(rastel::texturesize * rastel::texturesize);
    for (int v = 0; v < rastel::texturesize; ++v)
        std::memcpy(&at->second[v * rastel::texturesize], texels + v * rastel::texturerowpitch,
                    rastel::texturesize * sizeof(uint32_t));
}

template <size_t i>
void recordthrough(const trianglerecord& t) {
    recorder& r = therecorder();
    const slot& s = r.slots[i];
    r.taken.triangles.push_back({t, static_cast<uint16_t>(i)});
    if (s.style.textured) {
        keeptexture(r.taken, t.texels);
        if (s.style.textures == 3) {
            keeptexture(r.taken, t.texels2);
            keeptexture(r.taken, t.texels3);
        }
    }
    s.original(t);
}

template <size_t... i>
constexpr std::array<trianglesetup, sizeof...(i)> recorders(std::index_sequence<i...>) {
    return {&recordthrough<i>...};
}
constexpr auto recordingsetups = recorders(std::make_index_sequence<maxslots>{});

void add(recorder& r, trianglesetup& entry, const drawstyle& style) {
    if (entry == nullptr) return;
    for (const slot& s : r.slots)
        if (s.entry == &entry) return;
    if (r.slots.size() == maxslots) throw std::length_error("more setup table entries than recorders");
    r.slots.push_back({&entry, entry, style});
}

void addfacetables(recorder& r) {
    using rastel::buffers;
    for (int mode = 0; mode < 16; ++mode) {
        const bool fog = (mode & 2) != 0, heightblend = (mode & 4) != 0, depth = (mode & 8) == 0;
        rastel::facesetups& f = rastel::facesetupsfor((mode & 1) != 0, fog, heightblend,
                                                      depth ? buffers::colourdepth : buffers::colouronly);
        for (int alpha = 0; alpha < 2; ++alpha)
            add(r, f.gouraud[alpha], {false, false, 1, uint8_t(alpha == 0 ? 0 : 3), false, false, false, fog,
                                      depth, depth && alpha == 0, true});
        for (int kind = 0; kind < 5; ++kind)
            for (int address = 0; address < 2; ++address) {
                // Only the texel-alpha faces under height blend leave depth alone.
                const bool write = depth && !(kind == int(rastel::texel::texelalpha) && heightblend);
                add(r, f.textured[kind][address],
                    {false, true, 1, uint8_t(kind), address == 1, false, false, fog, depth, write, true});
            }
    }
    for (bool heightblend : {false, true})
        add(r, rastel::facesetupsfor(false, false, heightblend, buffers::depthonly).depth,
            {false, false, 1, 0, false, false, false, false, true, true, false});
}

void addtiletables(recorder& r) {
    for (int kind = rastel::kindtriplescaled; kind <= rastel::kinduntextured; ++kind)
        for (bool heightblend : {false, true}) {
            rastel::tilesetups& t = rastel::tilesetupsfor(rastel::tilekind(kind), heightblend);
            const uint8_t textures = kind <= rastel::kindtriple ? 3 : 1;
            const bool scaled = kind == rastel::kindtriplescaled || kind == rastel::kindsinglescaled;
            for (int fog = 0; fog < 2; ++fog) {
                add(r, t.gouraud[fog], {true, false, 1, 0, false, false, false, fog == 1, true, true, true});
                for (int shadow = 0; shadow < 2; ++shadow)
                    for (int translucent = 0; translucent < 2; ++translucent) {
                        // Translucent unscaled single textures test depth without writing it.
                        const bool write = !(translucent == 1 && kind == rastel::kindsingle);
                        add(r, t.textured[fog][shadow][translucent],
                            {true, true, textures, uint8_t(translucent == 1 ? 3 : 0), false, scaled, shadow == 1,
                             fog == 1, true, write, true});
                    }
            }
        }
}

}  // namespace

void startrecording() {
    recorder& r = therecorder();
    if (r.slots.empty()) {
        addfacetables(r);
        addtiletables(r);
    }
    r.taken = {};
    for (size_t i = 0; i < r.slots.size(); ++i) *r.slots[i].entry = recordingsetups[i];
}

recording stoprecording() {
    recorder& r = therecorder();
    for (const slot& s : r.slots) *s.entry = s.original;
    const rastel::viewportrecord& v = rastel::viewport;
    r.taken.viewport[0] = v.x;
    r.taken.viewport[1] = v.y;
    r.taken.viewport[2] = v.width;
    r.taken.viewport[3] = v.height;
    r.taken.fogstart = rastel::fogstart;
    r.taken.fogscale = rastel::fogscale;
    const rastel::float4& fog = rastel::fogcolourvector;  // lanes b, g, r, a, bytes times 256
    const float rgb[3] = {fog.z, fog.y, fog.x};
    for (int c = 0; c < 3; ++c) r.taken.fogcolour[c] = uint8_t(rgb[c] / 256.0f);
    return std::exchange(r.taken, {});
}

drawstyle styleof(uint16_t setup) { return therecorder().slots.at(setup).style; }

void replay(const std::vector<recordedtriangle>& triangles) {
    const recorder& r = therecorder();
    // The scene's own depth clear, over the whole target.
    if (rastel::currentcontext != nullptr)
        rastel::cleardepth(*rastel::currentcontext, rastel::currentcontext->width, rastel::currentcontext->height);
    for (const recordedtriangle& t : triangles) r.slots[t.setup].original(t.record);
}

}  // namespace demorecorder
