// Breakpad suspends every thread of the process while it writes a dump. In a
// JVM other threads take signals all the time; a dump taken then must still
// complete and leave the process running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/linux/handler/exception_handler.h"

namespace {

std::atomic<long> signalstaken{0};

void onusr1(int) { signalstaken.fetch_add(1, std::memory_order_relaxed); }

// In the child process: threads that receive SIGUSR1 without pause while the
// main thread writes dumps. Exits 0 when every dump was written.
[[noreturn]] void dumpunderasignalstorm(const std::string& folder) {
    struct sigaction action {};
    action.sa_handler = onusr1;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);

    std::atomic<bool> stop{false};
    std::vector<pid_t> targets(4);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < targets.size(); ++i) {
        threads.emplace_back([&, i] {
            targets[i] = static_cast<pid_t>(syscall(SYS_gettid));
            ready.fetch_add(1);
            while (!stop.load()) {
            }
        });
    }
    while (ready.load() < static_cast<int>(targets.size())) {
    }
    std::thread sender([&] {
        while (!stop.load()) {
            for (pid_t tid : targets) syscall(SYS_tgkill, getpid(), tid, SIGUSR1);
        }
    });

    google_breakpad::ExceptionHandler handler(google_breakpad::MinidumpDescriptor(folder), nullptr, nullptr,
                                              nullptr, false, -1);
    bool written = true;
    for (int i = 0; i < 10; ++i) written &= handler.WriteMinidump();
    stop = true;
    sender.join();
    for (std::thread& t : threads) t.join();
    _exit(written && signalstaken.load() > 0 ? 0 : 1);
}

}  // namespace

TEST(CrashThreadSuspension, DumpsCompleteWhileOtherThreadsTakeSignals) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the dump's child process ptraces this one, which the sanitizers' runtime does not expect";
#endif
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("crash_suspension_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) dumpunderasignalstorm(folder.string());

    // A stopped child cannot fail by itself: bound the wait from here.
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::filesystem::remove_all(folder);
            FAIL() << "the process did not come back from its dumps";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    size_t dumps = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(10u, dumps);
}
