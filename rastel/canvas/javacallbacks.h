// The callback methods of Java class `ia`, looked up by every context
// construction (a later lookup stores the same identifiers again).
#pragma once
#include <jni.h>

namespace rastel {

struct javacallbackmethods {
    jmethodID textureinfo = nullptr;  // "sa" (S)Z
    jmethodID texture = nullptr;      // "IA" (S)Z
    jmethodID space = nullptr;        // "l" ()V
    jmethodID newobject = nullptr;    // "U" ()Ljava/lang/Object;
};
extern javacallbackmethods callbackmethods;

// FindClass "ia" and GetMethodID of the four callbacks. False with the Java
// lookup error pending when one is missing; the stored identifiers are then
// left as they were.
bool lookupcallbackmethods(JNIEnv* env);

}  // namespace rastel
