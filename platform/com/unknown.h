// The COM-style object base shared by tavrin's COM peers and the platform
// stand-ins: AddRef/Release with a real reference count, single inheritance so
// that a handle to any interface is the object's one address.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace platform::com {

struct IUnknown {
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Every live object, process-wide, so that a handle coming back from Java can
// be checked before anything is called through it. The accessor has default
// visibility, so its set is one unique symbol shared by every library that
// makes or receives objects (tavrin, quildx, the stand-ins); the set is never
// destroyed, because objects may outlive static destruction.
struct liveset {
    std::mutex lock;
    std::unordered_set<const IUnknown*> objects;
};

[[gnu::visibility("default")]] inline liveset& liveobjects() {
    static liveset* set = new liveset;
    return *set;
}

// True while the object at this address has not been destroyed.
inline bool islive(const IUnknown* object) {
    liveset& set = liveobjects();
    std::lock_guard guard(set.lock);
    return set.objects.count(object) != 0;
}

inline size_t livecount() {
    liveset& set = liveobjects();
    std::lock_guard guard(set.lock);
    return set.objects.size();
}

// Base for concrete objects: starts with one reference, held by its creator,
// and deletes itself when the last one is released.
template <class Interface = IUnknown>
class refcounted : public Interface {
public:
    refcounted() { track(true); }
    refcounted(const refcounted&) = delete;
    refcounted& operator=(const refcounted&) = delete;

    uint32_t AddRef() override { return refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        uint32_t left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    uint32_t refcount() const { return refs.load(std::memory_order_relaxed); }

protected:
    ~refcounted() override { track(false); }

private:
    void track(bool live) {
        liveset& set = liveobjects();
        const IUnknown* self = this;
        std::lock_guard guard(set.lock);
        if (live) set.objects.insert(self); else set.objects.erase(self);
    }

    std::atomic<uint32_t> refs{1};
};

}  // namespace platform::com
