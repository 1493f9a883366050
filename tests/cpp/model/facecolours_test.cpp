// Unlit face colours: lightness scaling and clamping through the HSL table,
// grey blending and brightening by the texture, and which faces are coloured
// and when fhsl goes, against per-channel values worked out from the rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "modelfixture.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

// Per channel, as written in the rules: blend toward grey, then brighten.
uint32_t perchannel(uint32_t colour, uint32_t grey, uint32_t blend, uint32_t brightness) {
    // Only the low three bytes are rebuilt and ORed into a zeroed result, so the top byte of the
    // table entry never reaches the expected value.
    uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        uint32_t c = (colour >> shift) & 0xFF, g = (grey >> shift) & 0xFF;
        // The weights (256 - blend) and blend add up to 256, so the mix stays within a byte; for
        // example a channel of 0x80 with grey 0xFF at blend 255 gives (128 + 65025) >> 8 = 254.
        if (blend != 0) c = (c * (256 - blend) + g * blend) >> 8;
        // Capping the product at 0xFFFF keeps the shifted channel at 255 or below; for example 200
        // at brightness 255 gives 200 x 511 = 102200, capped to 65535, then 255.
        if (brightness != 0) c = std::min<uint32_t>(c * (256 + brightness), 0xFFFF) >> 8;
        result |= c << shift;
    }
    return result;
}

// Each test describes or loads textures through the context and builds its meshes in the arena of
// 1 << 16.
class facecolours : public ::testing::Test {
protected:
    texturecontext textures;
    memorymanager arena{1 << 16};
};

// Each row builds a mesh with its own lightnessscale and compares facecolour with the table entry
// at the row's final lightness, passed through perchannel; for example scale 64 on lightness 100
// gives 100 x 64 / 128 = 50, and results are held between 2 and 126.
TEST_F(facecolours, table) {
    textures.describe(1, {.greyblend = 255});
    textures.describe(2, {.brightness = 255});
    textures.describe(3, {.greyblend = 100, .brightness = 40});
    textures.load(4, 0xFF000000u, {.greyblend = 255});  // described through its slot
    // 0x1D80 has its low seven bits clear, so hue | lightness and hue + lightnessused both put the
    // lightness in those bits.
    const uint16_t hue = 0x1C00 | 0x0180;              // some hue and saturation
    struct row {
        const char* what;
        int32_t scale;
        uint16_t lightness;
        int16_t texture;
        uint32_t lightnessused;  // the index into hsltable, after scaling and clamping
        uint32_t grey, blend, brightness;
    } rows[] = {
        {"lightness 0 rises to 2", 128, 0, -1, 2, 0, 0, 0},
        {"lightness 1 rises to 2", 128, 1, -1, 2, 0, 0, 0},
        {"lightness 64 kept", 128, 64, -1, 64, 0, 0, 0},
        {"lightness 127 falls to 126", 128, 127, -1, 126, 0, 0, 0},
        {"scale 0", 0, 100, -1, 2, 0, 0, 0},
        {"scale 64 halves", 64, 100, -1, 50, 0, 0, 0},
        {"scale -1 taken unsigned", -1, 3, -1, 126, 0, 0, 0},
        {"grey 255 at scale 128 is white", 128, 64, 1, 64, 0xFFFFFF, 255, 0},
        {"grey 255 at scale 64 is 0x80", 64, 64, 1, 32, 0x808080, 255, 0},
        {"grey at scale -1 is white", -1, 0, 1, 2, 0xFFFFFF, 255, 0},
        {"brightness 255 saturates", 128, 100, 2, 100, 0, 0, 255},
        {"blend then brighten", 100, 90, 3, 70, 100 * 0x020202, 100, 40},
        {"info of a loaded texture", 128, 64, 4, 64, 0xFFFFFF, 255, 0},
        {"no description: unchanged", 128, 64, 77, 64, 0, 0, 0},
    };
    for (const row& r : rows) {
        meshspec spec;
        spec.lightnessscale = r.scale;
        ownedmodel m = buildmesh(arena, spec);
        // Rows with texture -1 or an undescribed id use grey, blend and brightness 0, so only the
        // top byte of this entry is expected to be dropped.
        uint32_t base = hsltable[hue + r.lightnessused];
        EXPECT_EQ(perchannel(base, r.grey, r.blend, r.brightness), m->facecolour(r.texture, hue | r.lightness))
            << r.what;
    }
}

// Slot 5 stays described throughout, so the two results differ only by whether the context points
// at a texture cache.
TEST_F(facecolours, nocachemeansnogreyorbrightening) {
    textures.describe(5, {.greyblend = 255, .brightness = 255});
    // The cache pointer is kept so it can be restored, which shows the description was still there
    // when it was ignored.
    texturecache* cache = textures.context->textures;
    textures.context->textures = nullptr;  // as in a context made without a cache
    meshspec spec;
    ownedmodel m = buildmesh(arena, spec);
    EXPECT_EQ(hsltable[0x4040], m->facecolour(5, 0x4040));
    textures.context->textures = cache;
    EXPECT_NE(hsltable[0x4040], m->facecolour(5, 0x4040));
}

// All three faces share the same three vertices: a smooth face with texture 9, a flat untextured
// face and a hidden face, with types enabled and the caller's function mask.
meshspec threefaces(uint32_t mask) {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    spec.faces = {{0, 1, 2, 0x1040, 9, facesmooth}, {0, 2, 1, 0x2050, -1, faceflat},
                  {0, 1, 2, 0x3060, -1, facehidden}};
    spec.facetypes = true;
    spec.functionmask = mask;
    return spec;
}

TEST_F(facecolours, smoothandflatfacescolouredhiddenfaceskept) {
    textures.describe(9, {.greyblend = 128});
    ownedmodel m = buildmesh(arena, threefaces(FM_RECOLOUR));
    m->calculatecolours();
    ASSERT_FALSE(m->normals.isnull());  // computed first
    // Colours are stored three per face, so face k occupies entries 3k to 3k + 2.
    const uint32_t* c = m->facecolourdata();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m->facecolour(9, 0x1040), c[k]);
        EXPECT_EQ(hsltable[0x2050], c[3 + k]);
        EXPECT_EQ(0u, c[6 + k]) << "a fresh block is zeroed";
    }
    // A refill keeps the hidden face's entries whatever they hold.
    m->facecolourdata()[7] = 0x123456;
    m->calculatecolours();
    EXPECT_EQ(0x123456u, m->facecolourdata()[7]);
    EXPECT_TRUE(m->isvalid());
}

// The last drop mask sets every bit outside FM_KEEP_FHSL, so bits outside that group never keep
// fhsl, whether alone or combined.
TEST_F(facecolours, fhslsurvivesonlyunderbitsthatneedcoloursagain) {
    const uint32_t keeps[] = {FM_CHANGE_NORMALS, FM_MIRROR, FM_ANIMATE_COLOURS, FM_ANIMATE_NORMALS,
                              FM_RECALC_COLOURS_1, FM_RECALC_COLOURS_2, FM_RECOLOUR, FM_RETEXTURE,
                              FM_SHARELIGHT};
    const uint32_t drops[] = {0, FM_CHANGE_X, FM_CHANGE_Y, FM_CHANGE_Z, FM_ANIMATE_VERTICES, 0x40,
                              FM_ANIMATE_ALPHA, FM_ANIMATE_BILLBOARDS, 0x800, 0x20000, FM_GETSHADOW,
                              0xFFFFFFFFu & ~FM_KEEP_FHSL};
    for (uint32_t mask : keeps) {
        ownedmodel m = buildmesh(arena, threefaces(mask));
        m->calculatecolours();
        EXPECT_FALSE(m->fhsl.isnull()) << std::hex << mask;
    }
    for (uint32_t mask : drops) {
        ownedmodel m = buildmesh(arena, threefaces(mask));
        m->calculatecolours();
        EXPECT_TRUE(m->fhsl.isnull()) << std::hex << mask;
        EXPECT_TRUE(m->isvalid());
    }
}

TEST_F(facecolours, withoutfhsltheprocessends) {
    ownedmodel m = buildmesh(arena, threefaces(0));
    m->fhsl.release();
    // The pattern is a regular expression, so the parentheses of the asserted text are escaped.
    EXPECT_DEATH(m->calculatecolours(), "!fhsl.isnull\\(\\)");
}

}  // namespace
