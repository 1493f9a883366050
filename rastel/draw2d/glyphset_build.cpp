/*
 * Builds glyph sets from Java arrays. The pool object's native memory pool takes the copies: the
 * pinned metric arrays (and, for the palette set, the palette) go into pool blocks first, then
 * each glyph image into a block of its own. The array lengths are not matched against each other
 * here, so a short metric array or a missing image only shows when a draw's lookup refuses that
 * glyph. Each builder returns the set through a unique_ptr.
 */
#include "rastel/draw2d/glyphset_build.h"

#include <algorithm>
#include <cstring>

#include "rastel/canvas/memorypool.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/copyjavaarray.h"

namespace rastel {

namespace {

using intpin = arrayelements<jint, pinmode::abort>;

// One block per image, copied through the handle after its allocation (the
// pool may compact, or ask Java for room, while it allocates). Each element's
// local reference goes before the next, so a large font stays within the
// local-reference capacity.
void copyimages(JNIEnv* env, glyphset& set, jobjectArray images) {
    // A null images array gives a set with no images, and then every lookup refuses.
    const int32_t count = images != nullptr ? env->GetArrayLength(images) : 0;
    set.images = allocatedmemoryarray(count);
    for (int32_t i = 0; i < count; ++i) {
        auto element = static_cast<jbyteArray>(env->GetObjectArrayElement(images, i));
        {
            arrayelements<jbyte, pinmode::abort> bytes(element);
            const jint length = bytes.length();
            // A zero-length image still gets a block; the copy is skipped.
            set.images[i] = set.manager->allocatearray<1, 1>(length);
            if (length > 0) std::memcpy(set.images[i].data, bytes.elements, size_t(length));
        }
        env->DeleteLocalRef(element);
    }
}

// The pinned metrics into the set, in the order the set keeps them.
void copymetrics(glyphset& set, intpin& widths, intpin& heights, intpin& xoffsets, intpin& yoffsets) {
    set.widths = copyjavaarray(widths, *set.manager);
    set.heights = copyjavaarray(heights, *set.manager);
    set.yoffsets = copyjavaarray(yoffsets, *set.manager);
    set.xoffsets = copyjavaarray(xoffsets, *set.manager);
}

}  // namespace

allocatedmemory copypalette(arrayelements<jint, pinmode::abort>& palette, memorymanager& manager) {
    const jint length = palette.length();
    // At least paletteentries entries: a Java palette of 16 ints gets 256, a longer one keeps its
    // own length.
    allocatedmemory copy = manager.allocatearray<4, 4>(std::max(length, paletteentries));
    uint32_t* entries = copy.as<uint32_t>();
    // Zeroed first, so the entries past Java's length read 0.
    std::fill_n(entries, std::max(length, paletteentries), 0u);
    if (length > 0) std::memcpy(entries, palette.elements, size_t(length) * 4);
    return copy;
}

std::unique_ptr<glyphset> buildglyphset(JNIEnv* env, jobject pool, jobjectArray images, jintArray widths,
                                        jintArray heights, jintArray xoffsets, jintArray yoffsets) {
    memorypool& manager = requirenativeid<javaclass::fa, memorypool>(env, pool);
    intpin w(widths), h(heights), x(xoffsets), y(yoffsets);
    auto set = std::make_unique<glyphset>(&manager);
    // The metrics are copied before the images.
    copymetrics(*set, w, h, x, y);
    copyimages(env, *set, images);
    return set;
}

std::unique_ptr<paletteglyphset> buildpaletteglyphset(JNIEnv* env, jobject pool, jobjectArray images,
                                                      jintArray palette, jintArray widths, jintArray heights,
                                                      jintArray xoffsets, jintArray yoffsets) {
    memorypool& manager = requirenativeid<javaclass::fa, memorypool>(env, pool);
    intpin p(palette), w(widths), h(heights), x(xoffsets), y(yoffsets);
    auto set = std::make_unique<paletteglyphset>(&manager);
    set->palette = copypalette(p, manager);
    copymetrics(*set, w, h, x, y);
    copyimages(env, *set, images);
    return set;
}

}  // namespace rastel
