#include "gorvin/vertexcopies.h"

namespace gorvin {

int32_t maxIndex(const uint16_t* indices, int32_t count) {
    int32_t largest = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (indices[i] > largest) largest = indices[i];
    }
    return largest;
}

int32_t badTexture(const uint16_t* textures, const uint16_t* indices, int32_t count, int32_t textureCount) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t texture = textures[indices[i]];
        if (texture != notexture && texture >= textureCount) return texture;
    }
    return -1;
}

void copyPositions(const int32_t* x, const int32_t* y, const int32_t* z, const uint16_t* indices,
                   int32_t count, const VertexMemory& out) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t j = indices[i];
        out.store(i, 0, static_cast<float>(x[j]));
        out.store(i, 4, static_cast<float>(y[j]));
        out.store(i, 8, static_cast<float>(z[j]));
    }
}

namespace {

// Vertices are shaded in batches: first the loads of every model element of
// the batch, which do not depend on each other, so their cache misses overlap
// (one vertex at a time, each waited on its chain index -> element -> table
// entry or texture -> metrics); then the arithmetic.
constexpr int32_t batch = 16;
static_assert(batch % 8 == 0);

// The alpha-carrying shaded colours of vertices first .. first + n - 1
// (batch is a multiple of the eight lanes of the table index).
// Textured batches shade every vertex the same way, with metrics {0, 0} where
// there is no texture (the table's colours are 24-bit, which those metrics
// leave unchanged), so that no branch follows the texture ids.
template <bool textured>
struct ShadedBatch {
    ShadedBatch(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                const uint16_t* textures, uint32_t lightness, const uint16_t* indices, int32_t first,
                int32_t n) {
        uint16_t codes[batch] = {}, texture[batch];
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t j = indices[first + k];
            codes[k] = static_cast<uint16_t>(hsl[j]);
            alpha[k] = uint32_t{static_cast<uint8_t>(255 - transparency[j])} << 24;
            if constexpr (textured) texture[k] = textures[j];
        }
        uint16_t entry[batch];
        for (int32_t k = 0; k < n; k += 8) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(entry + k), tableIndexEight(eight, lightness));
        }
        TextureMetrics metrics[batch] = {};
        for (int32_t k = 0; k < n; ++k) {
            colour[k] = peer.colourTable[entry[k]];
            if constexpr (textured) metrics[k] = textureMetricsOf(peer, texture[k]);
        }
        if constexpr (textured) {
            // Four at a time; the lanes past n shade zeros and are not used.
            for (int32_t k = 0; k < n; k += 4) {
                __m128i* four = reinterpret_cast<__m128i*>(colour + k);
                const __m128i factors = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(metrics + k));
                _mm_storeu_si128(four, textureShadeFour(_mm_loadu_si128(four), factors, lightness));
            }
        }
    }

    uint32_t colour[batch] = {};  // 24-bit
    uint32_t alpha[batch];   // (255 - transparency) << 24
};

// One loop per texturing mode, so the untextured loop never tests for a
// texture array. The loops take the vertex memory by value: the stores could
// alias a referenced one, which would be reloaded after every store.
template <bool textured>
void colourloop(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                const uint16_t* textures, uint32_t lightness, const uint16_t* indices, int32_t count,
                VertexMemory out) {
    for (int32_t first = 0; first < count; first += batch) {
        const int32_t n = count - first < batch ? count - first : batch;
        const ShadedBatch<textured> shaded(peer, hsl, transparency, textures, lightness, indices, first, n);
        for (int32_t k = 0; k < n; ++k) out.store(first + k, 0, shaded.alpha[k] | shaded.colour[k]);
    }
}

// Vertices i .. i + 3 of a per-vertex array in 32-bit lanes 0 to 3.
__m128i fourshorts(const int16_t* values, int32_t i) {
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values + i));
    return _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);  // sign-extended
}

__m128i fourbytes(const uint8_t* values, int32_t i) {
    int32_t four;
    std::memcpy(&four, values + i, sizeof four);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
}

__m128i fourwords(const uint32_t* values) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values)); }

template <bool textured>
void lightingloop(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                  const uint16_t* textures, const int16_t* nx, const int16_t* ny, const int16_t* nz,
                  const uint8_t* magnitudes, uint32_t lightness, int32_t scaleDivisor,
                  const uint16_t* indices, int32_t count, VertexMemory out) {
    const PairedSun sun(peer, lightFactors(peer, scaleDivisor));
    for (int32_t first = 0; first < count; first += batch) {
        const int32_t n = count - first < batch ? count - first : batch;
        const ShadedBatch<textured> shaded(peer, hsl, transparency, textures, lightness, indices, first, n);
        int32_t k = 0;
        for (; k + 3 < n; k += 4) {
            const int32_t i = first + k;
            const __m128i lit = sunLitFour(sun, fourwords(shaded.colour + k), fourshorts(nx, i), fourshorts(ny, i),
                                           fourshorts(nz, i), fourbytes(magnitudes, i));
            const __m128i words = _mm_or_si128(lit, fourwords(shaded.alpha + k));
            out.store(i, 0, static_cast<uint32_t>(_mm_cvtsi128_si32(words)));
            out.store(i + 1, 0, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(words, 1))));
            out.store(i + 2, 0, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(words, 2))));
            out.store(i + 3, 0, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(words, 3))));
        }
        for (; k < n; ++k) {  // the call's last one to three vertices
            const int32_t i = first + k;
            const uint32_t lit = sunLitColour(sun, shaded.colour[k], nx[i], ny[i], nz[i], magnitudes[i]);
            out.store(i, 0, shaded.alpha[k] | lit);
        }
    }
}

}  // namespace

void copyColours(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                 const uint16_t* textures, uint32_t lightness, const uint16_t* indices, int32_t count,
                 const VertexMemory& out) {
    if (textures != nullptr) {
        colourloop<true>(peer, hsl, transparency, textures, lightness, indices, count, out);
    } else {
        colourloop<false>(peer, hsl, transparency, nullptr, lightness, indices, count, out);
    }
}

void copyLighting(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                  const uint16_t* textures, const int16_t* nx, const int16_t* ny, const int16_t* nz,
                  const uint8_t* magnitudes, uint32_t lightness, int32_t scaleDivisor,
                  const uint16_t* indices, int32_t count, const VertexMemory& out) {
    if (textures != nullptr) {
        lightingloop<true>(peer, hsl, transparency, textures, nx, ny, nz, magnitudes, lightness,
                           scaleDivisor, indices, count, out);
    } else {
        lightingloop<false>(peer, hsl, transparency, nullptr, nx, ny, nz, magnitudes, lightness,
                            scaleDivisor, indices, count, out);
    }
}

void copyNormals(const int16_t* nx, const int16_t* ny, const int16_t* nz, const uint8_t* magnitudes,
                 float scale, float defaultScale, int32_t count, const VertexMemory& out) {
    for (int32_t i = 0; i < count; ++i) {
        const float f = magnitudes[i] == 0 ? defaultScale : static_cast<float>(double{scale} / magnitudes[i]);
        out.store(i, 0, static_cast<float>(double(nx[i]) * f));
        out.store(i, 4, static_cast<float>(double(ny[i]) * f));
        out.store(i, 8, static_cast<float>(double(nz[i]) * f));
    }
}

void copyTexCoords(const uint32_t* u, const uint32_t* v, int32_t count, const VertexMemory& out) {
    for (int32_t i = 0; i < count; ++i) {
        out.store(i, 0, u[i]);
        out.store(i, 4, v[i]);
    }
}

}  // namespace gorvin
