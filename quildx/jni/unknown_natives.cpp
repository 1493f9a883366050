// Natives of quildx.IUnknown: the reference counts of every Direct3D object
// Java holds (not device contexts or light records, which have Destroy).
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"

using namespace quildx;

extern "C" {

JNIEXPORT jint JNICALL Java_quildx_IUnknown_AddRef(JNIEnv*, jclass, jlong object) {
    return onvalue<d3d9::IUnknown, jint>(object, [](d3d9::IUnknown& unknown) { return unknown.AddRef(); });
}

JNIEXPORT jint JNICALL Java_quildx_IUnknown_Release(JNIEnv*, jclass, jlong object) {
    return onvalue<d3d9::IUnknown, jint>(object, [](d3d9::IUnknown& unknown) { return unknown.Release(); });
}

}  // extern "C"
