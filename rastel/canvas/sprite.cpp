/*
 * Fills and converts sprite pixels: plain or opaque row copies, alpha replaced from a chosen
 * source channel, palette expansion, and sprite creation and teardown. Each row walk steps the
 * sprite by its stride and the source by its own pitch, so the two may differ. Teardown unbinds
 * the pixels from every render context before freeing them.
 */
#include "rastel/canvas/sprite.h"

#include <emmintrin.h>

#include <cstring>
#include <memory>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/wordgroups.h"

namespace rastel {

namespace {

// opaqueword on count words: sixteen at a time (a word equal to zero masks
// out its alpha), then one at a time.
void opaquerun(uint32_t* to, const uint32_t* from, int64_t count) {
    // Worked case: 0x00123456 becomes 0xFF123456, while 0 stays 0, the same result that opaqueword
    // gives per word.
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u)), zero = _mm_setzero_si128();
    auto four = [&](int64_t i) {
        // Unaligned loads and stores, so neither pointer has to be 16-byte aligned.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_andnot_si128(_mm_cmpeq_epi32(v, zero), _mm_or_si128(v, alpha)));
    };
    walkwordgroups(0, count, four, [&](int64_t i) { to[i] = opaqueword(from[i]); });
}

}  // namespace

void sprite::copyrows(int32_t x, int32_t y, int32_t count, int32_t rows, const uint32_t* source, int64_t scanline,
                      bool opaque) {
    // Without this guard a negative count would become a huge memcpy length through size_t(count)
    // * 4; zero or negative rows already skip the loop.
    if (count <= 0) return;
    for (int32_t r = 0; r < rows; ++r) {
        // Widening before the multiply keeps (y + r) * stride from overflowing 32 bits on large
        // sprites.
        uint32_t* to = pixels + int64_t(y + r) * stride + x;
        const uint32_t* from = source + r * scanline;
        if (opaque) {
            opaquerun(to, from, count);
        } else {
            std::memcpy(to, from, size_t(count) * 4);
        }
    }
}

void sprite::copypixels(bool opaque, const uint32_t* source, int64_t scanline) {
    // Starts at the stored corner and spans width x height; the trims hold no pixels, so nothing
    // is copied for them.
    copyrows(0, 0, width, height, source, scanline, opaque);
}

namespace {

// alpha picks the new byte from each source word, and the mask keeps the target's red, green and
// blue. Example: target 0x80112233 with source 0x00AABBCC on channel 1 gives 0xBB112233.
template <class Alpha>
void eachalpha(sprite& target, int32_t width, int32_t height, const uint32_t* source, int64_t pitch, Alpha alpha) {
    for (int32_t r = 0; r < height; ++r) {
        uint32_t* row = target.pixels + int64_t(r) * target.stride;
        const uint32_t* from = source + r * pitch;
        for (int32_t i = 0; i < width; ++i) row[i] = (row[i] & 0x00FFFFFFu) | alpha(from[i]) << 24;
    }
}

}  // namespace

void sprite::setalpha(int32_t regionwidth, int32_t regionheight, const uint32_t* source, int64_t pitch,
                      int32_t channel) {
    switch (channel) {
    case 0: return eachalpha(*this, regionwidth, regionheight, source, pitch, [](uint32_t v) { return v >> 16 & 0xFF; });
    case 1: return eachalpha(*this, regionwidth, regionheight, source, pitch, [](uint32_t v) { return v >> 8 & 0xFF; });
    case 2: return eachalpha(*this, regionwidth, regionheight, source, pitch, [](uint32_t v) { return v & 0xFF; });
    // A mask rather than a channel: any non-zero word gives 0xFF, even one whose own alpha byte is
    // 0.
    case 3: return eachalpha(*this, regionwidth, regionheight, source, pitch, [](uint32_t v) { return v != 0 ? 0xFFu : 0u; });
    default: return;
    }
}

void sprite::frompalette(const uint8_t* indices, const uint32_t* palette, const uint8_t* alpha, int64_t scanline) {
    for (int32_t r = 0; r < height; ++r) {
        uint32_t* row = pixels + int64_t(r) * stride;
        const uint8_t* index = indices + r * scanline;
        if (alpha == nullptr) {
            // Index 0 is transparent whatever palette[0] holds; index 5 with palette entry
            // 0x00102030 gives 0xFF102030.
            for (int32_t i = 0; i < width; ++i) row[i] = index[i] == 0 ? 0 : palette[index[i]] | 0xFF000000u;
        } else {
            const uint8_t* a = alpha + r * scanline;
            // The palette entry's own alpha byte is dropped, and the separate byte replaces it.
            for (int32_t i = 0; i < width; ++i) row[i] = (palette[index[i]] & 0x00FFFFFFu) | uint32_t(a[i]) << 24;
        }
    }
}

sprite* createsprite(int32_t width, int32_t height) {
    // If allocate throws, the unique_ptr frees the record; clearing first leaves pixels null until
    // the block is had.
    auto made = std::make_unique<sprite>();
    made->clear();
    made->allocate(width, height);
    return made.release();
}

void destroysprite(sprite* target) {
    if (target == nullptr) return;
    // Still the render target: bind nothing rather than keep freed pixels.
    forgettargetbuffers(target->pixels, nullptr);
    // forgettargetbuffers never matches a null pixel pointer, so this drops a current binding that
    // it would miss.
    if (currentcontext != nullptr && currentcontext->boundsprite == target) currentcontext->boundsprite = nullptr;
    // Runs only after every context has let the pixels go, so none keeps a pointer into the freed
    // block.
    target->freepixels();
    delete target;
}

}  // namespace rastel
