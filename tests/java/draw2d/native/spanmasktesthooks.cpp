// Test-only: the rows and spans of a span mask, as the draws read them.
#include <jni.h>

#include <vector>

#include "rastel/draw2d/spanmask.h"

using namespace rastel;

// Flattens the spans into pairs: entry 2k is row k's start and 2k + 1 its end, for mask column
// maskx.
extern "C" JNIEXPORT jlongArray JNICALL Java_testhooks_SpanMaskHooks_spans(JNIEnv* env, jclass, jlong handle,
                                                                          jint maskx, jboolean byheight) {
    const auto* mask = reinterpret_cast<const spanmask*>(handle);
    // byheight picks the row count from maskrows::height, otherwise from maskrows::rowstarts; a
    // count of zero gives an empty array.
    int32_t rows = mask->rows(byheight ? maskrows::height : maskrows::rowstarts);
    std::vector<jlong> values;
    for (int32_t k = 0; k < rows; ++k) {
        maskspan s = mask->span(k, maskx);
        values.push_back(s.start);
        values.push_back(s.end);
    }
    jlongArray result = env->NewLongArray(static_cast<jsize>(values.size()));
    // A null from NewLongArray is returned as is, and the region is then never written.
    if (result != nullptr) env->SetLongArrayRegion(result, 0, static_cast<jsize>(values.size()), values.data());
    return result;
}

extern "C" JNIEXPORT jintArray JNICALL Java_testhooks_SpanMaskHooks_size(JNIEnv* env, jclass, jlong handle) {
    const auto* mask = reinterpret_cast<const spanmask*>(handle);
    // Width first, then height.
    const jint values[] = {mask->width, mask->height};
    jintArray result = env->NewIntArray(2);
    if (result != nullptr) env->SetIntArrayRegion(result, 0, 2, values);
    return result;
}
