// Building a model from Java's arrays: what construction refuses (before it
// allocates anything), the order of the faces, billboards and their anchors,
// and label groups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "javamodel.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "support/nativethrow.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

// Each test gets its own texture context, which construction consults for the ids its faces name,
// and a 64 KiB arena that every build draws from.
class construction : public ::testing::Test {
protected:
    texturecontext textures;
    memorymanager arena{1 << 16};

    // Each build also checks that both the model and the arena are left consistent, so every test
    // runs those checks on top of its own expectations.
    ownedmodel build(const javamodel& java) {
        ownedmodel m = buildmodel(java.input(&arena));
        EXPECT_TRUE(m->isvalid());
        EXPECT_TRUE(arena.isvalid());
        return m;
    }

    // Four vertices, two faces (one textured, mapped by a planar space), a
    // billboard, triangle indices and labels of every kind.
    static javamodel valid() {
        javamodel java;
        java.vertex(0, 0, 0);
        java.vertex(128, 0, 0);
        java.vertex(128, 0, 128);
        java.vertex(0, 0, 128);
        java.give(java.facetypes);
        java.give(java.facealphas);
        java.give(java.facespaces);
        java.give(java.facetextures);
        java.give(java.facemasks);
        java.face(0, 1, 2, 100);
        java.face(0, 2, 3, 200);
        (*java.facetextures)[0] = 5;
        (*java.facespaces)[1] = int8_t(nospace);
        java.space(spaceplanar, 0, 1, 3);
        // One label per vertex; a negative entry, as for vertex 2, leaves that vertex out of every
        // label.
        java.vertexlabels = std::vector<int32_t>{0, 1, -1, 0};
        java.facelabels = std::vector<int32_t>{1, 0};
        // These eight ints make one billboard record on face 1, with its label 2 in the last int;
        // element 6 of the record is never read.
        java.billboards = std::vector<int32_t>{1, 10, 20, 7, 0, 1, 0, 2};
        // Three indices for the one triangle plus the one extra index, so the counts below use the
        // whole array.
        java.triangleindices = std::vector<int32_t>{0, 1, 2, 3};
        java.trianglecount = 1;
        java.extraindexcount = 1;
        // These bits make construction read and check the vertex, face and billboard labels, which
        // several refusal rows below rely on.
        java.functionmask = FM_ANIMATE_VERTICES | FM_ANIMATE_COLOURS | FM_ANIMATE_BILLBOARDS;
        return java;
    }
};

// Wraps throwsnative so a table row can name the exception class it expects and run the build
// under it.
template <class E>
std::function<bool(std::function<void()>)> raises() {
    return [](std::function<void()> f) { return throwsnative<E>(f); };
}

TEST_F(construction, refusesbadinputbeforeallocating) {
    using npe = NullPointerException;
    using aioobe = ArrayIndexOutOfBoundsException;
    using iae = IllegalArgumentException;
    // Each row spoils one part of the valid model and names the exception construction must raise
    // for that change.
    struct row {
        const char* what;
        std::function<void(javamodel&)> change;
        std::function<bool(std::function<void()>)> raised;
    } rows[] = {
        {"x null", [](javamodel& j) { j.x.reset(); }, raises<npe>()},
        {"z null", [](javamodel& j) { j.z.reset(); }, raises<npe>()},
        {"corner b null", [](javamodel& j) { j.corners[1].reset(); }, raises<npe>()},
        {"colours null", [](javamodel& j) { j.facehsl.reset(); }, raises<npe>()},
        {"space kinds null", [](javamodel& j) { j.spacekinds.reset(); }, raises<npe>()},
        {"space point 3 null", [](javamodel& j) { j.spacepoints[2].reset(); }, raises<npe>()},
        {"sizes null with a cylinder", [](javamodel& j) { (*j.spacekinds)[0] = 1; j.spacesizes[1].reset(); },
         raises<npe>()},
        {"offsets null with a cube", [](javamodel& j) { (*j.spacekinds)[0] = 2; j.spaceoffsets[0].reset(); },
         raises<npe>()},
        {"y short", [](javamodel& j) { j.y->pop_back(); }, raises<aioobe>()},
        {"vertex labels short", [](javamodel& j) { j.vertexlabels->pop_back(); }, raises<aioobe>()},
        {"corner c short", [](javamodel& j) { j.corners[2]->pop_back(); }, raises<aioobe>()},
        {"types short", [](javamodel& j) { j.facetypes->pop_back(); }, raises<aioobe>()},
        {"alphas short", [](javamodel& j) { j.facealphas->pop_back(); }, raises<aioobe>()},
        {"spaces short", [](javamodel& j) { j.facespaces->pop_back(); }, raises<aioobe>()},
        {"colours short", [](javamodel& j) { j.facehsl->pop_back(); }, raises<aioobe>()},
        {"textures short", [](javamodel& j) { j.facetextures->pop_back(); }, raises<aioobe>()},
        {"masks short", [](javamodel& j) { j.facemasks->pop_back(); }, raises<aioobe>()},
        {"space kinds short", [](javamodel& j) { j.spacecount = 2; (*j.facespaces)[1] = 1; }, raises<aioobe>()},
        {"triangle indices short", [](javamodel& j) { j.extraindexcount = 2; }, raises<aioobe>()},
        {"triangle indices null", [](javamodel& j) { j.triangleindices.reset(); }, raises<aioobe>()},
        {"face count negative", [](javamodel& j) { j.facecount = -1; }, raises<iae>()},
        {"face count 16769", [](javamodel& j) { j.facecount = 16769; }, raises<iae>()},
        {"space count negative", [](javamodel& j) { j.spacecount = -1; }, raises<iae>()},
        {"vertex count negative", [](javamodel& j) { j.vertexcount = -1; }, raises<iae>()},
        {"vertex count 65536", [](javamodel& j) { j.vertexcount = 65536; }, raises<iae>()},
        {"normal count above vertex count", [](javamodel& j) { j.normalcount = 5; }, raises<iae>()},
        {"normal count negative", [](javamodel& j) { j.normalcount = -1; }, raises<iae>()},
        {"normal count 16769", [](javamodel& j) { j.vertexcount = 20000; j.normalcount = 16769; }, raises<iae>()},
        {"kept corner at normal count", [](javamodel& j) { j.normalcount = 3; }, raises<iae>()},
        {"corner of a left-out face at vertex count",
         [](javamodel& j) { j.face(0, 4, 1); (*j.facetypes)[2] = facehidden; }, raises<iae>()},
        {"corner -1 is 65535", [](javamodel& j) { (*j.corners[0])[1] = -1; }, raises<iae>()},
        {"space byte at space count", [](javamodel& j) { (*j.facespaces)[1] = 1; }, raises<iae>()},
        {"planar point at vertex count", [](javamodel& j) { (*j.spacepoints[1])[0] = 4; }, raises<iae>()},
        {"billboard face at face count", [](javamodel& j) { (*j.billboards)[0] = 2; }, raises<iae>()},
        {"vertex label 256", [](javamodel& j) { (*j.vertexlabels)[2] = 256; }, raises<iae>()},
        {"face label 256", [](javamodel& j) { (*j.facelabels)[1] = 256; }, raises<iae>()},
        {"billboard label 256", [](javamodel& j) { (*j.billboards)[7] = 256; }, raises<iae>()},
        {"triangle count negative", [](javamodel& j) { j.trianglecount = -1; j.extraindexcount = 4; },
         raises<iae>()},
        {"extra index count negative", [](javamodel& j) { j.extraindexcount = -1; }, raises<iae>()},
        {"triangle index at vertex count", [](javamodel& j) { (*j.triangleindices)[3] = 4; }, raises<iae>()},
        {"triangle index negative", [](javamodel& j) { (*j.triangleindices)[1] = -1; }, raises<iae>()},
    };
    // A refused build may allocate nothing: the global total stays where it started and the arena
    // never gets a first block, so every check runs before the first allocation.
    int32_t before = totalallocated;
    // Some rows probe edges: a corner of -1 is read as 65535 and so exceeds the vertex count, a
    // hidden face's corners are still checked, and a normal count of 16769 is tried with 20000
    // vertices so that only its own limit is crossed.
    for (const row& r : rows) {
        javamodel java = valid();
        r.change(java);
        EXPECT_TRUE(r.raised([&] { buildmodel(java.input(&arena)); })) << r.what;
        EXPECT_EQ(before, totalallocated) << r.what;
        EXPECT_EQ(nullptr, arena.firstblock) << r.what;
    }
    // Without an arena the build raises NullPointerException.
    EXPECT_TRUE(throwsnative<NullPointerException>([&] { buildmodel(valid().input(nullptr)); }));
}

// Each row changes data construction never reads, so the build must still succeed: labels past the
// face count, vertex labels the function mask does not ask for, sizes and angles of planar spaces,
// and the seventh int of a billboard record.
TEST_F(construction, readsonlywhatitneeds) {
    struct row {
        const char* what;
        std::function<void(javamodel&)> change;
    } rows[] = {
        {"labels beyond the faces", [](javamodel& j) { j.facelabels->push_back(999); }},
        {"vertex labels not built", [](javamodel& j) { j.functionmask = 0; (*j.vertexlabels)[0] = 300; }},
        {"short vertex labels not built", [](javamodel& j) { j.functionmask = 0; j.vertexlabels->pop_back(); }},
        {"sizes of planar spaces", [](javamodel& j) { j.spacesizes[0].reset(); j.spaceangles.reset(); }},
        {"element 7k+6 of a billboard", [](javamodel& j) { (*j.billboards)[6] = -12345; }},
    };
    for (const row& r : rows) {
        javamodel java = valid();
        r.change(java);
        ownedmodel m;
        EXPECT_NO_THROW(m = build(java)) << r.what;
    }
}

TEST_F(construction, facesorderedtexturedfirstinjavaorder) {
    // Texture 5 is plain, 6 hidden, 7 optional with texel alpha and 8 optional and scrolling in u;
    // face j gets colour 10 + j.
    textures.load(5, 0xFF102030);
    textures.describe(6, {.hidden = true});
    textures.load(7, 0x80FFFFFF, {.kind = texturetexelalpha, .optional = true});
    textures.load(8, 0xFF102030, {.uspeed = 3, .optional = true});
    javamodel java;
    for (int i = 0; i < 4; ++i) java.vertex(i, 0, 0);
    java.give(java.facetextures);
    java.give(java.facetypes);
    const int16_t texture[] = {5, -1, -1, 6, 7, 5, -1, 8};
    for (int j = 0; j < 8; ++j) {
        java.face(0, 1, 2, int16_t(10 + j));
        (*java.facetextures)[size_t(j)] = texture[j];
    }
    (*java.facetypes)[2] = facehidden;

    // With optional faces flagged, faces whose texture is optional (Java faces 4 and 7) join the
    // untextured faces in Java order, leaving only faces 0 and 5 textured; face 2 (hidden) and
    // face 3 (hidden texture) are dropped, so six remain.
    java.flags = modeloptionalfaces;
    ownedmodel m = build(java);
    EXPECT_EQ(2, m->texturedfacecount);
    ASSERT_EQ(6, m->facecount);
    const uint16_t order[] = {10, 15, 11, 14, 16, 17};  // fhsl tells which Java face
    for (int f = 0; f < 6; ++f) EXPECT_EQ(order[f], m->fhsldata()[f]) << f;
    EXPECT_EQ(5, m->textureiddata()[0]);
    EXPECT_EQ(5, m->textureiddata()[1]);
    EXPECT_EQ(1, m->hastranslucency) << "a moved face's texture still counts";
    EXPECT_EQ(1, m->hasscrollingtexture);

    // Without the flag the optional textures count as textured, so faces 0, 4, 5 and 7 come first,
    // then 1 and 6.
    java.flags = 0;
    m = build(java);
    EXPECT_EQ(4, m->texturedfacecount);
    const uint16_t unmoved[] = {10, 14, 15, 17, 11, 16};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(unmoved[f], m->fhsldata()[f]) << f;

    java.facetextures.reset();  // no textures: every face but the hidden one, in Java order
    m = build(java);
    EXPECT_EQ(0, m->texturedfacecount);
    EXPECT_EQ(7, m->facecount);
    // Face 3 is kept once there are no textures, so model face 2 is Java face 3 with colour 13,
    // right after 10 and 11.
    EXPECT_EQ(13, m->fhsldata()[2]);
    EXPECT_TRUE(m->textureids.isnull());
    EXPECT_EQ(0, m->hastranslucency | m->hasscrollingtexture);
}

TEST_F(construction, missingtextureinfokeepsthefacetextured) {
    javamodel java;
    for (int i = 0; i < 3; ++i) java.vertex(i, i, 0);
    java.give(java.facetextures);
    java.face(0, 1, 2);
    (*java.facetextures)[0] = 44;  // nothing in the cache
    // A texture id absent from the cache, and a context with no cache at all, both leave the face
    // counted as textured.
    ownedmodel m = build(java);
    EXPECT_EQ(1, m->texturedfacecount);
    texturecache* cache = textures.context->textures;
    textures.context->textures = nullptr;  // as in a context made without a cache
    m = build(java);
    EXPECT_EQ(1, m->texturedfacecount);
    textures.context->textures = cache;
}

// The records anchor billboards on faces 0 and 1; face 1 is hidden yet kept because it anchors
// one, and it is placed after the visible faces.
TEST_F(construction, billboardsanchoronfacecentroids) {
    javamodel java;
    java.vertex(0, 0, 0);
    java.vertex(30, 0, 0);
    java.vertex(0, 30, 0);
    java.vertex(0, 0, 30);
    java.give(java.facetypes);
    java.give(java.facealphas);
    java.face(0, 1, 2, int16_t(0x8123));
    java.face(1, 2, 3, 0x0456);
    java.face(0, 3, 1, 0x0789);
    (*java.facetypes)[1] = facehidden;
    (*java.facealphas)[0] = int8_t(200);
    // 17 ints: two records, element 14 unread, labels at 15 and 16.
    java.billboards = std::vector<int32_t>{0x10000, 4, 5, 0x12345, 0x103, 0x201, 9,
                                           1, 6, 7, -1, 2, 0, 99, 3, 1, 0};
    java.functionmask = FM_ANIMATE_BILLBOARDS;
    ownedmodel m = build(java);
    ASSERT_EQ(2, m->billboardcount());
    ASSERT_EQ(3, m->facecount) << "the hidden anchor comes back after the others";
    const billboard& first = m->billboarddata()[0];
    // The first record's 0x10000 gives face 0 and its 0x12345 gives texture 0x2345, so the high
    // bits of those ints are dropped.
    EXPECT_EQ(0, first.face);
    EXPECT_EQ(4, first.width);
    EXPECT_EQ(5, first.height);
    EXPECT_EQ(0x2345, first.textureid);
    EXPECT_EQ(0x01, first.blend);
    EXPECT_EQ(0x03, first.colourop);
    // The second billboard names Java face 1, now model face 2.
    EXPECT_EQ(2, m->billboarddata()[1].face);
    EXPECT_EQ(facehidden, m->facetypedata()[2]);
    EXPECT_EQ(0x0456, m->fhsldata()[2]);

    const billboardscreen& screen = m->billboardscreendata()[0];
    // The colour's top byte is 255 minus the face's alpha byte: 200 gives 55, and face 1 with
    // alpha 0 gives 255.
    EXPECT_EQ((hsltable[0x8123] & 0xFFFFFF) | 55u << 24, screen.colour);
    EXPECT_EQ((hsltable[0x0456] & 0xFFFFFF) | 255u << 24, m->billboardscreendata()[1].colour);
    // Screen data starts at scale 1 with no offset.
    EXPECT_EQ(1.0f, screen.scalex);
    EXPECT_EQ(1.0f, screen.scaley);
    EXPECT_EQ(0.0f, screen.offsetx + screen.offsety);

    // Anchor faces are one vertex at their old centroids: face 0 (0, 1, 2)
    // then the re-added face (1, 2, 3), which sees vertices 1 and 2 moved.
    const float4* p = m->positiondata();
    for (int face : {0, 2}) {
        EXPECT_EQ(m->corners(2)[face], m->corners(0)[face]);
        EXPECT_EQ(m->corners(2)[face], m->corners(1)[face]);
    }
    // Expected values are computed as (a + (b + c)) times the float nearest one third.
    float third = 0.33333334f;
    EXPECT_FLOAT_EQ(10.0f, p[0].x);  // (0 + 30 + 0) / 3
    EXPECT_FLOAT_EQ(10.0f, p[0].y);
    // Face 0 wrote (10, 10, 0) to vertices 0, 1 and 2, so face 2's centroid averages moved
    // vertices 1 and 2 with vertex 3: x = (10 + 10 + 0) / 3, z = (0 + 0 + 30) / 3, written to
    // vertices 1, 2 and 3 while vertex 0 keeps the first.
    float x = (10.0f + (10.0f + 0.0f)) * third, z = (0.0f + (0.0f + 30.0f)) * third;
    EXPECT_FLOAT_EQ(x, p[3].x);
    EXPECT_FLOAT_EQ(z, p[3].z);
    EXPECT_EQ(p[3].x, p[1].x);
    EXPECT_EQ(p[3].y, p[2].y);
    // Face 1 (0, 3, 1) keeps its corners but sees the moved vertices.
    EXPECT_EQ(0, m->corners(0)[1]);
    EXPECT_EQ(1, m->corners(2)[1]);

    // Label ints 15 and 16 put billboard 0 in label 1 and billboard 1 in label 0, so each label
    // lists the other's index first.
    ASSERT_EQ(2, m->billboardlabels.labelcount());
    EXPECT_EQ(1, m->billboardlabels.memberdata()[m->billboardlabels.rangedata()[0].start]);
    EXPECT_EQ(0, m->billboardlabels.memberdata()[m->billboardlabels.rangedata()[1].start]);
}

// With no billboard ints, or only seven (short of one record with its label), the arrays still
// exist but hold no billboards.
TEST_F(construction, fewerthaneightbillboardintsmakeemptyarrays) {
    javamodel java;
    for (int i = 0; i < 3; ++i) java.vertex(i, 0, i);
    java.face(0, 1, 2);
    for (bool given : {false, true}) {
        if (given) java.billboards = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6};
        ownedmodel m = build(java);
        EXPECT_FALSE(m->billboards.isnull());
        EXPECT_FALSE(m->billboardscreens.isnull());
        EXPECT_EQ(0, m->billboardcount());
    }
}

struct labelsexpected {
    std::vector<std::vector<uint16_t>> members;  // per label
};

// Checks a label group: its ranges lie back to back in label order from 0, each holding exactly
// the expected members in order.
void expectgroup(const labelgroup& group, const labelsexpected& expected, const char* what) {
    ASSERT_EQ(int32_t(expected.members.size()), group.labelcount()) << what;
    int32_t start = 0;
    for (size_t k = 0; k < expected.members.size(); ++k) {
        const labelgroup::range& r = group.rangedata()[k];
        EXPECT_EQ(start, r.start) << what << " label " << k;
        ASSERT_EQ(int32_t(expected.members[k].size()), r.count) << what << " label " << k;
        for (int32_t i = 0; i < r.count; ++i)
            EXPECT_EQ(expected.members[k][size_t(i)], group.memberdata()[r.start + i]) << what << " label " << k;
        start += r.count;
    }
}

TEST_F(construction, labelgroups) {
    javamodel java;
    for (int i = 0; i < 5; ++i) java.vertex(i, 0, 0);
    java.give(java.facetextures);
    java.face(0, 1, 2);
    java.face(1, 2, 3);
    java.face(2, 3, 4);
    (*java.facetextures)[2] = 9;  // Java face 2 becomes model face 0
    java.vertexlabels = std::vector<int32_t>{2, -1, 0, 2, 0};
    java.facelabels = std::vector<int32_t>{1, -5, 1};
    java.functionmask = FM_ANIMATE_VERTICES | FM_ANIMATE_ALPHA;
    ownedmodel m = build(java);
    // The label count is the highest label plus one, so unused label 1 gets an empty range; vertex
    // 1's -1 joins no label.
    expectgroup(m->vertexlabels, {{{2, 4}, {}, {0, 3}}}, "vertices, with a gap");
    // Textured Java face 2 becomes model face 0 and faces 0 and 1 become model faces 1 and 2, so
    // label 1 lists Java face 0 (model 1) before Java face 2 (model 0); the -5 joins nothing.
    expectgroup(m->facelabels, {{{}, {1, 0}}}, "faces as model numbers, in Java order");
    EXPECT_EQ(0, m->billboardlabels.labelcount());

    java.vertexlabels = std::vector<int32_t>{-1, -1, -1, -1, -1};
    java.functionmask = FM_ANIMATE_VERTICES | FM_ANIMATE_COLOURS;
    m = build(java);
    expectgroup(m->vertexlabels, {{{}}}, "all negative: one empty label");
    // The colours bit also builds the face labels, again two of them.
    EXPECT_EQ(2, m->facelabels.labelcount());

    java.functionmask = FM_ANIMATE_BILLBOARDS;  // none of the bits of the other groups
    m = build(java);
    EXPECT_TRUE(m->vertexlabels.ranges.isnull() && m->facelabels.ranges.isnull());
}

TEST_F(construction, copiesthescalarsandwholearrays) {
    javamodel java = valid();
    java.vertexmasks = std::vector<int16_t>{1, 2};  // Java's length, not the vertex count
    java.triangleindices->push_back(3);             // beyond the counts: copied all the same
    java.lightnessscale = 77;
    java.contrast = -3;
    java.flags = 0x12345;
    ownedmodel m = build(java);
    EXPECT_EQ(77, m->lightnessscale);
    EXPECT_EQ(-3, m->contrast);
    EXPECT_EQ(0x12345u, m->flags);
    EXPECT_EQ(java.functionmask, m->functionmask);
    // Vertex masks and triangle indices are copied at their Java lengths, two and five, whatever
    // the counts say.
    EXPECT_EQ(2u, m->vertexmasks.count<2>());
    EXPECT_EQ(5u, m->triangleindices.count<4>());
    EXPECT_EQ(1, m->trianglecount);
    EXPECT_EQ(1, m->extraindexcount);
    // Construction leaves the bounds uncomputed.
    EXPECT_EQ(0, m->boundsvalid);
    // The valid model's face alpha array alone marks it translucent; normals and face colours are
    // not built here.
    EXPECT_EQ(1, m->hastranslucency) << "face alphas make a model translucent";
    EXPECT_TRUE(m->normals.isnull() && m->facecolours.isnull());
    EXPECT_EQ(128.0f, m->positiondata()[1].x);  // not an anchor corner
    // Positions get w = 1.
    EXPECT_EQ(1.0f, m->positiondata()[1].w);
}

}  // namespace
