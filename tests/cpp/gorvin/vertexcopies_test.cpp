// The attribute loops on plain memory: what each writes, where, and nothing
// else. (The natives' checks and pins are tested through the JVM.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gorvin/vertexcopies.h"

using namespace gorvin;

namespace {

// Fill byte for every byte the copy under test must not write.
constexpr unsigned char guard = 0xCC;

// Vertex memory with guard bytes around and between the attributes.
struct Memory {
    explicit Memory(size_t size) : bytes(size, guard) {}
    // Vertex i's attribute starts at bytes.data() + offset + i × stride.
    VertexMemory at(int32_t offset, int32_t stride) {
        return VertexMemory(reinterpret_cast<uintptr_t>(bytes.data()), offset, stride);
    }
    template <class T>
    T read(size_t at) const {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
    // Every byte outside the written attribute ranges is still a guard.
    void expectguardsexcept(int32_t offset, int32_t stride, int32_t count, int width) const {
        for (size_t b = 0; b < bytes.size(); ++b) {
            // Signed, so bytes before the offset give a negative rel and are checked as guards.
            const int64_t rel = int64_t(b) - offset;
            const bool written = rel >= 0 && (stride == 0 ? rel < width
                                                          : rel / stride < count && rel % stride < width);
            if (!written) {
                ASSERT_EQ(guard, bytes[b]) << "byte " << b;
            }
        }
    }
    std::vector<unsigned char> bytes;
};

}  // namespace

TEST(GorvinCopies, PositionsAreRemappedAndRoundedToNearestFloat) {
    // The chosen values lie beyond float's 24-bit precision, so the stored floats are rounded.
    const int32_t x[] = {16777217, -7, 3};
    const int32_t y[] = {1, 2147483647, 5};
    const int32_t z[] = {-16777219, 0, 9};
    const uint16_t indices[] = {1, 0, 2, 0};
    // The eight bytes after the last vertex are trailing guards.
    Memory m(3 + 4 * 20 + 8);
    copyPositions(x, y, z, indices, 4, m.at(3, 20));  // odd offset: unaligned stores
    const int order[] = {1, 0, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(float(x[order[i]]), m.read<float>(3 + 20 * i));
        EXPECT_EQ(float(y[order[i]]), m.read<float>(3 + 20 * i + 4));
        EXPECT_EQ(float(z[order[i]]), m.read<float>(3 + 20 * i + 8));
    }
    EXPECT_EQ(16777216.0f, m.read<float>(3 + 20));    // 16,777,217 rounds down (to even)
    EXPECT_EQ(-16777220.0f, m.read<float>(3 + 28));   // -16,777,219 rounds to even
    // Vertex 0 reads model 1, whose y of 2147483647 rounds up to 2^31.
    EXPECT_EQ(2147483648.0f, m.read<float>(3 + 4));
    m.expectguardsexcept(3, 20, 4, 12);
}

TEST(GorvinCopies, CountZeroOrNegativeWritesNothingAndStrideZeroKeepsTheLast) {
    const int32_t x[] = {1, 2}, y[] = {3, 4}, z[] = {5, 6};
    const uint16_t indices[] = {0, 1};
    Memory m(32);
    copyPositions(x, y, z, indices, 0, m.at(0, 12));
    copyPositions(x, y, z, indices, -5, m.at(0, 12));
    // The negative count and count 0 leave every byte untouched.
    m.expectguardsexcept(0, 12, 0, 12);
    // With stride 0 both vertices land on the same bytes, so model 1's x of 2 and z of 6 remain.
    copyPositions(x, y, z, indices, 2, m.at(4, 0));
    EXPECT_EQ(2.0f, m.read<float>(4));
    EXPECT_EQ(6.0f, m.read<float>(12));
    m.expectguardsexcept(4, 0, 2, 12);
}

TEST(GorvinCopies, NormalsScaleByMagnitudeOrDefault) {
    const int16_t nx[] = {100, -300, 7}, ny[] = {-32768, 32767, 0}, nz[] = {1, 2, 3};
    const uint8_t magnitudes[] = {0, 3, 255};
    Memory m(3 * 16);
    // Magnitude 0 uses 0.25 directly (100 × 0.25 = 25, -32768 × 0.25 = -8192); otherwise the scale
    // is 10 divided by the magnitude.
    copyNormals(nx, ny, nz, magnitudes, 10.0f, 0.25f, 3, m.at(0, 16));
    EXPECT_EQ(25.0f, m.read<float>(0));  // magnitude 0: defaultScale, scale ignored
    EXPECT_EQ(-8192.0f, m.read<float>(4));
    const float third = static_cast<float>(10.0 / 3);  // f is rounded to float first
    EXPECT_EQ(static_cast<float>(-300.0 * third), m.read<float>(16));
    EXPECT_EQ(static_cast<float>(32767.0 * third), m.read<float>(20));
    EXPECT_EQ(static_cast<float>(7.0 * static_cast<float>(10.0 / 255)), m.read<float>(32));
    EXPECT_EQ(0.0f, m.read<float>(36));
    m.expectguardsexcept(0, 16, 3, 12);
}

TEST(GorvinCopies, TexCoordsAreCopiedBitForBit) {
    const uint32_t u[] = {0x7FC00001u, 0x3F800000u, 0x80000000u};  // a NaN payload, 1.0, -0.0
    const uint32_t v[] = {0xFF800000u, 0x00000001u, 0x7F7FFFFFu};  // -inf, a denormal, max
    // The offset of 1 and the stride of 9 put every u and v at an unaligned address.
    Memory m(1 + 3 * 9 + 4);
    copyTexCoords(u, v, 3, m.at(1, 9));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(u[i], m.read<uint32_t>(1 + 9 * i));
        EXPECT_EQ(v[i], m.read<uint32_t>(1 + 9 * i + 4));
    }
    m.expectguardsexcept(1, 9, 3, 8);
}

TEST(GorvinCopies, ColoursCarryAlphaFromTransparencyAndTextureBlend) {
    // Peer with two textures that uses its own tables; texture 1 brightens by 64, a factor of
    // 1.25.
    NativeInterfacePeer peer(2, false);
    peer.textureMetrics[1] = {0, 64};  // brighten
    const int16_t hsl[] = {0x1234, static_cast<int16_t>(0xFFFE), 0x0382};
    const uint8_t transparency[] = {0, 0xFF, 0x10};
    const uint16_t textures[] = {notexture, notexture, 1};
    const uint16_t indices[] = {2, 0, 1};
    Memory m(3 * 4 + 4);
    // Without a texture array no blend or brighten applies. Vertex 0 reads model 2 (0x0382, alpha
    // 0xFF - 0x10 = 0xEF), and model 1's transparency of 0xFF gives alpha 0.
    copyColours(peer, hsl, transparency, nullptr, 128, indices, 3, m.at(0, 4));
    EXPECT_EQ(0xEF160302u, m.read<uint32_t>(0));
    EXPECT_EQ(0xFFBA7F4Cu, m.read<uint32_t>(4));
    EXPECT_EQ(0x00FFFAFAu, m.read<uint32_t>(8));
    // Only model 2 has a texture, so only vertex 0 changes.
    copyColours(peer, hsl, transparency, textures, 128, indices, 3, m.at(0, 4));
    EXPECT_EQ(0xEF1B0302u, m.read<uint32_t>(0));  // 0x16 × 1.25 = 0x1B, 3 × 1.25 = 3, 2 × 1.25 = 2
    EXPECT_EQ(0xFFBA7F4Cu, m.read<uint32_t>(4));
    m.expectguardsexcept(0, 4, 3, 4);
}

namespace {

// One channel at a time, as the blend and brighten are defined.
uint32_t perchannelshade(uint32_t colour, uint32_t lightness, TextureMetrics metrics) {
    // Grey byte: 2 × lightness up to 127, then white; the same grey the shading test builds as
    // lightness × 0x020202.
    const uint32_t grey = lightness > 127 ? 255 : lightness * 2;
    uint32_t shaded = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t c = colour >> shift & 0xFF;
        // Blend 0 gives (c × 256) >> 8 = c. Blend 128 at lightness 64 takes 0x20 to (128 × 128 +
        // 32 × 128) >> 8 = 0x50.
        c = (grey * metrics.blend + c * (256 - metrics.blend)) >> 8;
        // The cap keeps the result at 255 at most: 255 × (256 + 64) = 81600 caps to 65535, and
        // 65535 >> 8 = 255.
        c = std::min<uint32_t>(c * (256 + metrics.brighten), 65535) >> 8;
        shaded |= c << shift;
    }
    return shaded;
}

}  // namespace

// Table indices are worked out eight vertices at a time and textured colours
// shaded four at a time: every lane, and the vertices of a batch's last,
// partly filled group, follow the formulas.
TEST(GorvinCopies, TexturedColoursFollowThePerChannelFormulaInEveryLane) {
    // Extremes of blend and brighten, each alone and together, plus small and mixed pairs.
    const TextureMetrics factors[] = {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 64}, {1, 1}, {77, 200}};
    // One texture for each factor pair, with texture t holding factors[t].
    NativeInterfacePeer peer(std::size(factors), false);
    for (size_t t = 0; t < std::size(factors); ++t) peer.textureMetrics[t] = factors[t];
    std::vector<uint32_t> table(65535);
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = (i * 0x9E3779B1u) & 0xFFFFFF;
    // At lightness 128, model 0 (code 0x0002) keeps lightness 2 and reads this white entry.
    table[0x0002] = 0xFFFFFF;
    peer.colourTable = table.data();

    constexpr int models = 29;
    std::vector<int16_t> hsl(models);
    std::vector<uint8_t> transparency(models);
    std::vector<uint16_t> textures(models);
    for (int j = 0; j < models; ++j) {
        // Steps of 0x0911 spread the models over many rows and lightness bits.
        hsl[size_t(j)] = static_cast<int16_t>(j == 0 ? 0x0002 : j * 0x0911 + 0x35);
        transparency[size_t(j)] = static_cast<uint8_t>(j * 37);
        // Every eighth model is untextured.
        textures[size_t(j)] = j % 8 == 7 ? notexture : static_cast<uint16_t>(j % std::size(factors));
    }
    // Products of the lightness bits past 16 and 32 bits (the table index wraps mod 2^32).
    const uint32_t lightnesses[] = {0, 1, 64, 127, 128, 0x10000u, 0x80000000u, 0xAAAAAAABu, 0xFFFFFFFFu};
    for (const uint32_t lightness : lightnesses) {
        for (const int32_t count : {1, 2, 3, 4, 5, 17, 37}) {
            std::vector<uint16_t> indices(static_cast<size_t>(count));
            // 11 shares no factor with 29, so the indices visit the models in a scattered order.
            for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>((i * 11 + 3) % models);
            Memory m(size_t(count) * 4 + 4);
            copyColours(peer, hsl.data(), transparency.data(), textures.data(), lightness, indices.data(), count,
                        m.at(0, 4));
            for (int32_t i = 0; i < count; ++i) {
                const uint16_t j = indices[size_t(i)];
                const uint32_t code = static_cast<uint16_t>(hsl[j]);
                // The product wraps in 32 bits. For lightness 0x80000000 with odd lightness bits
                // 0x35 it wraps to 2^31, and >> 7 gives 2^24, which clamps to 126.
                const uint32_t scaled = std::clamp<uint32_t>(((code & 0x7F) * lightness) >> 7, 2, 126);
                const uint32_t colour = table[(code & 0xFF80) + scaled];
                // The {0, 0} metrics leave the table colour unchanged in perchannelshade.
                const TextureMetrics metrics = textures[j] == notexture ? TextureMetrics{0, 0} : factors[textures[j]];
                const uint32_t expected =
                    uint32_t(255 - transparency[j]) << 24 | perchannelshade(colour, lightness, metrics);
                ASSERT_EQ(expected, m.read<uint32_t>(size_t(i) * 4))
                    << "lightness " << lightness << ", count " << count << ", vertex " << i;
            }
            // Writes stop at the count, whichever lane the last vertex falls in.
            m.expectguardsexcept(0, 4, count, 4);
        }
    }
}

TEST(GorvinCopies, LightingUsesTheOutputVertexNormalAndTheRemappedColour) {
    // This peer has the BGR flag set, so its table yields colours in blue-green-red order.
    NativeInterfacePeer peer(0, true);
    peer.sunDirection[0] = 1;
    peer.sunDirection[1] = peer.sunDirection[2] = 0;
    peer.sunColour[0] = peer.sunColour[1] = peer.sunColour[2] = 1;
    peer.frontScale = 2;  // × 768 / 1536 = 1
    peer.backScale = 2;
    peer.ambient = 0;
    const int16_t hsl[] = {0x1234, 0x0382};
    const uint8_t transparency[] = {0, 0x80};
    // Normals are read per output vertex: full light for vertex 0, half for vertex 1, and facing
    // away for vertex 2.
    const int16_t nx[] = {384, 192, -384}, ny[] = {0, 0, 0}, nz[] = {0, 0, 0};
    const uint8_t magnitudes[] = {0, 0, 0};
    // Colours follow the indices, so vertex 0 takes model 1: 0x0382 with alpha 0xFF - 0x80 = 0x7F.
    const uint16_t indices[] = {1, 0, 0};
    Memory m(3 * 8);
    copyLighting(peer, hsl, transparency, nullptr, nx, ny, nz, magnitudes, 128, 1536, indices, 3, m.at(0, 8));
    EXPECT_EQ(0x7F020316u, m.read<uint32_t>(0));  // BGR order, full light
    EXPECT_EQ(0xFF263F5Du, m.read<uint32_t>(8));  // half light: 0x4C/2, 0x7F/2, 0xBA/2 truncated
    // The back factor is also 1, so intensity -1 gives light -1, and every channel is 0 under
    // model 0's alpha of 0xFF.
    EXPECT_EQ(0xFF000000u, m.read<uint32_t>(16));  // facing away
    m.expectguardsexcept(0, 8, 3, 4);
}

// maxIndex returns -1 for no indices. badTexture returns the out-of-range texture id itself (1,
// then 2 here), not its position, and skips notexture.
TEST(GorvinChecks, MaxIndexAndBadTexture) {
    const uint16_t indices[] = {3, 65535, 2};
    EXPECT_EQ(65535, maxIndex(indices, 3));
    EXPECT_EQ(3, maxIndex(indices, 1));
    EXPECT_EQ(-1, maxIndex(indices, 0));
    const uint16_t textures[] = {0, 1, notexture, 2};
    const uint16_t pick[] = {0, 2, 1};
    EXPECT_EQ(-1, badTexture(textures, pick, 3, 2));
    EXPECT_EQ(1, badTexture(textures, pick, 3, 1));
    const uint16_t pickthree[] = {3};
    EXPECT_EQ(2, badTexture(textures, pickthree, 1, 2));
    EXPECT_EQ(-1, badTexture(textures, pickthree, 1, 3));
}
