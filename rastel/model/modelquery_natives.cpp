// JNI natives of Java class `j`: bounds, fields and queries.
#include "rastel/model/modelnative.h"

using namespace rastel;

namespace {

// A bounds field, computed first when the bounds are stale; sign-extended.
template <int16_t model::*field>
jint bound(JNIEnv* env, jobject self) {
    return onmodel<jint>(env, self, [](model& m) {
        if (m.boundsvalid == 0) m.calculatebounds();
        return static_cast<jint>(m.*field);
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_j_MA(JNIEnv* env, jobject self) { return bound<&model::xzradius>(env, self); }
JNIEXPORT jint JNICALL Java_j_ra(JNIEnv* env, jobject self) { return bound<&model::radius>(env, self); }
JNIEXPORT jint JNICALL Java_j_LA(JNIEnv* env, jobject self) { return bound<&model::minx>(env, self); }
JNIEXPORT jint JNICALL Java_j_RA(JNIEnv* env, jobject self) { return bound<&model::maxx>(env, self); }
JNIEXPORT jint JNICALL Java_j_pa(JNIEnv* env, jobject self) { return bound<&model::miny>(env, self); }
JNIEXPORT jint JNICALL Java_j_N(JNIEnv* env, jobject self) { return bound<&model::maxy>(env, self); }
JNIEXPORT jint JNICALL Java_j_da(JNIEnv* env, jobject self) { return bound<&model::minz>(env, self); }
JNIEXPORT jint JNICALL Java_j_D(JNIEnv* env, jobject self) { return bound<&model::maxz>(env, self); }

// Stored only: computed colours, bounds and normals stay as they are.
JNIEXPORT void JNICALL Java_j_W(JNIEnv* env, jobject self, jint value) {
    onmodel(env, self, [&](model& m) { m.lightnessscale = value; });
}
JNIEXPORT void JNICALL Java_j_C(JNIEnv* env, jobject self, jint value) {
    onmodel(env, self, [&](model& m) { m.contrast = value; });
}
JNIEXPORT jint JNICALL Java_j_BA(JNIEnv* env, jobject self) {
    return onmodel<jint>(env, self, [](model& m) { return m.lightnessscale; });
}
JNIEXPORT jint JNICALL Java_j_ga(JNIEnv* env, jobject self) {
    return onmodel<jint>(env, self, [](model& m) { return m.contrast; });
}
JNIEXPORT jboolean JNICALL Java_j_XA(JNIEnv* env, jobject self) {
    return onmodel<jboolean>(env, self, [](model& m) {
        return jboolean(m.hastranslucency != 0 || !m.facealphas.isnull());
    });
}
JNIEXPORT jboolean JNICALL Java_j_m(JNIEnv* env, jobject self) {
    return onmodel<jboolean>(env, self, [](model& m) { return jboolean(m.hasscrollingtexture != 0); });
}

// Resets the animation origin when the model has vertex labels.
JNIEXPORT jboolean JNICALL Java_j_QA(JNIEnv* env, jobject self) {
    return onmodel<jboolean>(env, self, [](model& m) {
        if (m.vertexlabels.ranges.isnull()) return jboolean(JNI_FALSE);
        m.originx = m.originy = m.originz = 0.0f;
        return jboolean(JNI_TRUE);
    });
}

// Looks the model up and returns null; the array is not read.
JNIEXPORT jobject JNICALL Java_j_FA(JNIEnv* env, jobject self, jfloatArray) {
    return onmodel<jobject>(env, self, [](model&) -> jobject { return nullptr; });
}

}  // extern "C"
