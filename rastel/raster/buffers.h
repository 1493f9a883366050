// Which of the colour and depth buffers are bound, or which a drawing member
// writes. none comes last, so that a mode word packing the first two or three
// values needs no room for it.
#pragma once

namespace rastel {

enum class buffers { colourdepth, colouronly, depthonly, none };

}  // namespace rastel
