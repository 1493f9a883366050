// Crash-dump support: while at least one render context is alive, hardware
// faults inside the renderer's natives become a minidump and a NativeError.
#pragma once
#include <jni.h>

namespace rastel {

// Counts a new live context; the first one installs the support.
void installcrashhandler(JNIEnv* env);
// Counts a context as gone; the last one removes the support.
void uninstallcrashhandler();

}  // namespace rastel
