// A view of arena blocks made before a call that changes the blocks behind
// its handles (as Java may do in a callback of a draw) reads them where they
// are after the call, and takes its addresses only when something changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "fakeheap.h"
#include "rastel/util/memorymanager/arenaview.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;

namespace {

// The address of one handle's block, and how often it was taken.
struct oneblock {
    const allocatedmemory& handle;
    const uint8_t* bytes = nullptr;
    int takes = 0;

    explicit oneblock(const allocatedmemory& handle) : handle(handle) {}
    void take() {
        bytes = handle.as<uint8_t>();
        ++takes;
    }
};

allocatedmemory filled(memorymanager& arena, int32_t size, uint8_t value) {
    allocatedmemory h = arena.allocatearray<1, 1>(size);
    std::memset(h.data, value, static_cast<size_t>(size));
    return h;
}

using arenaviews = fakeheap::fixture;

TEST_F(arenaviews, AViewTakenBeforeACallReadsTheBlocksWhereTheyAreAfterIt) {
    struct scene {
        memorymanager arena{4096};
        allocatedmemory gap, watched;
        std::vector<allocatedmemory> made;  // what the call allocated
    };
    struct row {
        const char* what;
        std::function<void(scene&)> call;
        uint8_t value;  // of the watched block's bytes afterwards; 0: no block
    } rows[] = {
        {"the arena compacts",
         [](scene& s) {
             s.gap.release();
             s.made.push_back(s.arena.allocatearray<1, 1>(3500));
         },
         7},
        {"the arena grows and moves", [](scene& s) { s.made.push_back(s.arena.allocatearray<1, 1>(8000)); }, 7},
        {"the handle is given another block", [](scene& s) { s.watched = filled(s.arena, 100, 9); }, 9},
        {"the handle lets go of its block", [](scene& s) { s.watched.release(); }, 0},
        {"the storage is released", [](scene& s) { s.arena.releasestorage(); }, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        scene s;
        s.gap = filled(s.arena, 1000, 1);
        s.watched = filled(s.arena, 100, 7);
        arenaview<oneblock> view(s.watched);
        const uint8_t* before = view->bytes;
        EXPECT_EQ(before, view->bytes);
        EXPECT_EQ(1, view->takes) << "nothing changed: the addresses were not taken again";

        r.call(s);
        EXPECT_NE(before, view->bytes);
        EXPECT_EQ(s.watched.as<uint8_t>(), view->bytes);
        EXPECT_EQ(2, view->takes);
        if (r.value != 0) {
            for (int i = 0; i < 100; ++i) ASSERT_EQ(r.value, view->bytes[i]) << i;
        }
    }
}

}  // namespace
