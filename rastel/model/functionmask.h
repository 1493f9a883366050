// The bits of a model's function mask: which changes the model still allows.
// A mask only ever narrows; model::copy reads it to decide which arrays a
// copy may share with its source and which it needs privately.
#pragma once
#include <cstdint>

namespace rastel {

constexpr uint32_t FM_CHANGE_X = 0x1;
constexpr uint32_t FM_CHANGE_Y = 0x2;
constexpr uint32_t FM_CHANGE_Z = 0x4;
constexpr uint32_t FM_CHANGE_NORMALS = 0x8;
constexpr uint32_t FM_MIRROR = 0x10;
constexpr uint32_t FM_ANIMATE_VERTICES = 0x20;
constexpr uint32_t FM_ANIMATE_COLOURS = 0x80;
constexpr uint32_t FM_ANIMATE_ALPHA = 0x100;
constexpr uint32_t FM_ANIMATE_NORMALS = 0x200;
constexpr uint32_t FM_ANIMATE_BILLBOARDS = 0x400;
constexpr uint32_t FM_RECALC_COLOURS_1 = 0x1000;
constexpr uint32_t FM_RECALC_COLOURS_2 = 0x2000;
constexpr uint32_t FM_RECOLOUR = 0x4000;
constexpr uint32_t FM_RETEXTURE = 0x8000;
constexpr uint32_t FM_SHARELIGHT = 0x10000;
constexpr uint32_t FM_GETSHADOW = 0x40000;

// The combined tests, as the operations apply them.
// copy: the copy gets its own positions.
constexpr uint32_t FM_PRIVATE_POSITIONS = FM_ANIMATE_VERTICES | FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z | FM_MIRROR;
// copy: its own fhsl.
constexpr uint32_t FM_PRIVATE_FHSL = FM_ANIMATE_COLOURS | FM_RECOLOUR;
// copy: starts without facecolours, computed again before its next draw.
constexpr uint32_t FM_RECOMPUTE_COLOURS = FM_CHANGE_NORMALS | FM_MIRROR | FM_ANIMATE_NORMALS |
                                          FM_RECALC_COLOURS_1 | FM_RECALC_COLOURS_2 | FM_RECOLOUR |
                                          FM_SHARELIGHT;  // 0x17218
// calculatecolours: the colours may have to be computed again, so fhsl stays.
// Retexturing drops the colours too, so it keeps fhsl as well (0x1F298).
constexpr uint32_t FM_KEEP_FHSL = FM_RECOMPUTE_COLOURS | FM_ANIMATE_COLOURS | FM_RETEXTURE;
// copy: its own facealphas.
constexpr uint32_t FM_PRIVATE_ALPHAS = FM_ANIMATE_ALPHA;
// copy: its own normals and facenormals.
constexpr uint32_t FM_PRIVATE_NORMALS = FM_CHANGE_NORMALS | FM_MIRROR | FM_ANIMATE_NORMALS;
// copy: its own textureids.
constexpr uint32_t FM_PRIVATE_TEXTUREIDS = FM_RETEXTURE;
// copy: its own facetypes.
constexpr uint32_t FM_PRIVATE_FACETYPES = FM_SHARELIGHT;
// copy: its own billboardscreens.
constexpr uint32_t FM_PRIVATE_BILLBOARDSCREENS =
    FM_ANIMATE_COLOURS | FM_ANIMATE_ALPHA | FM_ANIMATE_BILLBOARDS | FM_RECOLOUR | FM_RETEXTURE;  // 0xC580

// Raises IllegalArgumentException "Can't re-enable previously disabled
// functions" unless mask is a subset of current.
void requirenarrower(uint32_t current, uint32_t mask);

static_assert(FM_RECOMPUTE_COLOURS == 0x17218);
static_assert(FM_KEEP_FHSL == 0x1F298);
static_assert(FM_PRIVATE_BILLBOARDSCREENS == 0xC580);

}  // namespace rastel
