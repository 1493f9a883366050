// The filter a texture goes through once, when Java loads it: a separable
// five-tap Gaussian, horizontal then vertical.
#pragma once
#include <cstdint>

namespace rastel {

// Filters a 128 x 128 source (texel (x, y) at source[y * 128 + x]) into
// target (texel (x, y) at target[y * targetpitch + x]). Each wrap flag makes
// taps beyond that edge read the opposite edge, else they repeat the edge
// texel. With colourkey, texels of value 0 stay 0 and are left out of their
// neighbours' sums.
void filtertexture(const uint32_t* source, uint32_t* target, int targetpitch, bool wrapu, bool wrapv,
                   bool colourkey);

}  // namespace rastel
