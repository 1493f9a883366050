// A global operator new that fails once when armed, for driving natives into
// an allocation failure outside a JVM. Include it in one source file of a test
// binary: it replaces the binary's operator new and delete.
#pragma once
#include <cstdlib>
#include <new>

// Armed: the next allocation throws std::bad_alloc (or, for the nothrow
// forms, returns null) and disarms.
inline bool failnextnew = false;

namespace failingnew {
inline void* allocate(std::size_t size) {
    if (failnextnew) {
        failnextnew = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace failingnew

void* operator new(std::size_t size) { return failingnew::allocate(size); }
void* operator new[](std::size_t size) { return failingnew::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return failingnew::allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return failingnew::allocate(size); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
