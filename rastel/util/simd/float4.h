// The aligned 16-byte vectors of rastel, which the SIMD code loads and stores
// whole (rastel/util/simd/simd.h): float4 with named lanes for geometry and
// colours (lane 0 is x, or blue; lane 3 is w, or alpha), and the plain lane
// arrays of the rasteriser's records and tables.
#pragma once
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

namespace rastel {

struct alignas(16) float4 {
    float x, y, z, w;

    float4() { _mm_store_ps(&x, _mm_setzero_ps()); }  // zerofloat4
    float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit float4(__m128 v) { _mm_store_ps(&x, v); }

    __m128 load() const { return _mm_load_ps(&x); }
    void store(__m128 v) { _mm_store_ps(&x, v); }
    float& operator[](int lane) { return (&x)[lane]; }
    float operator[](int lane) const { return (&x)[lane]; }
};
static_assert(sizeof(float4) == 16 && alignof(float4) == 16);

struct alignas(16) f32x4 { float lane[4]; };
struct alignas(16) u32x4 { uint32_t lane[4]; };
struct alignas(16) u16x8 { uint16_t word[8]; };
struct alignas(16) i16x8 { int16_t word[8]; };

inline void zerofloat4(float4& vector) { vector.store(_mm_setzero_ps()); }

// The processor's scalar square root: correctly rounded single precision.
inline float sqrtscalar(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }

// The rows of the 4x4 identity matrix.
extern const float4 identityrows[4];
// (0, 0, 0x80000000, 0): ANDed with a vector it keeps the sign bit of lane 2
// (z) alone, which projection code ORs back into a divided depth.
extern const u32x4 zsignmask;

}  // namespace rastel
