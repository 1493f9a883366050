// What the signal handler keeps of a hardware fault for the code that turns
// it into a C++ exception. The record lives on the faulting thread's stack,
// below the faulting frame, and the landing routine's unwind information reads
// its first two fields, so their offsets are fixed.
#pragma once
#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace rastel::crash {

struct faultrecord {
    uintptr_t faultsp;  // stack pointer of the faulting frame
    uintptr_t faultpc;  // the faulting instruction
    int signal;
    siginfo_t info;
    ucontext_t context;  // as delivered; its floating-point state is in context.__fpregs_mem
};

static_assert(offsetof(faultrecord, faultsp) == 0, "read by the landing routine's unwind rules");
static_assert(offsetof(faultrecord, faultpc) == 8, "read by the landing routine's unwind rules");

}  // namespace rastel::crash
