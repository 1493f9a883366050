// Natives of tavrin.hardware_info.HardwareInfo. Each gathers afresh; the
// string natives return null exactly when their gatherer found nothing.
#include <jni.h>

#include <vector>

#include "tavrin/hardware_info/cpuinfo.h"
#include "tavrin/jni/nativeframe.h"
#include "tavrin/hardware_info/dxdiaginfo.h"
#include "tavrin/hardware_info/openglstrings.h"
#include "tavrin/hardware_info/propertylist.h"

using namespace tavrin::hardware_info;
using tavrin::jni::nativecall;

namespace {

// name 0, value 0, name 1, value 1, …; null with an exception pending when
// Java runs out of memory.
jobjectArray tojavapairs(JNIEnv* env, const PropertyList& list) {
    jclass stringclass = env->FindClass("java/lang/String");
    if (stringclass == nullptr) return nullptr;
    // Two slots per property, filled in order below; the length is fixed here.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(list.size() * 2), stringclass, nullptr);
    // Local references are deleted as soon as they have been used, so a long list does not fill
    // the native frame's local reference table.
    env->DeleteLocalRef(stringclass);
    if (array == nullptr) return nullptr;
    jsize index = 0;
    for (const auto& [name, value] : list) {
        for (const std::u16string* text : {&name, &value}) {
            // jchar and char16_t are both 16-bit UTF-16 units, and size() counts units, not
            // characters.
            jstring string = env->NewString(reinterpret_cast<const jchar*>(text->data()), static_cast<jsize>(text->size()));
            // The null reaches Java with the pending exception once the native returns.
            if (string == nullptr) return nullptr;
            env->SetObjectArrayElement(array, index++, string);
            env->DeleteLocalRef(string);
        }
    }
    return array;
}

}  // namespace

extern "C" {

JNIEXPORT jintArray JNICALL Java_tavrin_hardware_1info_HardwareInfo_getCPUInfo(JNIEnv* env, jclass) {
    return nativecall<jintArray>(env, nullptr, [&]() -> jintArray {
        CPUInfo info;
        fillCPUInfo(info);
        // Same order as the fields of CPUInfo and the Java int[7].
        const jint fields[7] = {info.logicalProcessors, info.processorCount, info.clockMHz, info.simdLevel,
                                info.vendor,            info.modelCode,      info.physicalMemoryMB};
        jintArray array = env->NewIntArray(7);
        // NewIntArray gives null with OutOfMemoryError pending, and that null is returned as it
        // is.
        if (array != nullptr) env->SetIntArrayRegion(array, 0, 7, fields);
        return array;
    });
}

JNIEXPORT jobjectArray JNICALL Java_tavrin_hardware_1info_HardwareInfo_getOpenGLProps(JNIEnv* env, jclass) {
    return nativecall<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
        PropertyList list;
        // False when no string could be read, so Java gets null rather than an empty array.
        if (!getOpenGLStrings(list)) return nullptr;
        return tojavapairs(env, list);
    });
}

JNIEXPORT jobjectArray JNICALL Java_tavrin_hardware_1info_HardwareInfo_getDXDiagSystemProps(JNIEnv* env, jclass) {
    return nativecall<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
        PropertyList list;
        if (!getDXDiagSystemInfo(list)) return nullptr;
        return tojavapairs(env, list);
    });
}

// One String[] per display device, in the provider's order; the outer array's
// element class is that of the first inner array (String[]).
JNIEXPORT jobjectArray JNICALL Java_tavrin_hardware_1info_HardwareInfo_getDXDiagDisplayDevicesProps(JNIEnv* env, jclass) {
    return nativecall<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
        std::vector<PropertyList> devices;
        if (!getDXDiagDisplayDevices(devices)) return nullptr;
        // Made only once the first inner array exists, taking its class. getDXDiagDisplayDevices
        // returns true only after adding a list, so the loop runs at least once and outer is set
        // on success.
        jobjectArray outer = nullptr;
        for (size_t i = 0; i < devices.size(); ++i) {
            jobjectArray inner = tojavapairs(env, devices[i]);
            // One failed inner array abandons the whole result.
            if (inner == nullptr) return nullptr;
            if (outer == nullptr) {
                jclass innerclass = env->GetObjectClass(inner);
                outer = env->NewObjectArray(static_cast<jsize>(devices.size()), innerclass, nullptr);
                env->DeleteLocalRef(innerclass);
                if (outer == nullptr) return nullptr;
            }
            env->SetObjectArrayElement(outer, static_cast<jsize>(i), inner);
            // Dropped after storing, as in tojavapairs, to keep the local references few.
            env->DeleteLocalRef(inner);
        }
        return outer;
    });
}

}  // extern "C"
