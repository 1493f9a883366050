// The X11 window of an AWT component, through JAWT; 0 on any failure or
// without a display. Exported under its plain name for the Direct3D binding.
#pragma once
#include <jni.h>

extern "C" __attribute__((visibility("default"))) jlong getWindowHandle(JNIEnv* env, jobject component);
