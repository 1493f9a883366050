// The fault handlers in a plain process: translated faults unwind through the
// faulting frame, everything else reaches the handler that was there before.
#include "rastel/canvas/crash/faulthandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

volatile int* volatile bogus = reinterpret_cast<volatile int*>(16);
volatile int zero = 0;

bool undersanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

struct guard {
    bool* destroyed;
    ~guard() { *destroyed = true; }
};

__attribute__((noinline)) int readbogus(bool* destroyed) {
    guard g{destroyed};
    return *bogus;
}

__attribute__((noinline)) int dividebyzero(bool* destroyed) {
    guard g{destroyed};
    return 7 / zero;
}

// Runs f as a renderer native would; returns the signal of the hardwarefault
// it threw, or 0.
template <class F>
int faultinnative(F&& f) {
    try {
        nativescope scope(nullptr);
        f();
    } catch (crash::hardwarefault& fault) {
        return fault.signal;
    }
    return 0;
}

void printingtranslator(const crash::faultrecord& fault) {
    std::printf("translating %d\n", fault.signal);
}

void previoushandler(int signal, siginfo_t* info, void*) {
    std::fprintf(stderr, "previous handler: %d %d\n", signal, info->si_code > 0);
    _exit(3);
}

class CrashFaultHandler : public ::testing::Test {
protected:
    void SetUp() override {
        if (undersanitizer()) GTEST_SKIP() << "the sanitizers' runtime owns the fault signals";
        // Death tests start a fresh process, whose handlers are not yet installed.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace

TEST_F(CrashFaultHandler, FaultsInsideANativeUnwindThroughTheFaultingFrame) {
    crash::installfaulthandlers(nullptr);
    struct row {
        int (*fault)(bool*);
        int signal;
    } rows[] = {{readbogus, SIGSEGV}, {dividebyzero, SIGFPE}};
    for (const row& r : rows) {
        // Many in a row: the handler leaves the signal unblocked each time.
        for (int i = 0; i < 100; ++i) {
            bool destroyed = false;
            ASSERT_EQ(r.signal, faultinnative([&] { r.fault(&destroyed); }));
            ASSERT_TRUE(destroyed) << "the faulting frame's destructors run";
        }
    }
}

TEST_F(CrashFaultHandler, TheTranslatorRunsBeforeTheThrow) {
    crash::installfaulthandlers(printingtranslator);
    testing::internal::CaptureStdout();
    bool destroyed = false;
    EXPECT_EQ(SIGSEGV, faultinnative([&] { readbogus(&destroyed); }));
    EXPECT_EQ("translating 11\n", testing::internal::GetCapturedStdout());
    crash::installfaulthandlers(nullptr);
}

TEST_F(CrashFaultHandler, TheTranslatorsExceptionReplacesHardwareFault) {
    crash::installfaulthandlers([](const crash::faultrecord&) { throw new NativeError("/tmp/x.dmp"); });
    bool destroyed = false;
    try {
        nativescope scope(nullptr);
        readbogus(&destroyed);
        ADD_FAILURE() << "no fault";
    } catch (Exception* caught) {
        EXPECT_STREQ("/tmp/x.dmp", caught->getmessage());
        delete caught;
    }
    EXPECT_TRUE(destroyed);
    crash::installfaulthandlers(nullptr);
}

TEST_F(CrashFaultHandler, FaultsOutsideANativeKeepTheDefaultAction) {
    crash::installfaulthandlers(nullptr);
    bool destroyed = false;
    EXPECT_EXIT(readbogus(&destroyed), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(
        {
            nativescope scope(nullptr);
            javacallscope call;  // inside a call into Java
            readbogus(&destroyed);
        },
        testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(
        {
            nativescope scope(nullptr);
            raise(SIGSEGV);  // sent, not raised by an instruction
        },
        testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashFaultHandler, SignalsThatAreNotOursReachThePreviousHandler) {
    // In a fresh process whose handler for SIGSEGV is already set.
    bool destroyed = false;
    EXPECT_EXIT(
        {
            struct sigaction action {};
            action.sa_sigaction = previoushandler;
            action.sa_flags = SA_SIGINFO;
            sigaction(SIGSEGV, &action, nullptr);
            crash::installfaulthandlers(nullptr);
            readbogus(&destroyed);
        },
        testing::ExitedWithCode(3), "previous handler: 11 1");
}
