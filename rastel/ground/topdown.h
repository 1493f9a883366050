// The rows of visibility bytes of a top-down map draw, one per tile x of
// the rectangle, each held only while its tiles are drawn.
#pragma once
#include <jni.h>

#include <cstdint>
#include <optional>

#include "rastel/jni/binding.h"

namespace rastel {

// A row's bytes: byte z - zfrom marks tile z visible; bytes past `length`
// count as 0 (a null row has none).
struct visibilityrow {
    const int8_t* bytes;
    int32_t length;
};

class visibilityrows {
public:
    virtual ~visibilityrows() = default;
    // Rows there are; later rows of the rectangle are all 0.
    virtual int32_t count() = 0;
    // Row r, valid until the next call or the end of the draw.
    virtual visibilityrow row(int32_t r) = 0;
};

// Java's byte[][], each row pinned without a critical region: drawing a
// tile may ask Java for a texture description. A null array raises
// NullPointerException when its first row is asked for.
class javavisibilityrows : public visibilityrows {
public:
    explicit javavisibilityrows(jobjectArray rows) : array(rows) {}
    ~javavisibilityrows() override { release(); }
    int32_t count() override;
    visibilityrow row(int32_t r) override;

private:
    void release();
    jobjectArray array;
    jbyteArray current = nullptr;
    std::optional<arrayelements<jbyte, pinmode::abort>> pin;
};

}  // namespace rastel
