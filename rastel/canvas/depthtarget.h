// A float depth buffer of its own size: native object of Java class `o`,
// bound as the depth half of an offscreen target, alone or beside a sprite.
#pragma once
#include <cstdint>

namespace rastel {

struct depthtarget {
    int32_t width;   // also the row stride when bound without a sprite
    int32_t height;
    float* data;     // width * height depths, 64-byte aligned; undefined at creation
};

// A new depth target with uninitialised data. Negative sizes raise
// IllegalArgumentException, sizes beyond 2^31 bytes or no memory OutOfMemory.
depthtarget* createdepthtarget(int32_t width, int32_t height);
void destroydepthtarget(depthtarget* target);

}  // namespace rastel
