// Leaks one block from a function named in each of our libraries' namespaces,
// each through another allocator, and exits; the leak check must report all
// five (93 bytes). It refuses to run unless the project's suppressions are in
// force, so that it checks them and not a bare leak check.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void* volatile sink;

}  // namespace

namespace rastel {
[[gnu::noinline]] void leak() { sink = std::malloc(11); }
}  // namespace rastel

namespace tavrin {
[[gnu::noinline]] void leak() { sink = std::calloc(1, 13); }
}  // namespace tavrin

namespace quildx {
[[gnu::noinline]] void leak() { sink = std::realloc(nullptr, 17); }
}  // namespace quildx

namespace gorvin {
[[gnu::noinline]] void leak() { sink = new char[19]; }
}  // namespace gorvin

namespace platform {
[[gnu::noinline]] void leak() { sink = new char[33]; }
}  // namespace platform

namespace {

// Leaves no copy of the pointers on the stack below main, where the check at
// exit could still find them.
[[gnu::noinline]] void leakall() {
    rastel::leak();
    tavrin::leak();
    quildx::leak();
    gorvin::leak();
    platform::leak();
    sink = nullptr;
}

[[gnu::noinline]] void scrubstack() {
    volatile char scratch[4096];
    for (size_t i = 0; i < sizeof scratch; ++i) scratch[i] = 0;
}

}  // namespace

int main() {
    const char* options = std::getenv("LSAN_OPTIONS");
    if (options == nullptr || std::strstr(options, "suppressions=" LEAK_SUPPRESSIONS) == nullptr) {
        std::fprintf(stderr, "LSAN_OPTIONS does not name %s\n", LEAK_SUPPRESSIONS);
        return 2;
    }
    leakall();
    scrubstack();
    return 0;
}
