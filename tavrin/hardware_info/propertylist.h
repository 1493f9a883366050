// Ordered (name, value) pairs of UTF-16 text, as the hardware report hands
// them to Java.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tavrin::hardware_info {

using PropertyList = std::vector<std::pair<std::u16string, std::u16string>>;

// Widens 8-bit text one byte per unit (bytes above 0x7F as Latin-1).
inline std::u16string widen(std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

}  // namespace tavrin::hardware_info
