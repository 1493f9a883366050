#include "rastel/canvas/texturecache/texturefilter.h"

#include <emmintrin.h>

#include <bit>

#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/texturecache/textureslot.h"

namespace rastel {

namespace {

constexpr int taps = 5;
// The standard normal density at 0, 1 and 2, by tap offset -2 .. +2. They
// sum to 0.99086565, not 1: every result is divided by the weights it used.
const float tapweight[taps] = {
    std::bit_cast<float>(0x3D5D25A2u), std::bit_cast<float>(0x3E77C72Cu), std::bit_cast<float>(0x3ECC422Au),
    std::bit_cast<float>(0x3E77C72Cu), std::bit_cast<float>(0x3D5D25A2u),
};

// Channels B, G, R, A of a texel in the four float lanes.
inline __m128 texeltofloats(uint32_t texel) {
    __m128i zero = _mm_setzero_si128();
    __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(texel));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Truncates each lane toward zero; a weighted mean of bytes stays within 0..255.
inline uint32_t floatstotexel(__m128 channels) {
    __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(channels), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// One pass along rows (vertical false) or columns. Source and target texel
// (x, y) lie at y * pitch + x.
template <bool colourkey>
void filterpass(const uint32_t* source, int sourcepitch, uint32_t* target, int targetpitch, bool vertical,
                bool wrap) {
    // Coordinate of each tap around each centre coordinate along the pass.
    int tapat[texturesize][taps];
    for (int c = 0; c < texturesize; ++c) {
        for (int d = -2; d <= 2; ++d) {
            int at = c + d;
            tapat[c][d + 2] = wrap ? at & (texturesize - 1) : at < 0 ? 0 : at >= texturesize ? texturesize - 1 : at;
        }
    }
    const int tapstride = vertical ? sourcepitch : 1;
    for (int y = 0; y < texturesize; ++y) {
        for (int x = 0; x < texturesize; ++x) {
            const uint32_t centre = source[y * sourcepitch + x];
            uint32_t& result = target[y * targetpitch + x];
            if (colourkey && centre == 0) {
                result = 0;
                continue;
            }
            const int along = vertical ? y : x;
            const uint32_t* line = vertical ? source + x : source + y * sourcepitch;
            __m128 sum = _mm_setzero_ps();
            float weightsum = 0.0f;
            for (int tap = 0; tap < taps; ++tap) {
                const uint32_t texel = line[tapat[along][tap] * tapstride];
                if (colourkey && texel == 0) continue;
                sum = _mm_add_ps(sum, _mm_mul_ps(texeltofloats(texel), _mm_set1_ps(tapweight[tap])));
                weightsum += tapweight[tap];
            }
            result = floatstotexel(_mm_mul_ps(_mm_set1_ps(1.0f / weightsum), sum));
        }
    }
}

}  // namespace

void filtertexture(const uint32_t* source, uint32_t* target, int targetpitch, bool wrapu, bool wrapv,
                   bool colourkey) {
    alignas(64) uint32_t intermediate[texturesize * texturesize];  // 64 KiB
    if (colourkey) {
        filterpass<true>(source, texturesize, intermediate, texturesize, false, wrapu);
        filterpass<true>(intermediate, texturesize, target, targetpitch, true, wrapv);
    } else {
        filterpass<false>(source, texturesize, intermediate, texturesize, false, wrapu);
        filterpass<false>(intermediate, texturesize, target, targetpitch, true, wrapv);
    }
}

void texturecache::loadtexels(const uint32_t* source, int k, bool wrapu, bool wrapv, bool colourkey) {
    if (slots[k].texels == nullptr) return;
    filtertexture(source, slots[k].texels, texturerowpitch, wrapu, wrapv, colourkey);
}

}  // namespace rastel
