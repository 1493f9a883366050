// Function mask, copies, rigid transformations, recolouring and retexturing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "modelfixture.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "support/nativethrow.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

// Each test builds its models in one 256 KiB arena, with a texture context for the lookups that
// retexturing makes.
class edits : public ::testing::Test {
protected:
    texturecontext textures;
    memorymanager arena{1 << 18};

    // Two textured faces and one hidden, with types and colours; positions
    // on integers.
    ownedmodel base(uint32_t mask, bool alphas = true) {
        meshspec spec;
        spec.positions = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}, {0, 0, 4, 1}, {2, 3, 5, 1}};
        // Each face gives its corners, colour code and texture id; face 2 has texture id -1 and is
        // hidden.
        spec.faces = {{0, 1, 2, 0x1040, 5}, {0, 2, 3, 0x2050, 6}, {1, 2, 3, 0x3060, -1, facehidden}};
        // Four normals, read back as 16 floats.
        spec.normalcount = 4;
        spec.facetypes = true;
        spec.facealphas = alphas;
        spec.functionmask = mask;
        ownedmodel m = buildmesh(arena, spec);
        // A distinct alpha on face 1, so copies can be checked to carry it.
        if (alphas) m->facealphadata()[1] = 77;
        return m;
    }
    // Copies n floats out of a handle, so arrays can be compared as vectors.
    static std::vector<float> floats(const allocatedmemory& a, size_t n) {
        return std::vector<float>(a.as<float>(), a.as<float>() + n);
    }
};

// For each single mask bit, and for the full mask, the table gives which arrays become private and
// whether the target ends up with face colours.
TEST_F(edits, copysharesexactlywhatthemaskcannotchange) {
    const uint32_t full = 0xFFFFFFFFu;
    struct row {
        uint32_t mask;
        // true means the target gets its own block, false means it shares the source's.
        bool positions, fhsl, alphas, normals, textureids, facetypes, screens;  // private?
        bool colours;  // target has colours
    } rows[] = {
        {0, false, false, false, false, false, false, false, true},
        {FM_CHANGE_Y, true, false, false, false, false, false, false, true},
        {FM_ANIMATE_VERTICES, true, false, false, false, false, false, false, true},
        {FM_CHANGE_NORMALS, false, false, false, true, false, false, false, false},
        {FM_MIRROR, true, false, false, true, false, false, false, false},
        {FM_ANIMATE_COLOURS, false, true, false, false, false, false, true, true},
        {FM_ANIMATE_ALPHA, false, false, true, false, false, false, true, true},
        {FM_ANIMATE_NORMALS, false, false, false, true, false, false, false, false},
        {FM_ANIMATE_BILLBOARDS, false, false, false, false, false, false, true, true},
        {FM_RECALC_COLOURS_1, false, false, false, false, false, false, false, false},
        {FM_RECOLOUR, false, true, false, false, false, false, true, false},
        {FM_RETEXTURE, false, false, false, false, true, false, true, true},
        {FM_SHARELIGHT, false, false, false, false, false, true, false, false},
        {FM_GETSHADOW, false, false, false, false, false, false, false, true},
        {full, true, true, true, true, true, true, true, false},
    };
    // Each row starts from a fresh full-mask source whose colours and bounds are already computed.
    for (const row& r : rows) {
        ownedmodel source = base(full);
        source->calculatecolours();
        source->calculatebounds();
        ownedmodel target(createmodel()), spare(createmodel());
        // A preset origin, light slot and shared normals on the target show what the copy leaves
        // alone and what it drops.
        target->originx = 3.0f;
        target->locallightpositions[1].x = 9.0f;
        target->sharednormals = arena.allocatearray<16, 16>(4);
        // Copies with lighting prepared.
        model::copy(*source, *target, *spare, r.mask, false, true);
        auto shared = [&](const allocatedmemory& s, const allocatedmemory& t) { return s.block == t.block; };
        EXPECT_EQ(!r.positions, shared(source->positions, target->positions)) << std::hex << r.mask;
        EXPECT_EQ(!r.fhsl, shared(source->fhsl, target->fhsl)) << std::hex << r.mask;
        EXPECT_EQ(!r.alphas, shared(source->facealphas, target->facealphas)) << std::hex << r.mask;
        EXPECT_EQ(!r.normals, shared(source->normals, target->normals)) << std::hex << r.mask;
        EXPECT_EQ(!r.normals, shared(source->facenormals, target->facenormals)) << std::hex << r.mask;
        EXPECT_EQ(!r.textureids, shared(source->textureids, target->textureids)) << std::hex << r.mask;
        EXPECT_EQ(!r.facetypes, shared(source->facetypes, target->facetypes)) << std::hex << r.mask;
        EXPECT_EQ(!r.screens, shared(source->billboardscreens, target->billboardscreens)) << std::hex << r.mask;
        EXPECT_EQ(r.colours, !target->facecolours.isnull()) << std::hex << r.mask;
        // Corners, billboards and triangle indices are shared under every mask.
        for (auto array : {&model::facea, &model::faceb, &model::facec, &model::billboards, &model::triangleindices})
            EXPECT_TRUE(shared(source.get()->*array, target.get()->*array));
        // Texture coordinates are shared under every mask.
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_TRUE(shared(source->texturecoords[corner], target->texturecoords[corner]));
        // Private or shared, the contents are the source's.
        EXPECT_EQ(floats(source->positions, 20), floats(target->positions, 20)) << std::hex << r.mask;
        // 16 floats are the four normals.
        EXPECT_EQ(floats(source->normals, 16), floats(target->normals, 16)) << std::hex << r.mask;
        // Spot values set by base(): the alpha of face 1, its colour code, its texture id, and the
        // hidden type of face 2.
        EXPECT_EQ(77, target->facealphadata()[1]);
        EXPECT_EQ(0x2050, target->fhsldata()[1]);
        EXPECT_EQ(6, target->textureiddata()[1]);
        EXPECT_EQ(facehidden, target->facetypedata()[2]);
        // Colours are compared only for rows that leave the target with colours.
        if (r.colours) {
            EXPECT_EQ(source->facecolourdata()[3], target->facecolourdata()[3]);
        }
        EXPECT_TRUE(target->sharednormals.isnull());
        EXPECT_EQ(r.mask, target->functionmask);
        EXPECT_EQ(&arena, target->manager);
        EXPECT_EQ(1, target->boundsvalid);
        EXPECT_EQ(source->radius, target->radius);
        EXPECT_EQ(3.0f, target->originx) << "origin untouched";
        EXPECT_EQ(9.0f, target->locallightpositions[1].x) << "light slots untouched";
        EXPECT_TRUE(target->isvalid());
        EXPECT_TRUE(arena.isvalid());
    }
}

// The source's mask lacks FM_CHANGE_Y, so asking for it is refused before the target changes.
TEST_F(edits, copywideningtherefusesandleavesthetarget) {
    ownedmodel source = base(FM_CHANGE_X);
    ownedmodel target = base(FM_CHANGE_Y);
    // Recorded to show that the refused copy keeps the target's positions block.
    const void* positions = target->positions.block;
    std::string message;
    EXPECT_TRUE(throwsnative<IllegalArgumentException>(
        [&] { model::copy(*source, *target, *target, FM_CHANGE_Y, false, false); }, &message));
    EXPECT_EQ("Can't re-enable previously disabled functions", message);
    EXPECT_EQ(FM_CHANGE_Y, target->functionmask);
    EXPECT_EQ(positions, target->positions.block);
}

TEST_F(edits, sparereuseallocatesnothingandneverwritesthesource) {
    ownedmodel source = base(0xFFFFFFFFu);
    ownedmodel target(createmodel());
    // The first copy gives the target private positions in a block of its own.
    model::copy(*source, *target, *target, FM_CHANGE_Y, false, false);
    int32_t before = totalallocated;
    const void* own = target->positions.block;
    // The target, as its own spare, already holds a large enough block that is not the source's,
    // so that block is refilled and nothing is allocated.
    model::copy(*source, *target, *target, FM_CHANGE_Y, false, false);
    EXPECT_EQ(before, totalallocated) << "copied into its own blocks";
    EXPECT_EQ(own, target->positions.block);

    // A target that shares the source's positions, passed as its own spare.
    model::copy(*source, *target, *target, 0, false, false);
    ASSERT_EQ(source->positions.block, target->positions.block);
    // Now the spare's block is the source's, so the copy must take a new one; the translation that
    // follows reaches only the target, moving vertex 0 from y = 0 to y = 7.
    model::copy(*source, *target, *target, FM_CHANGE_Y, false, false);
    EXPECT_NE(source->positions.block, target->positions.block);
    target->translate(0, 7, 0);
    EXPECT_EQ(0.0f, source->positiondata()[0].y);
    EXPECT_EQ(7.0f, target->positiondata()[0].y);

    // The source as its own target and spare keeps its values in a new block.
    model::copy(*source, *source, *source, FM_CHANGE_Y, false, false);
    EXPECT_EQ(4.0f, source->positiondata()[2].y);
    EXPECT_TRUE(source->isvalid());
    EXPECT_TRUE(arena.isvalid());
}

TEST_F(edits, copyedgecases) {
    // A source built without face alphas.
    ownedmodel source = base(0xFFFFFFFFu, false);
    ownedmodel target(createmodel()), spare(createmodel());
    // A private alpha array is made even though the source has none, filled with zeros for all
    // three faces.
    model::copy(*source, *target, *spare, FM_ANIMATE_ALPHA, false, false);
    ASSERT_FALSE(target->facealphas.isnull());
    for (int f = 0; f < 3; ++f) EXPECT_EQ(0, target->facealphadata()[f]);

    // With FM_SHARELIGHT and the fifth argument set, the target gets face types and keeps face 2
    // hidden.
    model::copy(*source, *target, *spare, FM_SHARELIGHT, true, false);
    EXPECT_EQ(103u, target->facetypes.count<1>());
    EXPECT_EQ(facehidden, target->facetypedata()[2]);

    ownedmodel plain = base(0xFFFFFFFFu);
    model::copy(*plain, *target, *spare, FM_ANIMATE_COLOURS, false, false);
    EXPECT_TRUE(target->facecolours.isnull()) << "no source colours, none prepared";
    EXPECT_FALSE(spare->facecolours.isnull()) << "the spare keeps the block";

    // Normals the copy changes are computed first, lit or not.
    ownedmodel unlit = base(0xFFFFFFFFu);
    // The source had no normals; the copy computes them on the source and gives the target its own
    // block with the same values.
    model::copy(*unlit, *target, *spare, FM_CHANGE_NORMALS, false, false);
    ASSERT_FALSE(unlit->normals.isnull());
    EXPECT_NE(unlit->normals.block, target->normals.block);
    EXPECT_EQ(floats(unlit->normals, 16), floats(target->normals, 16));

    // Arrays the source lacks stay absent in a private copy; the spare takes no block for them.
    meshspec bare;
    bare.positions = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}};
    bare.faces = {{0, 1, 2, 0x1040}};
    bare.functionmask = 0xFFFFFFFFu;
    ownedmodel untextured = buildmesh(arena, bare);
    untextured->calculatenormals();
    untextured->facenormals.release();
    ownedmodel fresh(createmodel()), freshspare(createmodel());
    // These bits would make exactly those three arrays private.
    model::copy(*untextured, *fresh, *freshspare, FM_CHANGE_NORMALS | FM_RETEXTURE | FM_SHARELIGHT, false, false);
    for (auto array : {&model::facenormals, &model::textureids, &model::facetypes})
        EXPECT_TRUE((fresh.get()->*array).isnull() && (freshspare.get()->*array).isnull());
    EXPECT_TRUE(fresh->isvalid());

    // Copying from an empty model leaves the target with no manager and no arrays, yet still
    // valid.
    ownedmodel empty(createmodel());
    model::copy(*empty, *target, *spare, 0, false, true);
    EXPECT_EQ(nullptr, target->manager);
    EXPECT_TRUE(target->positions.isnull() && target->fhsl.isnull());
    EXPECT_TRUE(target->isvalid());
}

// A spare whose block the copy replaces keeps its own, larger counts: the
// new block must cover them, or the spare's next walk over its vertices or
// faces writes into whatever the arena placed behind the block. A spare of
// another pool keeps its own arrays, which only that pool's release empties.
TEST_F(edits, sparekeepsarraysaslongasitscounts) {
    // The spare counts 40 vertices and 30 faces, against the source's 4 and 2.
    constexpr int32_t bigvertices = 40, bigfaces = 30;
    auto big = [](memorymanager& pool) {
        meshspec spec;
        for (int v = 0; v < bigvertices; ++v) spec.positions.push_back({float(v), float(v % 5), float(v % 7), 1});
        for (int f = 0; f < bigfaces; ++f)
            spec.faces.push_back({uint16_t(f), uint16_t(f + 1), uint16_t(f + 2), uint16_t(0x1000 + f)});
        spec.facealphas = true;
        spec.functionmask = 0xFFFFFFFFu;
        return buildmesh(pool, spec);
    };
    auto small = [](memorymanager& pool) {
        meshspec spec;
        spec.positions = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}, {0, 0, 4, 1}};
        spec.faces = {{0, 1, 2, 0x1040}, {0, 2, 3, 0x2050}};
        spec.facealphas = true;
        spec.functionmask = 0xFFFFFFFFu;
        ownedmodel m = buildmesh(pool, spec);
        m->calculatenormals();
        return m;
    };
    // The spare already holds a large enough block; shares its block with the copy's source; lacks
    // the array; or lives in another pool.
    enum class spareis { holding, sharingthesource, lacking, foreign };
    struct row {
        const char* what;
        uint32_t mask;
        bool preparelighting;
        spareis spare;
        std::function<void(model&)> walk;  // writes every element the spare counts
    } rows[] = {
        {"positions", FM_CHANGE_Y, false, spareis::sharingthesource, [](model& m) { m.translate(0, 3, 0); }},
        {"alphas", FM_ANIMATE_ALPHA, false, spareis::sharingthesource,
         [](model& m) { m.transform(stepalpha, 9, 0, 0); }},
        {"normals", FM_CHANGE_NORMALS, false, spareis::lacking, [](model& m) { m.rotateywithnormals(4096); }},
        {"colours", FM_ANIMATE_COLOURS, true, spareis::lacking, [](model& m) { m.calculatecolours(); }},
        {"alphas held", FM_ANIMATE_ALPHA, false, spareis::holding, [](model& m) { m.transform(stepalpha, 9, 0, 0); }},
        {"positions elsewhere", FM_CHANGE_Y, false, spareis::foreign, [](model& m) { m.translate(0, 3, 0); }},
        {"normals elsewhere", FM_CHANGE_NORMALS, false, spareis::foreign,
         [](model& m) { m.rotateywithnormals(4096); }},
    };
    // Fresh 64 KiB pools per row, so a guard allocated after the copy lands behind whatever the
    // copy took.
    auto check = [&](const row& r) {
        memorymanager home{1 << 16}, other{1 << 16};
        ownedmodel source = small(home);
        // Only the foreign case builds the spare in the other pool.
        ownedmodel spare = big(r.spare == spareis::foreign ? other : home);
        ownedmodel via(createmodel()), target(createmodel());
        const void* ownpositions = spare->positions.block;
        const void* ownalphas = spare->facealphas.block;
        if (r.spare == spareis::sharingthesource) {
            // via takes the spare's big block, then is the source of the copy.
            model::copy(*source, *via, *spare, r.mask, false, false);
            model::copy(*via, *target, *spare, r.mask, false, r.preparelighting);
        } else {
            model::copy(*source, *target, *spare, r.mask, false, r.preparelighting);
        }
        ASSERT_TRUE(spare->isvalid()) << "arrays as long as the counts, in the spare's own pool";
        ASSERT_TRUE(target->isvalid());
        // The target takes the source's pool even when the spare is foreign.
        EXPECT_EQ(&home, target->manager);
        if (r.spare == spareis::foreign) {
            EXPECT_EQ(ownpositions, spare->positions.block);
        }
        if (r.spare == spareis::holding) {
            EXPECT_EQ(ownalphas, spare->facealphas.block) << "a block that holds enough is reused";
            EXPECT_EQ(ownalphas, target->facealphas.block);
        }

        // A block placed right behind whatever the copy allocated.
        allocatedmemory guard = spare->manager->allocatearray<1, 1>(256);
        // Filled with a fixed pattern, so any overwrite shows.
        std::memset(guard.data, 0xA5, 256);
        r.walk(*spare);
        for (int k = 0; k < 256; ++k) ASSERT_EQ(0xA5, guard.as<uint8_t>()[k]) << "guard byte " << k;
        EXPECT_TRUE(spare->isvalid());
        EXPECT_TRUE(home.isvalid());
        EXPECT_TRUE(other.isvalid());
        if (r.spare == spareis::foreign) {
            // Releasing the source's pool must leave the foreign spare's arrays usable.
            home.releasestorage();
            r.walk(*spare);
            EXPECT_TRUE(spare->isvalid()) << "the source's pool went, the spare's arrays stay";
        }
    };
    for (const row& r : rows) {
        // Names the row in any failure from check.
        SCOPED_TRACE(r.what);
        check(r);
    }
}

TEST_F(edits, functionmasknarrowsonly) {
    ownedmodel m = base(FM_SHARELIGHT | FM_CHANGE_X);
    // Setting the same mask again is accepted.
    m->setfunctionmask(FM_SHARELIGHT | FM_CHANGE_X);
    std::string message;
    // FM_CHANGE_Y is not in the mask, so the call throws and the mask stays as it was.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { m->setfunctionmask(FM_CHANGE_Y); }, &message));
    EXPECT_EQ("Can't re-enable previously disabled functions", message);
    EXPECT_EQ(FM_SHARELIGHT | FM_CHANGE_X, m->functionmask);
    // Dropping FM_SHARELIGHT makes the hidden face 2 smooth and computes its colours. Face 2's
    // first colour is at index 6 (three per face) and matches an untextured colour for code
    // 0x3060.
    m->setfunctionmask(FM_CHANGE_X);
    EXPECT_EQ(facesmooth, m->facetypedata()[2]) << "hidden faces come back smooth";
    EXPECT_FALSE(m->facecolours.isnull());
    EXPECT_EQ(m->facecolour(-1, 0x3060), m->facecolourdata()[6]);
    EXPECT_FALSE(m->fhsl.isnull());

    // With colourschanged at 0, invalidatecolours keeps the colours and only marks the bounds
    // invalid.
    m->colourschanged = 0;
    m->calculatebounds();
    m->invalidatecolours();
    EXPECT_FALSE(m->facecolours.isnull());
    EXPECT_EQ(0, m->boundsvalid);
    // With colourschanged at 1, the colours are dropped and the flag is cleared.
    m->colourschanged = 1;
    m->invalidatecolours();
    EXPECT_TRUE(m->facecolours.isnull());
    EXPECT_EQ(0, m->colourschanged);
}

TEST_F(edits, rotationsabouty) {
    ownedmodel m = base(FM_CHANGE_X | FM_CHANGE_Z);
    auto at = [&](int i) { return m->positiondata()[i]; };
    // Vertex 3 (0, 0, 4) goes to x = 4, vertex 1 (4, 0, 0) to z = -4, and vertex 4 (2, 3, 5) to
    // (5, -2).
    m->rotatey(4096);  // (x, z) -> (z, -x), exactly
    EXPECT_EQ(4.0f, at(3).x);
    EXPECT_EQ(-4.0f, at(1).z);
    EXPECT_EQ(5.0f, at(4).x);
    EXPECT_EQ(-2.0f, at(4).z);
    // A half turn: (5, -2) becomes (-5, 2).
    m->rotatey(8192);
    EXPECT_EQ(-5.0f, at(4).x);
    EXPECT_EQ(2.0f, at(4).z);
    // (-5, 2) becomes (-2, -5).
    m->rotatey(12288);  // (x, z) -> (-z, x)
    EXPECT_EQ(-2.0f, at(4).x);
    EXPECT_EQ(-5.0f, at(4).z);
    // The expected values use the tables at index 4096, whose cosine is not zero, so this is not
    // the exact quarter-turn swap: x' = x c + z s and z' = z c - x s.
    m->rotatey(4096 + 16384);  // through the tables: the cosine is not 0
    float s = sintable[4096], c = costable[4096];
    EXPECT_NE(0.0f, c);
    EXPECT_EQ(-2.0f * c + -5.0f * s, at(4).x);
    EXPECT_EQ(-5.0f * c - -2.0f * s, at(4).z);
    // A rotation about y leaves y at 3.
    EXPECT_EQ(3.0f, at(4).y);
    // A rotation about x changes y, which this mask lacks.
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { m->rotatex(10); }));
}

TEST_F(edits, rotationformulasanddropkeep) {
    const int32_t angle = 1000;
    float s = sintable[angle], c = costable[angle];
    // Run both without and with point lighting.
    for (bool pointlit : {false, true}) {
        ownedmodel m = base(0xFFFFFFFFu);
        m->flags = pointlit ? modelpointlit : 0;
        m->calculatecolours();
        m->calculatebounds();
        m->rotatex(angle);  // y' = y c - z s, z' = z c + y s
        EXPECT_EQ(3.0f * c - 5.0f * s, m->positiondata()[4].y);
        EXPECT_EQ(5.0f * c + 3.0f * s, m->positiondata()[4].z);
        // Normals are released after rotatex, and recomputed at once only when the model is point
        // lit.
        EXPECT_EQ(!pointlit, m->normals.isnull()) << "released, recomputed at once when point lit";
        EXPECT_FALSE(m->facecolours.isnull());
        EXPECT_EQ(0, m->boundsvalid);

        // Normals and bounds are computed fresh before the rotations that carry normals.
        m->calculatenormals();
        m->calculatebounds();
        float4 n = m->normaldata()[3];
        m->rotatezwithnormals(angle);  // x' = x c + y s, y' = y c - x s
        EXPECT_EQ(n.x * c + n.y * s, m->normaldata()[3].x);
        EXPECT_EQ(1, m->boundsvalid) << "x and z with normals keep the bounds";
        EXPECT_FALSE(m->facecolours.isnull());

        m->rotateywithnormals(angle);
        // Unlike the rotation about z, the rotation about y with normals marks the bounds invalid
        // and drops the colours.
        EXPECT_EQ(0, m->boundsvalid);
        EXPECT_TRUE(m->facecolours.isnull());
        EXPECT_FALSE(m->normals.isnull());
    }
    ownedmodel bare = base(FM_CHANGE_X | FM_CHANGE_Z);
    // Refused without FM_CHANGE_NORMALS.
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { bare->rotateywithnormals(4096); }));
    // The bit is set on the mask directly, because setfunctionmask only narrows.
    bare->functionmask |= FM_CHANGE_NORMALS;
    bare->rotateywithnormals(4096);  // no normals: as the positions-only rotation
    // Vertex 3 (0, 0, 4) goes to x = 4, as in the positions-only rotation.
    EXPECT_EQ(4.0f, bare->positiondata()[3].x);
    EXPECT_TRUE(bare->normals.isnull());
}

TEST_F(edits, translatescalemirror) {
    ownedmodel m = base(FM_CHANGE_Y);
    // A zero translation and a unit scale (128 on each axis) are accepted with only FM_CHANGE_Y.
    m->translate(0, 0, 0);
    m->scale(128, 128, 128);
    EXPECT_EQ(0, m->boundsvalid);
    // Each of these would change x or z, which the mask lacks.
    for (auto change : {std::function<void()>([&] { m->translate(5, 1, 0); }),
                        std::function<void()>([&] { m->translate(0, 1, 5); }),
                        std::function<void()>([&] { m->scale(64, 128, 128); })}) {
        EXPECT_TRUE(throwsnative<IllegalStateException>(change));
        // Vertex 2's y is still 4, so nothing moved before the throw.
        EXPECT_EQ(4.0f, m->positiondata()[2].y) << "checked before any change";
    }
    m->translate(0, 2, 0);
    // 4 + 2 = 6.
    EXPECT_EQ(6.0f, m->positiondata()[2].y);

    ownedmodel s = base(FM_CHANGE_X);
    s->positiondata()[4].x = 3;
    s->positiondata()[3].x = -3;
    // x is scaled by 64/128 and rounded down: 3 gives 1.5, so 1, and -3 gives -1.5, so -2; z stays
    // 5.
    s->scale(64, 128, 128);
    EXPECT_EQ(1.0f, s->positiondata()[4].x);
    EXPECT_EQ(-2.0f, s->positiondata()[3].x);
    EXPECT_EQ(5.0f, s->positiondata()[4].z);

    ownedmodel r = base(FM_MIRROR);
    r->calculatecolours();
    // Marks the texture coordinates of face 0's corners 1 and 2, so the swap can be seen.
    r->texturecoorddata(1)[0] = 11;
    r->texturecoorddata(2)[0] = 22;
    std::vector<float> positions = floats(r->positions, 20), normals = floats(r->normals, 16);
    // Negates z, so vertex 4 goes from 5 to -5; swaps corners 1 and 2 of each face along with
    // their texture coordinates; and drops the colours.
    r->mirror();
    EXPECT_EQ(-5.0f, r->positiondata()[4].z);
    EXPECT_EQ(2, r->corners(1)[0]);  // (0, 1, 2) became (0, 2, 1)
    EXPECT_EQ(1, r->corners(2)[0]);
    EXPECT_EQ(22.0f, r->texturecoorddata(1)[0]) << "texture coordinates follow their corners";
    EXPECT_TRUE(r->facecolours.isnull());
    // A second mirror restores positions, normals and corner order exactly.
    r->mirror();
    EXPECT_EQ(positions, floats(r->positions, 20));
    EXPECT_EQ(normals, floats(r->normals, 16));
    EXPECT_EQ(1, r->corners(1)[0]);
    // s has only FM_CHANGE_X and may not mirror.
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { s->mirror(); }));
}

TEST_F(edits, recolourandretexture) {
    // Textures 5 and 6 are described alike; texture 7 differs in brightness and scrolls in u.
    textures.describe(5, {.greyblend = 10});
    textures.describe(6, {.greyblend = 10});
    textures.describe(7, {.brightness = 3, .uspeed = 1});
    ownedmodel m = base(FM_RECOLOUR | FM_RETEXTURE);
    m->calculatecolours();
    // Even a recolour that maps a code to itself drops the colours.
    m->recolour(0x7777, 0x7777);
    EXPECT_TRUE(m->facecolours.isnull()) << "recolouring always drops the colours";
    // Face 0's code 0x1040 becomes 0x1041.
    m->recolour(0x1040, 0x1041);
    EXPECT_EQ(0x1041, m->fhsldata()[0]);

    m->calculatecolours();
    m->retexture(5, 6);  // equal parts: colours kept
    EXPECT_EQ(6, m->textureiddata()[0]);
    EXPECT_FALSE(m->facecolours.isnull());
    // Looking up texture 7 sets hasscrollingtexture and drops the colours, although no face takes
    // it.
    m->retexture(-1, 7);  // -1 matches no face, but 7 is looked up
    EXPECT_EQ(6, m->textureiddata()[0]);
    EXPECT_EQ(6, m->textureiddata()[1]);
    EXPECT_EQ(1, m->hasscrollingtexture);
    EXPECT_TRUE(m->facecolours.isnull());
    m->retexture(6, 5);
    EXPECT_EQ(1, m->hasscrollingtexture) << "sticky";

    // Retexturing after the colours were computed once (fhsl kept by the bit).
    ownedmodel r = base(FM_RETEXTURE);
    r->calculatecolours();
    r->retexture(5, 7);
    r->calculatecolours();
    EXPECT_FALSE(r->facecolours.isnull());

    ownedmodel bare = base(FM_RETEXTURE);
    // Texture ids are released and the textured count is set to zero.
    bare->textureids.release();
    bare->texturedfacecount = 0;
    bare->retexture(5, 7);
    EXPECT_EQ(0, bare->hasscrollingtexture) << "no lookup without texture ids";
    // Recolouring needs FM_RECOLOUR, which this mask lacks.
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { bare->recolour(1, 2); }));
}

}  // namespace
