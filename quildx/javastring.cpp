// Adapter strings are whatever bytes the driver wrote. JNI's NewStringUTF
// takes only modified UTF-8 (and aborts under the JNI checker on anything
// else), so the characters are decoded here and handed over as UTF-16.
#include <cstring>
#include <vector>

#include "quildx/valueobjects.h"

namespace quildx {

namespace {

// Decodes standard UTF-8 into UTF-16; false on any malformed, overlong or
// surrogate sequence.
bool decodeutf8(const unsigned char* s, size_t length, std::vector<jchar>& out) {
    for (size_t i = 0; i < length;) {
        unsigned char lead = s[i];
        uint32_t code;
        size_t extra;
        uint32_t minimum;
        if (lead < 0x80) { code = lead; extra = 0; minimum = 0; }
        else if (lead >= 0xC2 && lead <= 0xDF) { code = lead & 0x1F; extra = 1; minimum = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { code = lead & 0x0F; extra = 2; minimum = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { code = lead & 0x07; extra = 3; minimum = 0x10000; }
        else return false;
        if (length - i <= extra) return false;  // cut short
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = s[i + k];
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(jchar(0xD800 + (code >> 10)));
            out.push_back(jchar(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(jchar(code));
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

jstring javastring(JNIEnv* env, const char* bytes, size_t capacity) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t length = strnlen(bytes, capacity);
    std::vector<jchar> chars;
    chars.reserve(length);
    if (!decodeutf8(s, length, chars)) {
        chars.assign(s, s + length);  // Latin-1: every byte is the character of its value
    }
    return env->NewString(chars.data(), jsize(chars.size()));
}

}  // namespace quildx
