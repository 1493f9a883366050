// JNI natives of Java class `na` that drive the ground's point lights.
#include <jni.h>

#include "rastel/ground/ground.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

// The mask is checked against the entries the light's walk reads before it
// is pinned.
extern "C" JNIEXPORT void JNICALL Java_na_O(JNIEnv* env, jobject self, jint id, jint x, jint y, jint z, jint radius,
                                            jint colour, jintArray mask) {
    nativeframe(env, [&] {
        ground& g = requirenativeid<javaclass::na, ground>(env, self);
        if (mask == nullptr) throw new NullPointerException();
        const jint length = env->GetArrayLength(mask);
        checkrange(0, g.lightmaskentries(x, z, radius), length);
        arrayelements<jint, pinmode::abort> pinned(mask);
        g.addlight(id, x, y, z, radius, static_cast<uint32_t>(colour), pinned.elements, length);
    });
}

// One value per light in use, oldest first; the array may be null (or short)
// only while no light is in use.
extern "C" JNIEXPORT void JNICALL Java_na_i(JNIEnv* env, jobject self, jfloatArray intensities) {
    nativeframe(env, [&] {
        ground& g = requirenativeid<javaclass::na, ground>(env, self);
        const int32_t inuse = g.lightsinuse();
        if (inuse == 0) return;
        checkedpin<jfloat, pinmode::abort> values(intensities, inuse);
        g.setlightintensities(values.elements, values.length);
    });
}

extern "C" JNIEXPORT void JNICALL Java_na_W(JNIEnv* env, jobject self, jint id) {
    nativeframe(env, [&] { requirenativeid<javaclass::na, ground>(env, self).removelight(id); });
}
