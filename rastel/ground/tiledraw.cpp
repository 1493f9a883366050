// The tile's 3D draw. Until the ground's triangle setups are in, a tile
// draws nothing.
#include "rastel/ground/complexground.h"

namespace rastel {

void complexground::draw(renderstate*, ground&, int32_t, int32_t) {}

}  // namespace rastel
