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
#include "rastel/canvas/renderstate.h"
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
    trianglesetup original;  // the renderer's setup in that place
    drawstyle style;
};

// 24 face tables of 13 entries and 10 tile tables of 10 at most.
constexpr size_t maxslots = 416;

// The families the render states' draws are handed while recording: every
// entry a recorder of its own slot. Made once, read only after.
struct recordingtables {
    std::vector<slot> slots;
    rastel::facesetupfamily faces{};
    rastel::tilesetupfamily tiles{};
};

const recordingtables& thetables();

recording& taken() {
    static recording r;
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
    recording& r = taken();
    const slot& s = thetables().slots[i];
    r.triangles.push_back({t, static_cast<uint16_t>(i)});
    if (s.style.textured) {
        keeptexture(r, t.texels);
        if (s.style.textures == 3) {
            keeptexture(r, t.texels2);
            keeptexture(r, t.texels3);
        }
    }
    s.original(t);
}

template <size_t... i>
constexpr std::array<trianglesetup, sizeof...(i)> recorders(std::index_sequence<i...>) {
    return {&recordthrough<i>...};
}
constexpr auto recordingsetups = recorders(std::make_index_sequence<maxslots>{});

// The recorder of a new slot in place of original; null stays null.
trianglesetup add(std::vector<slot>& slots, trianglesetup original, const drawstyle& style) {
    if (original == nullptr) return nullptr;
    if (slots.size() == maxslots) throw std::length_error("more setup table entries than recorders");
    slots.push_back({original, style});
    return recordingsetups[slots.size() - 1];
}

void addfacetables(recordingtables& r) {
    using rastel::buffers;
    for (unsigned word = 0; word < rastel::faceloopmode::word::count; ++word) {
        const rastel::faceloopmode mode = rastel::faceloopmode::word::decode(word);
        const rastel::facesetups& from = rastel::memberfacesetups.members[word];
        rastel::facesetups& to = r.faces.members[word];
        if (mode.b == buffers::depthonly) {
            to.depth = add(r.slots, from.depth, {false, false, 1, 0, false, false, false, false, true, true, false});
            continue;
        }
        const bool fog = mode.fog, depth = mode.b == buffers::colourdepth;
        for (int alpha = 0; alpha < 2; ++alpha)
            to.gouraud[alpha] = add(r.slots, from.gouraud[alpha],
                                    {false, false, 1, uint8_t(alpha == 0 ? 0 : 3), false, false, false, fog, depth,
                                     depth && alpha == 0, true});
        for (int kind = 0; kind < 5; ++kind)
            for (int address = 0; address < 2; ++address) {
                // Only the texel-alpha faces under height blend leave depth alone.
                const bool write = depth && !(kind == int(rastel::texel::texelalpha) && mode.heightblend);
                to.textured[kind][address] =
                    add(r.slots, from.textured[kind][address],
                        {false, true, 1, uint8_t(kind), address == 1, false, false, fog, depth, write, true});
            }
    }
}

void addtiletables(recordingtables& r) {
    for (unsigned word = 0; word < rastel::tilemode::word::count; ++word) {
        const rastel::tilemode mode = rastel::tilemode::word::decode(word);
        const rastel::tilesetups& from = rastel::membertilesetups.members[word];
        rastel::tilesetups& to = r.tiles.members[word];
        const uint8_t textures = mode.kind <= rastel::kindtriple ? 3 : 1;
        const bool scaled = mode.kind == rastel::kindtriplescaled || mode.kind == rastel::kindsinglescaled;
        for (int fog = 0; fog < 2; ++fog) {
            to.gouraud[fog] =
                add(r.slots, from.gouraud[fog], {true, false, 1, 0, false, false, false, fog == 1, true, true, true});
            for (int shadow = 0; shadow < 2; ++shadow)
                for (int translucent = 0; translucent < 2; ++translucent) {
                    // Translucent unscaled single textures test depth without writing it.
                    const bool write = !(translucent == 1 && mode.kind == rastel::kindsingle);
                    to.textured[fog][shadow][translucent] =
                        add(r.slots, from.textured[fog][shadow][translucent],
                            {true, true, textures, uint8_t(translucent == 1 ? 3 : 0), false, scaled, shadow == 1,
                             fog == 1, true, write, true});
                }
        }
    }
}

const recordingtables& thetables() {
    static const recordingtables tables = [] {
        recordingtables r;
        addfacetables(r);
        addtiletables(r);
        return r;
    }();
    return tables;
}

// Hands the recording families, or null for the renderer's own, to every
// render state of the current context (the scene's).
void handtostates(const rastel::facesetupfamily* faces, const rastel::tilesetupfamily* tiles) {
    if (rastel::currentcontext == nullptr) return;
    rastel::renderstatelink& head = rastel::currentcontext->renderstates;
    for (rastel::renderstatelink* l = head.next; l != &head; l = l->next) {
        auto* state = static_cast<rastel::renderstate*>(l);
        state->modelsetups = faces;
        state->groundsetups = tiles;
    }
}

}  // namespace

void startrecording() {
    const recordingtables& tables = thetables();
    taken() = {};
    handtostates(&tables.faces, &tables.tiles);
}

recording stoprecording() {
    handtostates(nullptr, nullptr);
    recording& r = taken();
    const rastel::viewportrecord& v = rastel::viewport;
    r.viewport[0] = v.x;
    r.viewport[1] = v.y;
    r.viewport[2] = v.width;
    r.viewport[3] = v.height;
    r.fogstart = rastel::fogstart;
    r.fogscale = rastel::fogscale;
    const rastel::float4& fog = rastel::fogcolourvector;  // lanes b, g, r, a, bytes times 256
    const float rgb[3] = {fog.z, fog.y, fog.x};
    for (int c = 0; c < 3; ++c) r.fogcolour[c] = uint8_t(rgb[c] / 256.0f);
    return std::exchange(r, {});
}

drawstyle styleof(uint16_t setup) { return thetables().slots.at(setup).style; }

void replay(const std::vector<recordedtriangle>& triangles) {
    const recordingtables& r = thetables();
    // The scene's own depth clear, over the whole target.
    if (rastel::currentcontext != nullptr)
        rastel::cleardepth(*rastel::currentcontext, rastel::currentcontext->width, rastel::currentcontext->height);
    for (const recordedtriangle& t : triangles) r.slots[t.setup].original(t.record);
}

}  // namespace demorecorder
