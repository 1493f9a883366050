/*
 * Shared SIMD constants: the identity matrix rows and a mask for the third lane's sign bit.
 */
#include "rastel/util/simd/float4.h"

namespace rastel {

const float4 identityrows[4] = {
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
};

const u32x4 zsignmask = {{0u, 0u, 0x80000000u, 0u}};

}  // namespace rastel
