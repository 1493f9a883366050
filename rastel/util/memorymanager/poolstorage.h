// What an object built in a memory manager keeps of it. The manager may
// release its storage, or be destroyed, while such objects live on; their
// blocks are then emptied. The record below outlives the manager for as long
// as any object holds it, so an object can always tell whether its arrays
// are still there, and the manager can tell whether natives are using its
// objects before it lets the storage go.
#pragma once
#include <cstdint>

namespace rastel {

// The message of the IllegalStateException raised by every use of storage
// that was released: allocating from the manager, or a native that needs
// the data of an object built in it.
inline constexpr const char storagereleasedtext[] = "memory pool was released";

struct storagestate {
    int32_t holders = 1;    // the manager and the objects built in it
    int32_t inuse = 0;      // natives in progress on objects built in it
    bool released = false;  // the blocks were emptied
};

// A counted hold on a storagestate; empty for an object built in no manager.
class storageref {
public:
    storageref() = default;
    explicit storageref(storagestate* made) : state(made) {}
    storageref(const storageref& other) : state(other.state) {
        if (state != nullptr) ++state->holders;
    }
    storageref& operator=(const storageref& other) {
        if (other.state != nullptr) ++other.state->holders;
        drop();
        state = other.state;
        return *this;
    }
    ~storageref() { drop(); }

    storagestate* operator->() const { return state; }
    storagestate* get() const { return state; }

private:
    void drop() {
        if (state != nullptr && --state->holders == 0) delete state;
        state = nullptr;
    }

    storagestate* state = nullptr;
};

// What a model, ground, glyph set, span mask or shadow keeps of the manager
// its arrays live in, and how many natives in progress use the object: those
// natives may call into Java, which must not destroy or rebuild the object
// under them (the frame counts them, see needsdata).
struct pooluse {
    storageref storage;
    mutable int32_t natives = 0;

    bool hasdata() const { return storage.get() == nullptr || !storage->released; }
    bool busy() const { return natives != 0; }
};

}  // namespace rastel
