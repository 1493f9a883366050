// Building a model from Java's arrays: the input is checked whole before
// anything is allocated, the faces are ordered (textured first), and the
// model is filled.
#pragma once
#include <cstdint>
#include <vector>

#include "rastel/model/modelbinding.h"
#include "rastel/model/modelinput.h"

namespace rastel {

// The model face of each Java face: textured faces in Java order, then the
// untextured ones; -1 for a face left out. Faces that billboards anchor on
// are added back after the untextured ones.
struct faceorder {
    std::vector<int32_t> map;  // one entry per Java face
    int32_t textured = 0;      // T
    int32_t total = 0;         // T + U
    int32_t billboardcount = 0;  // B
};

// Counts, required arrays, lengths and every index that construction reads
// or later operations rely on. NullPointerException, ArrayIndexOutOfBounds-
// Exception or IllegalArgumentException; nothing is allocated.
void checkmodelinput(const modelinput& input);
// Orders the faces; the texture lookups may call Java.
faceorder orderfaces(const modelinput& input);
// The checks that need the order: corners of kept faces below normalcount,
// the points of the planar spaces that mapped faces use.
void checkorderedfaces(const modelinput& input, const faceorder& order);

// All of the above, then a new model filled from the input.
ownedmodel buildmodel(const modelinput& input);

}  // namespace rastel
