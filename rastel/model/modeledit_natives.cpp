// JNI natives of Java class `j`: function mask, copies and edits.
#include "rastel/model/modelnative.h"

using namespace rastel;

extern "C" {

// Copies this model into target, taking private arrays via spare's blocks.
JNIEXPORT void JNICALL Java_j_ua(JNIEnv* env, jobject self, jobject target, jobject spare, jint mask,
                                 jboolean extrafacetypes, jboolean preparelighting) {
    onmodel(env, self, [&](model& source) {
        model& to = requiremodel(env, target);
        model& with = requiremodel(env, spare);
        model::copy(source, to, with, static_cast<uint32_t>(mask), flag(extrafacetypes), flag(preparelighting));
    });
}

JNIEXPORT jint JNICALL Java_j_va(JNIEnv* env, jobject self) {
    return onmodel<jint>(env, self, [](model& m) { return static_cast<jint>(m.functionmask); });
}

JNIEXPORT void JNICALL Java_j_G(JNIEnv* env, jobject self, jint mask) {
    onmodel(env, self, [&](model& m) { m.setfunctionmask(static_cast<uint32_t>(mask)); });
}

JNIEXPORT void JNICALL Java_j_TA(JNIEnv* env, jobject self) {
    onmodel(env, self, [](model& m) { m.invalidatecolours(); });
}

JNIEXPORT void JNICALL Java_j_O(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotatey(angle); });
}
JNIEXPORT void JNICALL Java_j_EA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotateywithnormals(angle); });
}
JNIEXPORT void JNICALL Java_j_UA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotatex(angle); });
}
JNIEXPORT void JNICALL Java_j_t(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotatexwithnormals(angle); });
}
JNIEXPORT void JNICALL Java_j_fa(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotatez(angle); });
}
JNIEXPORT void JNICALL Java_j_IA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) { m.rotatezwithnormals(angle); });
}
JNIEXPORT void JNICALL Java_j_K(JNIEnv* env, jobject self, jint dx, jint dy, jint dz) {
    onmodel(env, self, [&](model& m) { m.translate(dx, dy, dz); });
}
JNIEXPORT void JNICALL Java_j_S(JNIEnv* env, jobject self) {
    onmodel(env, self, [](model& m) { m.mirror(); });
}
JNIEXPORT void JNICALL Java_j_v(JNIEnv* env, jobject self, jint sx, jint sy, jint sz) {
    onmodel(env, self, [&](model& m) { m.scale(sx, sy, sz); });
}
JNIEXPORT void JNICALL Java_j_q(JNIEnv* env, jobject self, jint oldcolour, jint newcolour) {
    onmodel(env, self, [&](model& m) { m.recolour(oldcolour, newcolour); });
}
JNIEXPORT void JNICALL Java_j_DA(JNIEnv* env, jobject self, jint oldtexture, jint newtexture) {
    onmodel(env, self, [&](model& m) { m.retexture(oldtexture, newtexture); });
}

}  // extern "C"
