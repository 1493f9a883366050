#include "rastel/canvas/dibits.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace rastel {

dibcopy clipdibcopy(int32_t xdest, int32_t ydest, uint32_t width, uint32_t height, int32_t xsrc,
                    int32_t ysrc, uint32_t startscan, uint32_t scanlines, const dibheader& header) {
    dibcopy copy{};
    const int64_t bitmapheight = std::abs(int64_t(header.height));
    // Rows counted from the bottom: the rectangle is [ysrc, ysrc + height),
    // the bits hold [startscan, startscan + scanlines), the bitmap [0, H).
    const int64_t lowest = std::max<int64_t>({ysrc, startscan, 0});
    const int64_t above = std::min<int64_t>({int64_t(ysrc) + height, int64_t(startscan) + scanlines, bitmapheight});
    const int64_t left = std::max<int64_t>(xsrc, 0);
    const int64_t right = std::min<int64_t>(int64_t(xsrc) + width, header.width);
    if (above <= lowest || right <= left) return copy;
    // The rectangle's top row (bottom count above - 1) is `cut` rows below
    // where the caller's rectangle starts.
    const int64_t cut = int64_t(ysrc) + height - above;
    copy.sourcex = int32_t(left);
    copy.sourcetop = int32_t(bitmapheight - above);
    // A top-down bitmap stores the top scan line of the band first.
    copy.memoryrow = int32_t(int64_t(startscan) + scanlines - above);
    copy.destinationx = int32_t(xdest + (left - xsrc));
    copy.destinationy = int32_t(ydest + cut);
    copy.width = int32_t(right - left);
    copy.height = int32_t(above - lowest);
    return copy;
}

int32_t setdibitstodevice(const devicecontext& device, int32_t xdest, int32_t ydest, uint32_t width,
                          uint32_t height, int32_t xsrc, int32_t ysrc, uint32_t startscan,
                          uint32_t scanlines, const void* bits, const dibinfo& info, uint32_t usage) {
    const dibheader& header = info.header;
    if (device.display == nullptr || bits == nullptr || usage != dibrgbcolours) return 0;
    if (header.bitcount != 32 || header.compression != rgbcompression) return 0;
    if (header.width <= 0 || header.height >= 0) return 0;  // top-down bitmaps only
    if (device.depth != 24 && device.depth != 32) return 0;
    // Widths and heights are unsigned; a negative int that reached here
    // stands for nothing to paint, not four billion pixels.
    if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX)) return 0;
    const dibcopy copy = clipdibcopy(xdest, ydest, width, height, xsrc, ysrc, startscan, scanlines, header);
    if (copy.width == 0) return 0;
    // Describe just the rows that are painted, so Xlib reads nothing outside
    // them.
    XImage image{};
    image.width = header.width;
    image.height = copy.height;
    image.xoffset = 0;
    image.format = ZPixmap;
    image.data = const_cast<char*>(static_cast<const char*>(bits)) + int64_t(copy.memoryrow) * header.width * 4;
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = device.depth;
    image.bytes_per_line = header.width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    if (XInitImage(&image) == 0) return 0;
    GC gc = XCreateGC(device.display, device.drawable, 0, nullptr);
    XPutImage(device.display, device.drawable, gc, &image, copy.sourcex, 0, copy.destinationx,
              copy.destinationy, unsigned(copy.width), unsigned(copy.height));
    XFreeGC(device.display, gc);
    XFlush(device.display);
    return copy.height;
}

}  // namespace rastel
