// The render state's 3D draw of one ground tile, `sa.ka`.
#include <jni.h>

#include "rastel/canvas/renderstate.h"
#include "rastel/ground/genericground.h"
#include "rastel/ground/ground.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

// Draws tile (row, column) unless its slot is empty, it lies outside the
// grid, or it holds only map triangles.
extern "C" JNIEXPORT void JNICALL Java_sa_ka(JNIEnv* env, jclass, jlong statehandle, jlong groundhandle, jint row,
                                             jint column) {
    nativeframe(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        ground& owner = requirehandle<ground>(groundhandle);
        if (!owner.istile(row, column)) return;
        genericground* tile = owner.tiles[owner.tileindex(row, column)];
        if (tile != nullptr && (tile->tileflags & tilemaponly) == 0) tile->draw(&state, owner, row, column);
    });
}
