// Process-wide tables that turn a 16-bit HSL colour code (hue bits 10-15,
// saturation bits 7-9, lightness bits 0-6) into a packed 24-bit colour, in RGB
// order (0x00RRGGBB) or BGR order (0x00BBGGRR). A table is built on its first
// get, shared by every holder and freed when the last holder releases it.
#pragma once
#include "tavrin/jni/export.h"

namespace tavrin::graphics {

class TAVRIN_EXPORT ColourUtils {
public:
    // Entries for the codes 0 to 0xFFFE; the code 0xFFFF has none.
    static constexpr unsigned int tableEntries = 65535;

    // Take a reference, building the table when there was none. A failed
    // build (std::bad_alloc) takes no reference.
    static unsigned int* getHSLtoRGBTable();
    static unsigned int* getHSLtoBGRTable();

    // Give a reference back; the last one frees the table. A release without
    // a reference does nothing.
    static void releaseHSLtoRGBTable();
    static void releaseHSLtoBGRTable();

    ColourUtils& operator=(const ColourUtils&);

    static unsigned int* hslToRGB;  // null while no reference is held
    static unsigned int* hslToBGR;
    static unsigned int refHSLtoRGB;
    static unsigned int refHSLtoBGR;
};

}  // namespace tavrin::graphics
