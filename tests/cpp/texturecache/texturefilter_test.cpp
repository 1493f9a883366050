// The load filter against a slow reference written from its description, and
// against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "rastel/canvas/texturecache/texturefilter.h"

using namespace rastel;

namespace {

constexpr int side = 128;
constexpr int pitch = 256;  // as in the cache's store
using image = std::vector<uint32_t>;

// The standard normal density at 0, 1 and 2 in single precision.
float weight(int d) {
    d = d < 0 ? -d : d;
    return d == 0 ? 0.3989423f : d == 1 ? 0.24197072f : 0.053990968f;
}

// One pass, one texel and one channel at a time, exactly as described:
// taps at -2..+2 in order, float sums, 1 / (sum of used weights), truncation.
image referencepass(const image& in, bool vertical, bool wrap, bool colourkey) {
    image out(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (colourkey && in[y * side + x] == 0) {
                out[y * side + x] = 0;
                continue;
            }
            float sum[4] = {0, 0, 0, 0};
            float weights = 0;
            for (int d = -2; d <= 2; ++d) {
                int at = (vertical ? y : x) + d;
                at = wrap ? at & 127 : std::clamp(at, 0, 127);
                uint32_t t = vertical ? in[at * side + x] : in[y * side + at];
                if (colourkey && t == 0) continue;
                for (int c = 0; c < 4; ++c) sum[c] += float((t >> (8 * c)) & 0xFF) * weight(d);
                weights += weight(d);
            }
            float r = 1.0f / weights;
            uint32_t texel = 0;
            for (int c = 0; c < 4; ++c) texel |= uint32_t(int(r * sum[c])) << (8 * c);
            out[y * side + x] = texel;
        }
    }
    return out;
}

image reference(const image& source, bool wrapu, bool wrapv, bool colourkey) {
    return referencepass(referencepass(source, false, wrapu, colourkey), true, wrapv, colourkey);
}

// Filters into a 256-wide store row layout and returns the 128 x 128 result;
// the other half of each row must stay untouched.
image filtered(const image& source, bool wrapu, bool wrapv, bool colourkey) {
    std::vector<uint32_t> store(side * pitch, 0xDEADBEEF);
    filtertexture(source.data(), store.data() + side, pitch, wrapu, wrapv, colourkey);
    image out(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            out[y * side + x] = store[y * pitch + side + x];
            EXPECT_EQ(0xDEADBEEFu, store[y * pitch + x]) << "left half written at " << x << "," << y;
        }
    }
    return out;
}

// Random texels; with `holes`, about a third of them 0 (transparent under colour key).
image randomtexture(uint32_t seed, bool holes) {
    std::mt19937 random(seed);
    image texture(side * side);
    for (uint32_t& t : texture) t = holes && random() % 3 == 0 ? 0 : random();
    return texture;
}

TEST(texturefilter, MatchesTheSlowReferenceInEveryMode) {
    for (int mode = 0; mode < 8; ++mode) {
        bool wrapu = mode & 1, wrapv = mode & 2, colourkey = mode & 4;
        for (bool holes : {false, true}) {
            image source = randomtexture(1234 + mode, holes);
            image expected = reference(source, wrapu, wrapv, colourkey);
            image actual = filtered(source, wrapu, wrapv, colourkey);
            int mismatches = 0;
            for (int i = 0; i < side * side && mismatches < 5; ++i) {
                if (expected[i] == actual[i]) continue;
                ++mismatches;
                ADD_FAILURE() << "mode " << mode << " holes " << holes << " texel (" << i % side << ", "
                              << i / side << "): " << std::hex << actual[i] << " != " << expected[i];
            }
        }
    }
}

TEST(texturefilter, UniformColoursStayUniformExceptWhereTruncationLowersThem) {
    // 15 x the five weights, times 1 / their sum, is 14.9999992: truncated to 14.
    struct Case { uint32_t colour, expected; };
    const Case cases[] = {
        {0x0F0F0F0F, 0x0E0E0E0E},
        {0xFF8E0F00, 0xFF8D0E00},  // 142 becomes 141 as well
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0x807F0110, 0x807F0110},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 8; ++mode) {
            image result = filtered(image(side * side, c.colour), mode & 1, mode & 2, mode & 4);
            EXPECT_TRUE(std::all_of(result.begin(), result.end(), [&](uint32_t t) { return t == c.expected; }))
                << std::hex << c.colour << " mode " << mode << ": " << result[0];
        }
    }
}

TEST(texturefilter, ColourKeyKeepsHolesAndLonelyTexels) {
    image source(side * side, 0);
    const int lonely[][2] = {{0, 0}, {64, 31}, {127, 127}, {5, 120}};
    for (auto& at : lonely) source[at[1] * side + at[0]] = 0x80FF0102u + at[0];
    for (bool wrap : {false, true}) {
        image result = filtered(source, wrap, wrap, true);
        for (int i = 0; i < side * side; ++i) EXPECT_EQ(source[i], result[i]) << "texel " << i;
    }
}

TEST(texturefilter, EdgeTapsRepeatTheEdgeOrReadTheOppositeOne) {
    // Only column 127 is white. Worked by hand with the weights w0, w1, w2
    // and their sum W: 255 w1 / W = 62.3 and 255 (w1 + w2) / W = 76.2, etc.
    image source(side * side, 0);
    for (int y = 0; y < side; ++y) source[y * side + 127] = 0xFFFFFFFF;
    struct Case { bool wrapu; int x; uint32_t channel; };
    const Case cases[] = {
        {false, 0, 0},   {true, 0, 62},   // x - 1 wraps to column 127
        {false, 1, 0},   {true, 1, 13},   // x - 2 wraps to column 127
        {false, 126, 76}, {true, 126, 62},  // x + 2 is 127 again, or 0
        {false, 127, 178}, {true, 127, 102},
        {false, 125, 13}, {true, 125, 13},  // x + 2 only
    };
    for (bool wrapv : {false, true}) {
        for (const Case& c : cases) {
            image result = filtered(source, c.wrapu, wrapv, false);
            for (int y : {0, 1, 64, 127})
                EXPECT_EQ(c.channel * 0x01010101u, result[y * side + c.x]) << "x " << c.x << " wrapu " << c.wrapu;
        }
    }
}

TEST(texturefilter, TheVerticalPassWrapsOnItsOwnFlag) {
    // The transposed case: only row 0 is white, and wrapv alone decides.
    image source(side * side, 0);
    for (int x = 0; x < side; ++x) source[x] = 0xFFFFFFFF;
    for (bool wrapu : {false, true}) {
        EXPECT_EQ(0u, filtered(source, wrapu, false, false)[127 * side + 3]);
        EXPECT_EQ(0x3E3E3E3Eu, filtered(source, wrapu, true, false)[127 * side + 3]);  // 62
        EXPECT_EQ(0xB2B2B2B2u, filtered(source, wrapu, false, false)[3]);               // 178
    }
}

}  // namespace
