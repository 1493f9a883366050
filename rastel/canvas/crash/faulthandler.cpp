#include "rastel/canvas/crash/faulthandler.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>

#include "rastel/jni/nativeframe.h"

extern "C" void rastelfaultlanding();  // faultlanding.cpp

namespace rastel::crash {

namespace {

std::atomic<faulttranslator> currenttranslator{nullptr};

constexpr int handledsignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousactions[std::size(handledsignals)];
std::once_flag installonce;
std::atomic<bool> installed{false};

// The renderer's executable segment: [codebegin, codeend).
uintptr_t codebegin = 0;
uintptr_t codeend = 0;

// The x86-64 ABI lets a function use 128 bytes below its stack pointer.
constexpr uintptr_t redzone = 128;
// Kept free below the handler's own frame when the record goes on the same
// stack, for the calls the handler makes while it fills the record.
constexpr uintptr_t handlerroom = 4096;
// Stack the landing routine needs below the record: the translator, the
// unwinder and a minidump request. A fault there is a stack overflow, which
// the landing routine could not survive.
constexpr uintptr_t landingroom = 64 * 1024;

int findsegment(dl_phdr_info* info, size_t, void*) {
    const uintptr_t inside = reinterpret_cast<uintptr_t>(&rastelfaultlanding);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
        const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        const uintptr_t end = begin + header.p_memsz;
        if (inside >= begin && inside < end) {
            codebegin = begin;
            codeend = end;
            return 1;
        }
    }
    return 0;
}

int slotof(int signal) {
    for (size_t i = 0; i < std::size(handledsignals); ++i) {
        if (handledsignals[i] == signal) return static_cast<int>(i);
    }
    return 0;
}

bool israisedinrenderer(const siginfo_t* info, const ucontext_t* context) {
    if (info->si_code <= 0) return false;  // sent by a process, not raised by an instruction
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int depth = nativedepth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (depth <= 0) return false;
    const uintptr_t pc = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
    return pc >= codebegin && pc < codeend;
}

// Copies the fault into a record on the faulting stack and makes the thread
// resume in the landing routine, with the record at its stack pointer.
bool redirecttolanding(int signal, const siginfo_t* info, ucontext_t* context) {
    greg_t* registers = context->uc_mcontext.gregs;
    const uintptr_t sp = static_cast<uintptr_t>(registers[REG_RSP]);
    uintptr_t top = sp - redzone;
    stack_t altstack;
    if (sigaltstack(nullptr, &altstack) == 0 && (altstack.ss_flags & SS_ONSTACK) == 0) {
        // This handler runs on the faulting stack: go below its own frame.
        const uintptr_t here = reinterpret_cast<uintptr_t>(&altstack);
        if (here - handlerroom < top) top = here - handlerroom;
    }
    const uintptr_t recordaddress = (top - sizeof(faultrecord)) & ~uintptr_t{15};
    if (signal == SIGSEGV || signal == SIGBUS) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
        if (address >= recordaddress - landingroom && address < sp + 4096) return false;
    }

    auto* record = reinterpret_cast<faultrecord*>(recordaddress);
    record->faultsp = sp;
    record->faultpc = static_cast<uintptr_t>(registers[REG_RIP]);
    record->signal = signal;
    std::memcpy(&record->info, info, sizeof(siginfo_t));
    std::memcpy(&record->context, context, sizeof(ucontext_t));
    if (context->uc_mcontext.fpregs != nullptr) {
        std::memcpy(&record->context.__fpregs_mem, context->uc_mcontext.fpregs,
                    sizeof(record->context.__fpregs_mem));
    }
    record->context.uc_mcontext.fpregs = &record->context.__fpregs_mem;

    registers[REG_RSP] = static_cast<greg_t>(recordaddress);
    registers[REG_RIP] = reinterpret_cast<greg_t>(&rastelfaultlanding);
    return true;
}

// Hands the signal on as if this handler had never been installed.
void forward(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = previousactions[slotof(signal)];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN && info->si_code <= 0) return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: restore it and let the signal take effect again.
    // A fault repeats when its instruction runs again; a sent signal is
    // raised anew and delivered when this handler returns. With libjsig the
    // JVM's handler then meets a default chained action and reports a crash.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) raise(signal);
}

void onfault(int signal, siginfo_t* info, void* context) {
    const int savederrno = errno;
    auto* ucontext = static_cast<ucontext_t*>(context);
    if (!(israisedinrenderer(info, ucontext) && redirecttolanding(signal, info, ucontext))) {
        forward(signal, info, context);
    }
    errno = savederrno;
}

void install() {
    dl_iterate_phdr(findsegment, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onfault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(handledsignals); ++i) {
        // The previous action is read before ours can run.
        sigaction(handledsignals[i], nullptr, &previousactions[i]);
        sigaction(handledsignals[i], &action, nullptr);
    }
    installed = true;
}

// The handlers point into this library: they go when it is unloaded.
struct uninstallatunload {
    ~uninstallatunload() {
        if (!installed) return;
        for (size_t i = 0; i < std::size(handledsignals); ++i) {
            sigaction(handledsignals[i], &previousactions[i], nullptr);
        }
    }
} uninstaller;

}  // namespace

void installfaulthandlers(faulttranslator translator) {
    currenttranslator = translator;
    std::call_once(installonce, install);
}

}  // namespace rastel::crash

// Called by the landing routine on the faulting thread, after the signal
// handler has returned and the thread's signal mask is back.
extern "C" [[noreturn]] __attribute__((used)) void rastelraisefault(const rastel::crash::faultrecord* record) {
    using namespace rastel::crash;
    if (faulttranslator translator = currenttranslator.load()) translator(*record);
    throw hardwarefault{record->signal};
}
