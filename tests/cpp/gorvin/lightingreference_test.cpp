// copyLighting against a slow scalar reference written out here, one vertex
// at a time with plain branches, over awkward suns and normals and over
// counts that end on either lane of a vertex pair and on either side of a
// batch boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "gorvin/nativeinterfacepeer.h"
#include "gorvin/vertexcopies.h"

using namespace gorvin;

namespace {

// Infinity for the sun cases, whose ambient, direction and colour fields are floats.
constexpr float inf = std::numeric_limits<float>::infinity();

// c × J truncated toward zero, then 0..255; NaN gives 0.
uint32_t referencechannel(double value) {
    // Comparisons with NaN are false, so NaN is caught explicitly before the range tests; for
    // example 254.999 gives 254, 300 gives 255 and -0.5 gives 0.
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= 255) return 255;
    return static_cast<uint32_t>(std::trunc(value));
}

// Scalar model of one lit vertex: scale the colour's channels by the sun colour, take the normal's
// dot with the sun, turn it into an intensity, pick the front or back factor by its sign, add
// ambient, then clamp each channel through referencechannel. For example, magnitude 2 with a dot
// of 512 gives intensity 1.
uint32_t referencelit(const NativeInterfacePeer& peer, int32_t divisor, uint32_t colour, int16_t nx, int16_t ny,
                      int16_t nz, uint8_t magnitude) {
    // Computed in double, then rounded to float. With divisor 1000 and front 1.2 this is 1.2 × 768
    // / 1000 ≈ 0.9216. A zero divisor gives ±infinity, or NaN when the scale is also 0.
    const float front = static_cast<float>(double{peer.frontScale} * 768.0 / divisor);
    const float back = static_cast<float>(double{peer.backScale} * 768.0 / divisor);
    float c[3];
    for (int k = 0; k < 3; ++k) {
        // k = 0 takes bits 16 to 23, so sunColour[0] scales the highest byte.
        const uint32_t bits = (colour >> (16 - 8 * k)) & 0xFF;
        c[k] = static_cast<float>(double(bits) * double{peer.sunColour[k]});
    }
    // The parentheses fix the order of the sums: x and y are added before z. In the huge-direction
    // case the first two terms cancel first, and another order could round differently.
    const double dot = (double(nx) * peer.sunDirection[0] + double(ny) * peer.sunDirection[1]) +
                       double(nz) * peer.sunDirection[2];
    float intensity;
    if (magnitude == 0) {
        // The reciprocal is rounded to float before widening, so this is dot × (float)(1/384)
        // rather than dot / 384; 384 along a unit sun gives 1.
        intensity = static_cast<float>(dot * double{1.0f / 384.0f});
    } else {
        intensity = static_cast<float>(dot / (double(magnitude) * 256.0));
    }
    float factor;
    // A NaN intensity fails this test and takes the front factor, as zero does.
    if (intensity < 0) {
        factor = back;
    } else {
        factor = front;
    }
    // Rounded to float once here, and then widened again for each channel product.
    const float light = static_cast<float>(double{intensity} * double{factor} + double{peer.ambient});
    uint32_t lit = 0;
    // Each channel goes back to the byte it came from, 16, 8 or 0 bits up; the alpha byte stays 0
    // for the caller to fill.
    for (int k = 0; k < 3; ++k) lit |= referencechannel(double{c[k]} * double{light}) << (16 - 8 * k);
    return lit;
}

// One lighting setup; divisor goes unchanged both to copyLighting and to referencelit.
struct SunCase {
    const char* name;
    float direction[3];
    float colour[3];
    float ambient, front, back;
    int32_t divisor;
};

// Cases cover negative and zero divisors, zero scales, values near the float limit, infinities,
// NaNs and denormal sun colours.
const SunCase suns[] = {
    {"plain", {0.5f, -0.7f, 0.3f}, {1.1f, 1.0f, 0.9f}, 0.6f, 1.2f, 0.4f, 1000},
    {"negative back and ambient", {-1, 0.25f, 2}, {1, 1, 1}, -0.3f, 1, -2, 768},
    {"negative divisor", {0.3f, 0.3f, 0.3f}, {2, 0.5f, 1}, 0.1f, 1, 1, -500},
    {"zero divisor", {1, 1, 1}, {1, 1, 1}, 0, 1, 1, 0},
    {"zero divisor and scales", {1, -1, 0}, {1, 1, 1}, 0.5f, 0, 0, 0},
    {"huge direction", {3e38f, -3e38f, 1e38f}, {1, 1, 1}, 0, 1, 1, 768},
    {"huge factors", {1e-3f, 1, -1}, {1, 1, 1}, 0, 1e30f, -1e30f, 1},
    {"infinite ambient", {0, 1, 0}, {1, 1, 1}, inf, 1, 1, 768},
    {"minus infinite ambient", {0, 1, 0}, {1, 1, 1}, -inf, 1, 1, 768},
    {"NaN ambient", {0, 1, 0}, {1, 1, 1}, std::nanf(""), 1, 1, 768},
    {"NaN direction", {std::nanf(""), 0, 1}, {1, 1, 1}, 0.5f, 1, 1, 768},
    {"infinite direction", {inf, 0, 0}, {1, 1, 1}, 0.5f, 1, 1, 768},
    {"infinite and negative sun colour", {0, 0, 1}, {inf, -1, 3e38f}, 0.5f, 1, 1, 768},
    {"tiny sun colour", {0, 0, 1}, {1e-44f, 1e-40f, 1e-38f}, 1e30f, 1, 1, 768},
    {"NaN scale", {1, 0, 0}, {1, 1, 1}, 0.2f, std::nanf(""), 1, 768},
};

// Per-vertex normals: zero, extreme and random ones, each magnitude byte
// including 0, 1 and 255.
struct Normals {
    // Seeded, so the normals are the same on every run and every count.
    explicit Normals(int32_t count) {
        const int16_t edges[][3] = {{0, 0, 0}, {32767, 32767, 32767}, {-32768, -32768, -32768},
                                    {384, 0, 0}, {-384, 0, 0}, {0, -1, 0}, {1, 0, 0}, {-32768, 32767, 0}};
        const uint8_t magnitudes[] = {0, 1, 255, 2, 0, 128};
        std::mt19937 random(11);
        for (int32_t i = 0; i < count; ++i) {
            // The period is 11: eight fixed edge normals, then three random ones (i % 11 equal to
            // 8, 9 or 10).
            const size_t edge = size_t(i) % (std::size(edges) + 3);
            for (int k = 0; k < 3; ++k) {
                n[k].push_back(edge < std::size(edges) ? edges[edge][k] : static_cast<int16_t>(random()));
            }
            // Every seventh vertex takes a random magnitude; the others cycle through the six
            // listed bytes.
            magnitude.push_back(i % 7 == 6 ? static_cast<uint8_t>(random())
                                           : magnitudes[size_t(i) % std::size(magnitudes)]);
        }
    }
    std::vector<int16_t> n[3];
    std::vector<uint8_t> magnitude;
};

// A record with the case's sun and a colour table of recognisable colours
// (every channel value occurs, 0 and 255 among them).
struct LitRecord {
    // Peer with three textures. At lightness 100 the codes 0x0002, 0x0082 and 0x0102 scale to (2 ×
    // 100) >> 7 = 1, which clamps to 2, so they read the three fixed entries set below.
    explicit LitRecord(const SunCase& sun) : peer(3, false), table(65535) {
        // Multiplicative hash kept to 24 bits, so neighbouring entries differ in every channel.
        for (uint32_t i = 0; i < table.size(); ++i) table[i] = (i * 0x9E3779B1u) & 0xFFFFFF;
        table[0x0002] = 0xFFFFFF;
        table[0x0082] = 0;
        table[0x0102] = 0xFF00FF;
        peer.colourTable = table.data();
        // Texture 1 blends halfway toward grey, texture 2 brightens at most; entry 0 keeps
        // whatever the constructor gives it.
        peer.textureMetrics[1] = {128, 0};
        peer.textureMetrics[2] = {0, 255};
        for (int k = 0; k < 3; ++k) {
            peer.sunDirection[k] = sun.direction[k];
            peer.sunColour[k] = sun.colour[k];
        }
        peer.ambient = sun.ambient;
        peer.frontScale = sun.front;
        peer.backScale = sun.back;
    }
    NativeInterfacePeer peer;
    std::vector<uint32_t> table;
};

}  // namespace

TEST(GorvinLightingReference, EveryVertexMatchesTheScalarFormula) {
    constexpr int32_t models = 40;
    std::vector<int16_t> hsl(models);
    std::vector<uint8_t> transparency(models);
    std::vector<uint16_t> textures(models);
    std::mt19937 random(5);
    for (int32_t j = 0; j < models; ++j) {
        // j × 0x80 + 2 gives 0x0002, 0x0082 and 0x0102, the table's white, black and magenta.
        hsl[size_t(j)] = static_cast<int16_t>(j < 3 ? j * 0x80 + 2 : random());  // the first three: edge colours
        transparency[size_t(j)] = static_cast<uint8_t>(random());
        // Every fourth model is untextured; the rest use textures 0, 1 and 2.
        textures[size_t(j)] = j % 4 == 3 ? notexture : static_cast<uint16_t>(j % 3);
    }
    const int32_t counts[] = {1, 2, 3, 15, 16, 17, 18, 31, 33, 50};

    for (const SunCase& sun : suns) {
        LitRecord record(sun);
        for (const bool textured : {false, true}) {
            for (const int32_t count : counts) {
                // Arrays of exactly count vertices, so that a read past the
                // last one shows in the sanitizer build.
                const Normals normals(count);
                std::vector<uint16_t> indices(static_cast<size_t>(count));
                // 7 shares no factor with 40, so the first 40 vertices visit every model once;
                // count 50 wraps round.
                for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>((i * 7) % models);
                // One guard word after the last vertex: an odd count must not
                // write the pair's second lane.
                std::vector<uint32_t> memory(size_t(count) + 1, 0xCCCCCCCCu);
                // Lightness 100 is passed here and again to shadeColour below, so both sides shade
                // with the same table entry.
                copyLighting(record.peer, hsl.data(), transparency.data(), textured ? textures.data() : nullptr,
                             normals.n[0].data(), normals.n[1].data(), normals.n[2].data(),
                             normals.magnitude.data(), 100, sun.divisor, indices.data(), count,
                             VertexMemory(reinterpret_cast<uintptr_t>(memory.data()), 0, 4));
                for (int32_t i = 0; i < count; ++i) {
                    const uint16_t j = indices[size_t(i)];
                    const uint16_t texture = textured ? textures[j] : notexture;
                    // The colour comes from the remapped model j, but the normal comes from output
                    // vertex i.
                    const uint32_t colour = shadeColour(record.peer, static_cast<uint16_t>(hsl[j]), 100, texture);
                    // Alpha is 255 minus the transparency; for example, transparency 0x10 gives
                    // 0xEF.
                    const uint32_t expected =
                        uint32_t(255 - transparency[j]) << 24 |
                        referencelit(record.peer, sun.divisor, colour, normals.n[0][size_t(i)],
                                     normals.n[1][size_t(i)], normals.n[2][size_t(i)],
                                     normals.magnitude[size_t(i)]);
                    ASSERT_EQ(expected, memory[size_t(i)])
                        << sun.name << (textured ? ", textured" : "") << ", count " << count << ", vertex " << i;
                }
                // The guard word past the last vertex must survive every count.
                ASSERT_EQ(0xCCCCCCCCu, memory[size_t(count)]) << sun.name << ", count " << count;
            }
        }
    }
}
