// Building glyph sets from Java arrays (`r.D`, `ea.X`, `wa.r`).
#pragma once
#include <jni.h>

#include <memory>

#include "rastel/draw2d/glyphset.h"
#include "rastel/jni/binding.h"

namespace rastel {

// A set in the pool of `pool` (an fa object) from the images and the four
// metric arrays (null arrays and null images give no entries); with a
// palette for a palette set. A failure frees what was built.
std::unique_ptr<glyphset> buildglyphset(JNIEnv* env, jobject pool, jobjectArray images, jintArray widths,
                                        jintArray heights, jintArray xoffsets, jintArray yoffsets);
std::unique_ptr<paletteglyphset> buildpaletteglyphset(JNIEnv* env, jobject pool, jobjectArray images,
                                                      jintArray palette, jintArray widths, jintArray heights,
                                                      jintArray xoffsets, jintArray yoffsets);

// The pinned palette in a block of at least paletteentries entries, those
// past Java's palette 0, so that any image byte indexes it.
allocatedmemory copypalette(arrayelements<jint, pinmode::abort>& palette, memorymanager& manager);

}  // namespace rastel
