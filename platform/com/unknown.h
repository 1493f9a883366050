// The COM-style object base shared by tavrin's COM peers and the platform
// stand-ins: AddRef/Release with a real reference count, single inheritance so
// that a handle to any interface is the object's one address.
#pragma once
#include <atomic>
#include <cstdint>

namespace platform::com {

struct IUnknown {
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Base for concrete objects: starts with one reference, held by its creator,
// and deletes itself when the last one is released.
template <class Interface = IUnknown>
class refcounted : public Interface {
public:
    uint32_t AddRef() override { return refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        uint32_t left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    uint32_t refcount() const { return refs.load(std::memory_order_relaxed); }

protected:
    ~refcounted() override = default;

private:
    std::atomic<uint32_t> refs{1};
};

}  // namespace platform::com
