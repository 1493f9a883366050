// JNI natives of Java class `na` that drive the ground's point lights.
#include <jni.h>

#include "rastel/ground/ground.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/objectinuse.h"

using namespace rastel;

// The mask is checked against the entries the light's walk reads before it
// is pinned. Adding and removing lights splits tiles and rewrites the light
// lists and records: refused while another native in progress holds the
// ground and may be reading them.
extern "C" JNIEXPORT void JNICALL Java_na_O(JNIEnv* env, jobject self, jint id, jint x, jint y, jint z, jint radius,
                                            jint colour, jintArray mask) {
    nativeframe(env, [&] {
        ground& g = requirenativeid<javaclass::na, ground>(env, self);
        refusereshape(g);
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
    nativeframe(env, [&] {
        ground& g = requirenativeid<javaclass::na, ground>(env, self);
        refusereshape(g);
        g.removelight(id);
    });
}
