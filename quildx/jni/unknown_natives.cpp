// Natives of quildx.IUnknown: the reference counts of every Direct3D object
// Java holds (not device contexts or light records, which have Destroy).
#include "quildx/jni/handles.h"

using namespace quildx;

extern "C" {

JNIEXPORT jint JNICALL Java_quildx_IUnknown_AddRef(JNIEnv*, jclass, jlong object) {
    auto* unknown = fromhandle<d3d9::IUnknown>(object);
    return unknown ? jint(unknown->AddRef()) : 0;
}

JNIEXPORT jint JNICALL Java_quildx_IUnknown_Release(JNIEnv*, jclass, jlong object) {
    auto* unknown = fromhandle<d3d9::IUnknown>(object);
    return unknown ? jint(unknown->Release()) : 0;
}

}  // extern "C"
