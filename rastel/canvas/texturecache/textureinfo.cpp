/*
 * Copies the kept values of a Java description into the fields: numbers narrowed by casts to each
 * field's width, flags from the low byte alone.
 */
#include "rastel/canvas/texturecache/textureinfo.h"

namespace rastel {

namespace {
bool lowbyteset(int32_t value) { return (value & 0xFF) != 0; }
}  // namespace

void textureinfo::set(const int32_t (&values)[texturedescriptionvalues]) {
    colour = static_cast<int16_t>(values[0]);
    kind = values[1];
    type = static_cast<uint8_t>(values[2]);
    // Indexes 3 to 5, 12 and 15 to 18 are never read.
    greyblend = static_cast<uint8_t>(values[6]);
    brightness = static_cast<uint8_t>(values[7]);
    uspeed = static_cast<int8_t>(values[8]);
    vspeed = static_cast<int8_t>(values[9]);
    optional = lowbyteset(values[10]);
    hidden = lowbyteset(values[11]);
    wrapu = lowbyteset(values[13]);
    wrapv = lowbyteset(values[14]);
}

}  // namespace rastel
