// An assertion that stays in every build: print the failed check and end the
// process. Tests of it run in a child process.
#pragma once
#include <cstdio>
#include <cstdlib>

#define ALWAYS_ASSERT(check)                                                         \
    do {                                                                             \
        if (!(check)) [[unlikely]] {                                                 \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, \
                         #check);                                                    \
            std::fflush(stderr);                                                     \
            std::abort();                                                            \
        }                                                                            \
    } while (0)
