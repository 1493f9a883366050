// Crash-dump support: while at least one render context is alive, a hardware
// fault inside a renderer native on the thread that created the first live
// context becomes a minidump in the dump folder and a NativeError with its
// path; on other threads it becomes RuntimeException "System exception occured".
#pragma once
#include <jni.h>

namespace rastel {

// Counts a new live context; the first one installs the support.
void installcrashhandler(JNIEnv* env);
// Counts a context as gone; the last one removes the support.
void uninstallcrashhandler();

}  // namespace rastel
