// Painting a device-independent bitmap into an X11 drawable. The canvas
// describes its colour buffer as a bottom-up bitmap with a source rectangle
// counted from the bottom row; this function takes that description and does
// the clipping and the row flip that the X11 image calls need.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>

namespace rastel {

// The header of a device-independent bitmap (40 bytes) and its one colour
// entry. A negative height marks a top-down bitmap (first row in memory is
// the top row).
struct dibheader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitcount;
    uint32_t compression;
    uint32_t sizeimage;
    int32_t xpelspermeter;
    int32_t ypelspermeter;
    uint32_t clrused;
    uint32_t clrimportant;
};
struct rgbquad {
    uint8_t blue, green, red, reserved;
};
struct dibinfo {
    dibheader header;
    rgbquad colours[1];
};
static_assert(sizeof(dibheader) == 40 && sizeof(dibinfo) == 44);

constexpr uint32_t rgbcompression = 0;  // uncompressed
constexpr uint32_t dibrgbcolours = 0;   // colour table holds RGB values

// Where a paint goes: the window and the connection of a locked drawing
// surface.
struct devicecontext {
    Display* display;
    Drawable drawable;
    int32_t depth;
};

// The part of a source rectangle that lies in the bitmap's scan lines, in
// rows counted from the top of the bitmap, and where it lands.
struct dibcopy {
    int32_t sourcex, sourcetop;      // in the bitmap, top-down
    int32_t memoryrow;               // row of `bits` (top scan line of the band first) holding sourcetop
    int32_t destinationx, destinationy;
    int32_t width, height;           // 0 when nothing is painted
};

// Clips the source rectangle (x, y counted from the bottom row of the
// bitmap to the rectangle's lowest row, width x height) against the bitmap's
// width and the scan lines [startscan, startscan + scanlines) that `bits`
// holds (counted from the bottom), moving the destination by what is cut
// off at the top and left.
dibcopy clipdibcopy(int32_t xdest, int32_t ydest, uint32_t width, uint32_t height, int32_t xsrc,
                    int32_t ysrc, uint32_t startscan, uint32_t scanlines, const dibheader& header);

// Copies that rectangle of a 32-bit uncompressed top-down bitmap to the
// drawable with XPutImage. Returns the number of scan lines painted; 0 for
// anything it cannot paint (bottom-up bitmaps, other bit counts or
// compressions, a drawable depth other than 24 or 32, an empty rectangle).
int32_t setdibitstodevice(const devicecontext& device, int32_t xdest, int32_t ydest, uint32_t width,
                          uint32_t height, int32_t xsrc, int32_t ysrc, uint32_t startscan,
                          uint32_t scanlines, const void* bits, const dibinfo& info, uint32_t usage);

}  // namespace rastel
