// The model record: the empty model, and what destroying a model frees.
#include <gtest/gtest.h>

#include "modelfixture.h"

using namespace rastel;

namespace {

// Checks that createmodel returns a record aligned to 16 bytes with every listed count, handle,
// bound and flag at zero, and that the validator accepts it.
TEST(modelrecord, emptymodelholdsnothing) {
    ownedmodel m(createmodel());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(m.get()) % 16);
    EXPECT_EQ(nullptr, m->manager);
    EXPECT_EQ(0u, m->functionmask);
    EXPECT_EQ(0u, m->flags);
    EXPECT_EQ(0, m->vertexcount);
    EXPECT_EQ(0, m->normalcount);
    EXPECT_EQ(0, m->facecount);
    EXPECT_EQ(0, m->texturedfacecount);
    EXPECT_TRUE(m->positions.isnull() && m->fhsl.isnull() && m->billboards.isnull());
    EXPECT_EQ(0, m->vertexlabels.labelcount());
    EXPECT_EQ(0, m->lightnessscale);
    EXPECT_EQ(0, m->contrast);
    EXPECT_EQ(0, m->boundsvalid);
    // The OR is zero only when every bound is zero.
    EXPECT_EQ(0, m->minx | m->maxx | m->miny | m->maxy | m->minz | m->maxz | m->radius | m->xzradius);
    EXPECT_EQ(0, m->trianglecount | m->extraindexcount);
    EXPECT_EQ(0.0f, m->originx + m->originy + m->originz);
    EXPECT_EQ(0, m->originfromlabels | m->colourschanged | m->hastranslucency | m->hasscrollingtexture);
    for (const float4& light : m->locallightpositions) EXPECT_EQ(0.0f, light.x + light.y + light.z + light.w);
    EXPECT_TRUE(m->isvalid());
}

// Four vertices and two faces that share vertices 0 and 2, with hsl 100 and 200. All three
// optional per-face arrays are present, so each optional block is allocated.
meshspec twotriangles() {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {10, 0, 0, 1}, {0, 10, 0, 1}, {0, 0, 10, 1}};
    spec.faces = {{0, 1, 2, 100}, {0, 2, 3, 200}};
    spec.facetypes = spec.facealphas = spec.facemasks = true;
    return spec;
}

// totalallocated grows while the mesh, colours and bounds are built. Resetting the owner destroys
// the model, which brings the total back to its starting value and leaves the arena with no
// blocks.
TEST(modelrecord, destroyingamodelfreesitsblocks) {
    memorymanager arena(1 << 16);
    int32_t before = totalallocated;
    ownedmodel m = buildmesh(arena, twotriangles());
    m->calculatecolours();
    m->calculatebounds();
    ASSERT_TRUE(m->isvalid());
    ASSERT_TRUE(arena.isvalid());
    EXPECT_NE(before, totalallocated);
    m.reset();
    EXPECT_EQ(before, totalallocated);
    EXPECT_EQ(nullptr, arena.firstblock);
    EXPECT_TRUE(arena.isvalid());
}

// second's handles are pointed at first's blocks. After first is destroyed, the shared data must
// still read back through second: vertex 1 has x 10, vertex 3 has z 10, and face 1 has hsl 200.
TEST(modelrecord, destroyingonesharerleavestheotherbytes) {
    memorymanager arena(1 << 16);
    ownedmodel first = buildmesh(arena, twotriangles());
    ownedmodel second = buildmesh(arena, twotriangles());
    second->positions = first->positions;  // shared block, as a copy shares it
    second->fhsl = first->fhsl;
    first.reset();
    ASSERT_TRUE(arena.isvalid());
    ASSERT_TRUE(second->isvalid());
    EXPECT_EQ(10.0f, second->positiondata()[1].x);
    EXPECT_EQ(10.0f, second->positiondata()[3].z);
    EXPECT_EQ(200, second->fhsldata()[1]);
    // The shared block survives compaction of the gaps the first model left.
    arena.compact();
    // The data is read through the same handle again after compaction.
    EXPECT_EQ(10.0f, second->positiondata()[2].y);
    EXPECT_TRUE(second->isvalid());
}

// Each change breaks one invariant and is undone before the next one. The texturedfacecount of 3
// exceeds the 2 faces, and a normalcount of 5 exceeds the 4 vertices.
TEST(modelrecord, validatorcatchesbrokeninvariants) {
    memorymanager arena(1 << 16);
    ownedmodel m = buildmesh(arena, twotriangles());
    ASSERT_TRUE(m->isvalid());
    m->corners(2)[1] = 4;  // a corner beyond normalcount
    EXPECT_FALSE(m->isvalid());
    m->corners(2)[1] = 3;
    m->texturedfacecount = 3;
    EXPECT_FALSE(m->isvalid());
    m->texturedfacecount = 0;
    m->normalcount = 5;
    EXPECT_FALSE(m->isvalid());
}

}  // namespace
