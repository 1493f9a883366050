#include "quildx/transfers.h"

#include <cstring>

namespace quildx {

void copyrows(direction way, uint8_t* locked, int32_t pitch, uint8_t* packed, int32_t rowbytes, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* resource = locked + int64_t(i) * pitch;
        uint8_t* memory = packed + int64_t(i) * rowbytes;
        if (way == direction::upload) std::memcpy(resource, memory, size_t(rowbytes));
        else std::memcpy(memory, resource, size_t(rowbytes));
    }
}

}  // namespace quildx
