// Natives of quildx.D3DLIGHT: a light record in native memory that Java fills
// member by member and hands to IDirect3DDevice.SetLight. Each setter writes
// only the members it names; a 0 handle is ignored.
#include <new>

#include "quildx/jni/handles.h"

using namespace quildx;

namespace {
D3DLIGHT9* lightof(jlong handle) { return fromhandle<D3DLIGHT9>(handle); }
}  // namespace

extern "C" {

// A zero-filled record, or 0 when it cannot be allocated.
JNIEXPORT jlong JNICALL Java_quildx_D3DLIGHT_Create(JNIEnv*, jclass) {
    return tohandle(new (std::nothrow) D3DLIGHT9{});
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_Destroy(JNIEnv*, jclass, jlong light) { delete lightof(light); }

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetType(JNIEnv*, jclass, jlong light, jint type) {
    if (D3DLIGHT9* l = lightof(light)) l->Type = DWORD(type);
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetDiffuse(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                       jfloat a) {
    if (D3DLIGHT9* l = lightof(light)) l->Diffuse = {r, g, b, a};
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetSpecular(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                        jfloat a) {
    if (D3DLIGHT9* l = lightof(light)) l->Specular = {r, g, b, a};
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetAmbient(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                       jfloat a) {
    if (D3DLIGHT9* l = lightof(light)) l->Ambient = {r, g, b, a};
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetPosition(JNIEnv*, jclass, jlong light, jfloat x, jfloat y, jfloat z) {
    if (D3DLIGHT9* l = lightof(light)) l->Position = {x, y, z};
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetDirection(JNIEnv*, jclass, jlong light, jfloat x, jfloat y, jfloat z) {
    if (D3DLIGHT9* l = lightof(light)) l->Direction = {x, y, z};
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetRange(JNIEnv*, jclass, jlong light, jfloat range) {
    if (D3DLIGHT9* l = lightof(light)) l->Range = range;
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetAttenuation(JNIEnv*, jclass, jlong light, jfloat attenuation0,
                                                           jfloat attenuation1, jfloat attenuation2) {
    if (D3DLIGHT9* l = lightof(light)) {
        l->Attenuation0 = attenuation0;
        l->Attenuation1 = attenuation1;
        l->Attenuation2 = attenuation2;
    }
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetSpotParams(JNIEnv*, jclass, jlong light, jfloat falloff, jfloat theta,
                                                          jfloat phi) {
    if (D3DLIGHT9* l = lightof(light)) {
        l->Falloff = falloff;
        l->Theta = theta;
        l->Phi = phi;
    }
}

}  // extern "C"
