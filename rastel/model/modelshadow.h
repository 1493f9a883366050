// A model's shadow: its faces projected along the sun's slope onto the x-z
// plane, in shadow texels, as a byte map that the ground adds into its own.
#pragma once

namespace rastel {

struct model;
struct shadow;

// The shadow of the model with the current context's sun: reuse, cleared,
// when its map holds the footprint, else a new shadow (made with new, in the
// model's arena) that the caller owns; reuse is then left as it was. Null
// for a model without faces. IllegalStateException "Can't getshadow if
// functionmask does not contain FM_GETSHADOW" first; IllegalStateException
// "No render context" without a context; IllegalArgumentException or
// OutOfMemory for a footprint that no map can hold.
shadow* getshadow(model& m, shadow* reuse);

// Sets to 1 the texels of every face facing the projection, neither
// invisible (alpha 255) nor hidden; the shadow's origin is where the
// model's origin falls.
void rendershadow(const model& m, shadow& s);

}  // namespace rastel
