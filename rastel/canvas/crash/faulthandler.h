// Signal handlers that turn hardware faults inside the renderer's natives
// into C++ exceptions (SIGSEGV, SIGBUS, SIGFPE, SIGILL).
//
// A signal is translated only when the kernel raised it for an instruction
// (si_code > 0), a renderer native runs on the thread (nativedepth > 0, not
// inside a call into Java) and the faulting instruction lies in the renderer's
// own executable segment. The handler then leaves by pointing the saved
// instruction pointer at a landing routine: once the kernel has restored the
// thread's signal mask, the routine throws from a frame that unwinds into the
// faulting one (the renderer is built with -fnon-call-exceptions). Every other
// signal goes to the handler that was there before, with the same arguments:
// the JVM's, or, with libjsig preloaded, the default action.
#pragma once
#include "rastel/canvas/crash/faultrecord.h"

namespace rastel::crash {

// Thrown for a hardware fault that the translator left alone; the native
// frame's catch-all raises java/lang/RuntimeException "System exception occured".
struct hardwarefault {
    int signal;
};

// Runs on the faulting thread in the landing routine, outside the signal
// handler, and may throw an exception of its own. When it returns,
// hardwarefault is thrown.
using faulttranslator = void (*)(const faultrecord& fault);

// Installs the handlers the first time and makes translator the one the
// landing routine calls. The handlers stay while the library is loaded, so a
// fault after the last context is gone still reaches the catch-all.
void installfaulthandlers(faulttranslator translator);

}  // namespace rastel::crash
