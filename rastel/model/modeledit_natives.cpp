// JNI natives of Java class `j`: function mask, copies and edits.
//
// A native that would change a model's counts or drop, replace or add its
// arrays calls refusereshape first: another native working on the same
// model (a draw, a copy, light sharing) reads them across its callback, in
// which Java may call this one. Edits that only move vertices or rewrite
// values in place need no such check.
#include "rastel/model/functionmask.h"
#include "rastel/model/modelnative.h"

using namespace rastel;

extern "C" {

// Copies this model into target, taking private arrays via spare's blocks.
// The source only gains derived data it lacked.
JNIEXPORT void JNICALL Java_j_ua(JNIEnv* env, jobject self, jobject target, jobject spare, jint mask,
                                 jboolean extrafacetypes, jboolean preparelighting) {
    onmodel(env, self, [&](model& source) {
        model& to = requiremodel(env, target);
        model& with = requiremodel(env, spare);
        refusereshape(to);
        if (model::copytakesprivate(static_cast<uint32_t>(mask))) refusereshape(with);
        model::copy(source, to, with, static_cast<uint32_t>(mask), flag(extrafacetypes), flag(preparelighting));
    });
}

JNIEXPORT jint JNICALL Java_j_va(JNIEnv* env, jobject self) {
    return onmodel<jint>(env, self, [](model& m) { return static_cast<jint>(m.functionmask); });
}

JNIEXPORT void JNICALL Java_j_G(JNIEnv* env, jobject self, jint mask) {
    onmodel(env, self, [&](model& m) {
        // Dropping FM_SHARELIGHT computes the colours (and normals) afresh.
        // A widening mask raises IllegalArgumentException before any refusal.
        requirenarrower(m.functionmask, static_cast<uint32_t>(mask));
        if (m.maskdropssharelight(static_cast<uint32_t>(mask))) refusereshape(m);
        m.setfunctionmask(static_cast<uint32_t>(mask));
    });
}

JNIEXPORT void JNICALL Java_j_TA(JNIEnv* env, jobject self) {
    onmodel(env, self, [](model& m) {
        // Only after a colour step, and while the colours can be computed again.
        if (m.invalidatingdropscolours()) refusereshape(m);
        m.invalidatecolours();
    });
}

JNIEXPORT void JNICALL Java_j_O(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        refusereshape(m);  // drops the normals
        m.rotatey(angle);
    });
}
JNIEXPORT void JNICALL Java_j_EA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        refusereshape(m);  // drops the colours, or the normals when there are none yet
        m.rotateywithnormals(angle);
    });
}
JNIEXPORT void JNICALL Java_j_UA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        refusereshape(m);  // drops the normals
        m.rotatex(angle);
    });
}
JNIEXPORT void JNICALL Java_j_t(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        if (m.normals.isnull()) refusereshape(m);  // with normals it turns them in place
        m.rotatexwithnormals(angle);
    });
}
JNIEXPORT void JNICALL Java_j_fa(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        refusereshape(m);  // drops the normals
        m.rotatez(angle);
    });
}
JNIEXPORT void JNICALL Java_j_IA(JNIEnv* env, jobject self, jint angle) {
    onmodel(env, self, [&](model& m) {
        if (m.normals.isnull()) refusereshape(m);  // with normals it turns them in place
        m.rotatezwithnormals(angle);
    });
}
JNIEXPORT void JNICALL Java_j_K(JNIEnv* env, jobject self, jint dx, jint dy, jint dz) {
    onmodel(env, self, [&](model& m) { m.translate(dx, dy, dz); });
}
JNIEXPORT void JNICALL Java_j_S(JNIEnv* env, jobject self) {
    onmodel(env, self, [](model& m) {
        refusereshape(m);  // drops the colours
        m.mirror();
    });
}
JNIEXPORT void JNICALL Java_j_v(JNIEnv* env, jobject self, jint sx, jint sy, jint sz) {
    onmodel(env, self, [&](model& m) { m.scale(sx, sy, sz); });
}
JNIEXPORT void JNICALL Java_j_q(JNIEnv* env, jobject self, jint oldcolour, jint newcolour) {
    onmodel(env, self, [&](model& m) {
        refusereshape(m);  // drops the colours
        m.recolour(oldcolour, newcolour);
    });
}
JNIEXPORT void JNICALL Java_j_DA(JNIEnv* env, jobject self, jint oldtexture, jint newtexture) {
    onmodel(env, self, [&](model& m) {
        // Drops the colours when the textures' descriptions differ, which
        // only the lookups (calls into Java) tell.
        if (!m.textureids.isnull()) refusereshape(m);
        m.retexture(oldtexture, newtexture);
    });
}

}  // extern "C"
