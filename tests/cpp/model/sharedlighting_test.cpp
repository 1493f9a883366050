// Light sharing: which vertex pairs coincide, what their shared normals sum
// to, and that the sums survive a shared arena that moves during the loop.
#include <gtest/gtest.h>

#include "drawfixture.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/sharedlighting.h"
#include "support/nativethrow.h"

using namespace rastel;
using namespace modeltest;

namespace {

// One smooth face in a z plane: every vertex gets the unit normal (0, 0, 1),
// or (0, 0, -1) when flipped, w 1. Vertex 0 sits at `corner`, the others 4
// away along x and y, toward + or - by `reach`.
modelspec flatpiece(float4 corner, bool flip = false, float reach = 4) {
    modelspec s;
    s.positions = {corner, float4(corner.x + reach, corner.y, corner.z, 1),
                   float4(corner.x, corner.y + reach, corner.z, 1)};
    if (flip) s.face(0, 2, 1, 0);
    else s.face(0, 1, 2, 0);
    return s;
}

void sharable(ownedmodel& m) { m.m->functionmask = FM_SHARELIGHT; }

float4 shared(const ownedmodel& m, int v) { return m.m->sharednormaldata()[v]; }

class sharedlighting : public drawfixture {};

}  // namespace

TEST_F(sharedlighting, CoincidingVerticesSumTheirNormals) {
    struct row {
        const char* what;
        float4 bcorner;  // b's vertex 0, in b's coordinates
        int32_t dx;
        bool pairs;
    } rows[] = {
        {"the same point", float4(0, 0, 0, 1), 0, true},
        {"0.009 away on every axis", float4(0.009f, 0.009f, 0.009f, 1), 0, true},
        {"0.01 away on x", float4(0.01f, 0, 0, 1), 0, false},
        {"0.01 away on z", float4(0, 0, -0.01f, 1), 0, false},
        {"b placed 128 along x", float4(-128, 0, 0, 1), 128, true},
    };
    for (const row& r : rows) {
        ownedmodel a(flatpiece(float4(0, 0, 0, 1)));
        ownedmodel b(flatpiece(r.bcorner, true, -4));  // only vertex 0 can meet a
        sharable(a);
        sharable(b);
        sharelight(*a.m, *b.m, r.dx, 0, 0);
        EXPECT_EQ(1, a.m->boundsvalid) << r.what;
        EXPECT_FALSE(a.m->normals.isnull()) << r.what;
        EXPECT_FALSE(b.m->normals.isnull()) << r.what;
        EXPECT_EQ(!r.pairs, a.m->sharednormals.isnull()) << r.what;
        EXPECT_EQ(!r.pairs, b.m->sharednormals.isnull()) << r.what;
        if (!r.pairs) continue;
        // a's normal (0, 0, 1) plus b's (0, 0, -1): (0, 0, 0, 2); the others untouched.
        const float4 sa = shared(a, 0), sb = shared(b, 0);
        EXPECT_EQ(0.0f, sa.z) << r.what;
        EXPECT_EQ(2.0f, sa.w) << r.what;
        EXPECT_EQ(2.0f, sb.w) << r.what;
        EXPECT_EQ(0.0f, shared(a, 1).w) << r.what;
        EXPECT_EQ(0.0f, shared(b, 2).w) << r.what;
    }
}

TEST_F(sharedlighting, PartnersAddUpAndCallsRepeat) {
    ownedmodel a(flatpiece(float4(0, 0, 0, 1)));
    // b: two vertices at a's vertex 0, normals (0, 0, 1) and (0, 0, -1).
    modelspec sb = flatpiece(float4(0, 0, 0, 1), false, -4);
    sb.positions.push_back(float4(0, 0, 0, 1));
    sb.positions.push_back(float4(0, -4, 0, 1));
    sb.positions.push_back(float4(-4, 0, 0, 1));
    sb.face(3, 4, 5, 0);
    ownedmodel b(sb);
    sharable(a);
    sharable(b);
    sharelight(*a.m, *b.m, 0, 0, 0);
    EXPECT_EQ(3.0f, shared(a, 0).w);  // its own and two partners
    EXPECT_EQ(2.0f, shared(b, 0).w);
    EXPECT_EQ(2.0f, shared(b, 3).w);
    EXPECT_EQ(1.0f, shared(a, 0).z);  // 1 + 1 - 1
    sharelight(*a.m, *b.m, 0, 0, 0);
    EXPECT_EQ(5.0f, shared(a, 0).w);
    EXPECT_EQ(3.0f, shared(b, 0).w);
}

TEST_F(sharedlighting, OnlySmoothVerticesInsideTheBoxAreCompared) {
    // A vertex of a flat face has normal w 0: never a partner.
    ownedmodel a(flatpiece(float4(0, 0, 0, 1)));
    modelspec sb = flatpiece(float4(0, 0, 0, 1));
    sb.types = {1};
    ownedmodel b(sb);
    sharable(a);
    sharable(b);
    sharelight(*a.m, *b.m, 0, 0, 0);
    EXPECT_TRUE(a.m->sharednormals.isnull());
    sharelight(*b.m, *a.m, 0, 0, 0);
    EXPECT_TRUE(a.m->sharednormals.isnull());

    // b's box is 5 .. 9 in x (whole numbers). a's vertex at x 5 lies on its
    // surface and pairs; one at 4.995 lies outside, within the tolerance, and is not compared.
    ownedmodel onsurface(flatpiece(float4(5, 0, 0, 1), false, -4));
    ownedmodel outside(flatpiece(float4(4.995f, 0, 0, 1), false, -4));
    ownedmodel boxed(flatpiece(float4(5, 0, 0, 1), true));
    sharable(onsurface);
    sharable(outside);
    sharable(boxed);
    sharelight(*onsurface.m, *boxed.m, 0, 0, 0);
    EXPECT_FALSE(onsurface.m->sharednormals.isnull());
    sharelight(*outside.m, *boxed.m, 0, 0, 0);
    EXPECT_TRUE(outside.m->sharednormals.isnull());
}

TEST_F(sharedlighting, MasksAreTestedInOrderBeforeAnything) {
    ownedmodel a(flatpiece(float4(0, 0, 0, 1)));
    ownedmodel b(flatpiece(float4(0, 0, 0, 1)));
    const std::string expected = "Can't sharelight if functionmask does not contain FM_SHARELIGHT";
    std::string message;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { sharelight(*a.m, *b.m, 0, 0, 0); }, &message));
    EXPECT_EQ(expected, message);
    sharable(a);
    message.clear();
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { sharelight(*a.m, *b.m, 0, 0, 0); }, &message));
    EXPECT_EQ(expected, message);
    EXPECT_EQ(0, a.m->boundsvalid);
    EXPECT_TRUE(a.m->normals.isnull());
}

TEST_F(sharedlighting, ASharedArenaThatMovesKeepsTheSums) {
    // Both models in one arena barely larger than their arrays: the first
    // shared-normal array makes it compact or grow and move every block.
    bool moved = false;
    auto run = [&](uint32_t capacity) {
        memorymanager arena(capacity);
        modelspec sa = flatpiece(float4(0, 0, 0, 1)), sb = flatpiece(float4(0, 0, 0, 1), true);
        ownedmodel a(sa), b(sb);
        for (ownedmodel* m : {&a, &b}) {
            // Rebuild both in the shared arena.
            m->m->manager = &arena;
            m->m->positions = fill<16, 16>(arena, std::vector<float4>(m->m->positiondata(), m->m->positiondata() + 3));
            m->m->facea = fill<2, 2>(arena, std::vector<uint16_t>{m->m->corners(0)[0]});
            m->m->faceb = fill<2, 2>(arena, std::vector<uint16_t>{m->m->corners(1)[0]});
            m->m->facec = fill<2, 2>(arena, std::vector<uint16_t>{m->m->corners(2)[0]});
            sharable(*m);
        }
        allocatedmemory spacer = arena.allocatearray<1, 1>(16);
        spacer.release();  // a gap to compact
        const void* before = a.m->positions.data;
        sharelight(*a.m, *b.m, 0, 0, 0);
        EXPECT_TRUE(arena.isvalid());
        moved = moved || before != a.m->positions.data;
        std::vector<float> sums;
        for (ownedmodel* m : {&a, &b})
            for (int v = 0; v < 3; ++v)
                for (int k = 0; k < 4; ++k) sums.push_back(shared(*m, v)[k]);
        return sums;
    };
    const std::vector<float> expected = run(1 << 20);
    ASSERT_FALSE(moved);
    // Capacities around what the two models need: some make the arena move
    // inside the loop.
    for (uint32_t capacity = 256; capacity <= 1024; capacity += 16) EXPECT_EQ(expected, run(capacity)) << capacity;
    EXPECT_TRUE(moved);
}
