// pixman as the peer of the sprite blits: the target's colour buffer as an
// a8r8g8b8 destination, and premultiplied copies of our sprites (pixman
// blends premultiplied colour; ours are not).
#pragma once
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "rastel/canvas/canvas.h"
#include "rastel/draw2d/sprite.h"

namespace pixmanpeer {

class image {
public:
    image(const image&) = delete;
    image& operator=(const image&) = delete;
    ~image() {
        if (handle != nullptr) pixman_image_unref(handle);
    }
    pixman_image_t* get() const { return handle; }

    // The canvas's colour buffer, shared.
    static image over(const rastel::canvas& target) {
        return image(pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, target.height, target.colourbuffer,
                                              target.width * 4));
    }
    // A premultiplied copy of the sprite's stored pixels.
    static image premultiplied(const rastel::sprite& s) {
        std::vector<uint32_t> bits(size_t(s.width) * s.height);
        for (int64_t y = 0; y < s.height; ++y)
            for (int64_t x = 0; x < s.width; ++x) {
                const uint32_t p = s.pixels[y * s.stride + x], a = p >> 24;
                uint32_t out = a << 24;
                for (int shift = 0; shift < 24; shift += 8) out |= (((p >> shift & 0xFF) * a + 127) / 255) << shift;
                bits[size_t(y * s.width + x)] = out;
            }
        image made(pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width, s.height, bits.data(), s.width * 4));
        made.bits = std::move(bits);
        return made;
    }
    image(image&& other) noexcept : handle(other.handle), bits(std::move(other.bits)) { other.handle = nullptr; }

private:
    explicit image(pixman_image_t* made) : handle(made) {}
    pixman_image_t* handle;
    std::vector<uint32_t> bits;  // the premultiplied copy's pixels
};

}  // namespace pixmanpeer
