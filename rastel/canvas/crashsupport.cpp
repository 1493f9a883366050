// While a context lives, a hardware fault inside a renderer native on the
// thread that created the first live context is written to a minidump by
// Breakpad's in-process handler (`eh`) and raised as NativeError with the
// dump's path. On other threads, and when no context lives, the fault handlers
// (crash/faulthandler.h) leave it to the native frame's catch-all.
#include "rastel/canvas/crashsupport.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "client/linux/handler/exception_handler.h"
#include "platform/support/always_assert.h"
#include "rastel/canvas/crash/dumpfolder.h"
#include "rastel/canvas/crash/faulthandler.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

namespace {

int32_t livecontexts = 0;
google_breakpad::ExceptionHandler* eh = nullptr;
// The thread whose faults become minidumps; 0 while no context lives.
std::atomic<pid_t> installingthread{0};
// Breakpad keeps one crash context and one file name: one dump at a time.
std::mutex dumplock;
thread_local bool writingdump = false;
// The path of the most recent minidump, set by minidumpwritten.
std::string dumppath;

// Breakpad's minidump callback. Breakpad names the file "%s/%s.dmp" from the
// dump folder and the dump's id (a fresh GUID).
bool minidumpwritten(const google_breakpad::MinidumpDescriptor& descriptor, void*, bool succeeded) {
    dumppath = descriptor.path();
    return succeeded;
}

// Writes a minidump of the fault and returns its path, also when Breakpad
// could not write it; throws when the request itself fails. Needs dumplock.
std::string writeminidump(const crash::faultrecord& fault) {
    struct flag {
        flag() { writingdump = true; }
        ~flag() { writingdump = false; }
    } writing;
    siginfo_t info = fault.info;
    ucontext_t context = fault.context;
    context.uc_mcontext.fpregs = &context.__fpregs_mem;
    dumppath.clear();
    eh->HandleSignal(fault.signal, &info, &context);
    std::string path = dumppath;
    // Breakpad reuses the file name; a fresh descriptor gives the next dump a new id.
    eh->set_minidump_descriptor(google_breakpad::MinidumpDescriptor(eh->minidump_descriptor().directory()));
    return path;
}

void translatehardwarefault(const crash::faultrecord& fault) {
    // A fault while a dump is written, on another thread, or after the last
    // context: left to the catch-all.
    if (writingdump || installingthread.load() != gettid()) return;
    std::lock_guard<std::mutex> lock(dumplock);
    if (eh == nullptr) return;
    std::string path;
    try {
        path = writeminidump(fault);
    } catch (...) {
        throw new RuntimeException();
    }
    throw new NativeError(path.c_str());
}

}  // namespace

void installcrashhandler(JNIEnv* env) {
    livecontexts += 1;
    if (livecontexts != 1) return;
    try {
        const std::string& folder = getdumpfolder(env);
        ALWAYS_ASSERT(eh == nullptr);
        eh = new google_breakpad::ExceptionHandler(google_breakpad::MinidumpDescriptor(folder), nullptr,
                                                   minidumpwritten, nullptr, false /* install handlers */, -1);
        installingthread = gettid();
        crash::installfaulthandlers(translatehardwarefault);
    } catch (...) {
        livecontexts -= 1;
        throw;
    }
}

void uninstallcrashhandler() {
    livecontexts -= 1;
    if (livecontexts != 0) return;
    installingthread = 0;
    std::lock_guard<std::mutex> lock(dumplock);
    delete eh;
    eh = nullptr;
}

}  // namespace rastel
