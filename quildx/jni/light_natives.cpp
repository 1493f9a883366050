// Natives of quildx.D3DLIGHT: a light record in native memory that Java fills
// member by member and hands to IDirect3DDevice.SetLight. Each setter writes
// only the members it names; a 0 handle is ignored.
#include <new>

#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"

using namespace quildx;

extern "C" {

// A zero-filled record, or 0 when it cannot be allocated.
JNIEXPORT jlong JNICALL Java_quildx_D3DLIGHT_Create(JNIEnv*, jclass) {
    // new (std::nothrow) yields null instead of throwing, and tohandle turns null into 0, so Java
    // sees 0 on failure. The value-initializing braces zero every member, so a member Java never
    // sets reads as 0.
    return guarded<jlong>(0, [] { return tohandle(new (std::nothrow) D3DLIGHT9{}); });
}

// The record is freed with delete, matching the new in Create; after this the handle names freed
// memory and must not reach any other native.
JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_Destroy(JNIEnv*, jclass, jlong light) {
    onvalue<D3DLIGHT9, void>(light, [](D3DLIGHT9& l) { delete &l; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetType(JNIEnv*, jclass, jlong light, jint type) {
    // The jint is reinterpreted as the DWORD light type with no range check, so any value is
    // stored unchanged.
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Type = DWORD(type); });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetDiffuse(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                       jfloat a) {
    // Colour components are stored as given, in r, g, b, a order, with no clamping to 0..1.
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Diffuse = {r, g, b, a}; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetSpecular(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                        jfloat a) {
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Specular = {r, g, b, a}; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetAmbient(JNIEnv*, jclass, jlong light, jfloat r, jfloat g, jfloat b,
                                                       jfloat a) {
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Ambient = {r, g, b, a}; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetPosition(JNIEnv*, jclass, jlong light, jfloat x, jfloat y, jfloat z) {
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Position = {x, y, z}; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetDirection(JNIEnv*, jclass, jlong light, jfloat x, jfloat y, jfloat z) {
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Direction = {x, y, z}; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetRange(JNIEnv*, jclass, jlong light, jfloat range) {
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) { l.Range = range; });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetAttenuation(JNIEnv*, jclass, jlong light, jfloat attenuation0,
                                                           jfloat attenuation1, jfloat attenuation2) {
    // The three attenuation factors are written together; Range, Position and the other members
    // keep whatever was last set.
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) {
        l.Attenuation0 = attenuation0;
        l.Attenuation1 = attenuation1;
        l.Attenuation2 = attenuation2;
    });
}

JNIEXPORT void JNICALL Java_quildx_D3DLIGHT_SetSpotParams(JNIEnv*, jclass, jlong light, jfloat falloff, jfloat theta,
                                                          jfloat phi) {
    // Falloff, Theta and Phi are stored as given, with no unit conversion and no check of one
    // angle against the other.
    onvalue<D3DLIGHT9, void>(light, [&](D3DLIGHT9& l) {
        l.Falloff = falloff;
        l.Theta = theta;
        l.Phi = phi;
    });
}

}  // extern "C"
