// Runs a body in a forked child whose address space is capped at 1 GiB, so
// that a request for gigabytes is refused as it would be on a full machine.
// The body's return value is the child's exit status.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The child's exit status, or -1 when it did not exit normally.
inline int exitstatusincappedchild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == -1) return -1;
    if (child == 0) {
        rlimit limit{1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &limit);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
