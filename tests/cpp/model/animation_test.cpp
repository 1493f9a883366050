// Animation steps on labelled members, filtered and framed members and the
// whole model, and the masked point transform. Expected positions come from
// hand-worked values or from the rotation formulas written out below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "modelfixture.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "support/nativethrow.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

using members = std::vector<std::vector<uint16_t>>;

// The elementary turns, as plain formulas; `back` turns z the other way.
float4 rz(float4 v, int32_t a, bool back = false) {
    // Angles index a 16384-step table, so a & 16383 wraps any int32 angle, negative ones included,
    // into one turn; rz maps (x, y) to (x c + y s, y c - x s).
    float s = sintable[a & 16383], c = costable[a & 16383];
    if (back) s = -s;
    return float4(v.x * c + v.y * s, v.y * c - v.x * s, v.z, v.w);
}
float4 rx(float4 v, int32_t a) {
    float s = sintable[a & 16383], c = costable[a & 16383];
    // Turns y and z about the x axis, leaving x alone.
    return float4(v.x, v.y * c - v.z * s, v.z * c + v.y * s, v.w);
}
float4 ry(float4 v, int32_t a) {
    float s = sintable[a & 16383], c = costable[a & 16383];
    // Turns x and z about the y axis, leaving y alone.
    return float4(v.x * c + v.z * s, v.y, v.z * c - v.x * s, v.w);
}

class animation : public ::testing::Test {
protected:
    texturecontext context;  // builds the tables
    // 65536 bytes of arena hold every array the test models allocate.
    memorymanager arena{1 << 16};

    // Six vertices (mask bits 1, 2, 1, 2, 1, 2 when masked), three faces
    // with alphas and masks 1, 2, 1, two billboards anchored on faces 1, 2.
    ownedmodel make(uint32_t mask = 0xFFFFFFFFu, bool vertexmasks = true) {
        meshspec spec;
        spec.positions = {{0, 0, 0, 1}, {2, 4, 6, 1}, {10, 0, 0, 1}, {0, 10, 0, 1}, {5, 5, 5, 1}, {7, -3, 2, 1}};
        // The fourth value of each face is its hsl colour word; face 2's 0x8000 stays unchanged
        // whenever that face is not a member of a colour step.
        spec.faces = {{0, 1, 2, 0x0180}, {1, 2, 3, 0x7C7F}, {3, 4, 5, 0x8000}};
        spec.faces[0].alpha = 10, spec.faces[1].alpha = 250, spec.faces[2].alpha = 0;
        spec.faces[0].mask = 1, spec.faces[1].mask = 2, spec.faces[2].mask = 1;
        spec.facealphas = spec.facemasks = true;
        if (vertexmasks) spec.vertexmasks = {1, 2, 1, 2, 1, 2};
        spec.functionmask = mask;
        ownedmodel m = buildmesh(arena, spec);
        // Billboard i is anchored on face i + 1 and starts with colour 0x11223344 and scale 1, so
        // alpha and colour steps can be read from its screen record.
        m->billboards = arena.allocatearray<sizeof(billboard), 2>(2);
        m->billboardscreens = arena.allocatearray<sizeof(billboardscreen), 4>(2);
        for (int i = 0; i < 2; ++i) {
            m->billboarddata()[i] = billboard{uint16_t(i + 1), 4, 4, -1, 0, 0, 0};
            billboardscreen& s = m->billboardscreendata()[i];
            std::memset(&s, 0, sizeof s);
            s.colour = 0x11223344u;
            s.scalex = s.scaley = 1.0f;
        }
        // Vertex labels: 0 holds vertices 0 and 1, 1 holds vertex 2, 2 is empty, 3 holds 3, 4 and
        // 5; face label 1 holds faces 1 and 2, and billboard label 1 holds both billboards.
        m->vertexlabels = group({{0, 1}, {2}, {}, {3, 4, 5}});
        m->facelabels = group({{0}, {1, 2}, {}});
        m->billboardlabels = group({{1}, {0, 1}});
        return m;
    }
    // Builds the group from the per-label counts, then writes the members into one flat array in
    // label order.
    labelgroup group(const members& labels) {
        std::vector<int32_t> counts;
        for (const auto& l : labels) counts.push_back(int32_t(l.size()));
        labelgroup g = labelgroup::build(int32_t(labels.size()), counts.data(), arena);
        int32_t k = 0;
        for (const auto& l : labels)
            for (uint16_t member : l) g.memberdata()[k++] = member;
        return g;
    }
    static float4 at(const ownedmodel& m, int v) { return m->positiondata()[v]; }
    // Copies all four floats of every vertex so whole models can be compared with EXPECT_EQ.
    static std::vector<float> positions(const ownedmodel& m) {
        const float* p = m->positions.as<float>();
        return std::vector<float>(p, p + 4 * m->vertexcount);
    }
    static void expectnear(float4 expected, float4 got, float tolerance, const char* what) {
        // Only x, y and z are compared; w is not checked.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(expected[k], got[k], tolerance) << what << " lane " << k;
    }
};

// Exact equality: the expected origins are values a float holds exactly.
void expectorigin(const ownedmodel& m, float x, float y, float z, const char* what) {
    EXPECT_EQ(x, m->originx) << what;
    EXPECT_EQ(y, m->originy) << what;
    EXPECT_EQ(z, m->originz) << what;
}

TEST_F(animation, originstep) {
    ownedmodel m = make();
    const int32_t first[] = {0};
    // Step 0 sets the origin to the mean of the labelled vertices plus (x, y, z): (1, 2, 3) plus
    // (1, 1, 1) gives (2, 3, 4).
    m->animate(0, first, 1, 1, 1, 1, 0, false);  // mean of (0,0,0), (2,4,6) plus (1,1,1)
    expectorigin(m, 2, 3, 4, "label 0");
    const int32_t nomembers[] = {2, -1, 9};
    // Label 2 is empty, and -1 and 9 lie outside the four vertex labels, so the offset becomes the
    // origin unchanged.
    m->animate(0, nomembers, 3, 7, -8, 9, 0, false);
    expectorigin(m, 7, -8, 9, "no members: the values exactly");
    m->animate(0, nullptr, 0, 1, 2, 3, 0, false);
    expectorigin(m, 1, 2, 3, "no labels");
    const int32_t twice[] = {1, 1, 0};  // (10,0,0) twice, (0,0,0), (2,4,6): mean (5.5, 1, 1.5)
    m->animate(0, twice, 3, 0, 0, 0, 0, false);
    expectorigin(m, 5.5f, 1, 1.5f, "a repeated label counts twice");
    EXPECT_EQ(0, m->originfromlabels) << "only the filtered form marks it";

    // The whole-model form averages all six vertices, which sum to (24, 16, 13), and adds z = -1.
    m->transform(0, 0, 0, -1);  // over every vertex: sum (24, 16, 13) / 6
    const float r = 1.0f / 6.0f;
    expectorigin(m, 24.0f * r, 16.0f * r, 13.0f * r - 1.0f, "whole model");
    EXPECT_EQ(0, m->originfromlabels);

    // Mask 2 lets through only the label-0 vertices with mask 2, which is vertex 1 alone, and the
    // filtered form records that the origin came from labels.
    m->animateframe(0, first, 1, 0, 0, 0, false, 2, nullptr, 0);  // mask 2 keeps (2,4,6) only
    expectorigin(m, 2, 4, 6, "filtered");
    EXPECT_EQ(1, m->originfromlabels);
    // No vertex has mask 4, so the origin is just (5, 5, 5) and the flag keeps its earlier value.
    m->animateframe(0, first, 1, 5, 5, 5, false, 4, nullptr, 0);  // nobody passes
    expectorigin(m, 5, 5, 5, "filtered to no members");
    EXPECT_EQ(1, m->originfromlabels) << "unchanged without members";
}

TEST_F(animation, vertexstepsonlabels) {
    ownedmodel m = make();
    std::vector<float> before = positions(m);
    const int32_t skipped[] = {-1, 4, 1000, 2};
    // Step 1 translates; label 4 is past the last of the four labels, 1000 and -1 are far outside,
    // and label 2 has no members.
    m->animate(1, skipped, 4, 5, 5, 5, 0, false);
    EXPECT_EQ(before, positions(m)) << "labels outside the group and empty labels move nothing";

    const int32_t twice[] = {1, 1};
    // Listing label 1 twice translates vertex 2 twice: (10, 0, 0) plus 2 times (1, -2, 3) is (12,
    // -4, 6).
    m->animate(1, twice, 2, 1, -2, 3, 0, false);
    EXPECT_EQ(12.0f, at(m, 2).x);
    EXPECT_EQ(-4.0f, at(m, 2).y);
    EXPECT_EQ(6.0f, at(m, 2).z);
    EXPECT_EQ(0.0f, at(m, 0).x) << "other labels untouched";

    // Scale about o = (2, 0, 0): (12 - 2) * 64 / 128 + 2 = 7, y * 256 / 128.
    m->originx = 2, m->originy = 0, m->originz = 0;
    // Step 3 scales about the origin by value / 128 per axis; z has 128, so 6 stays 6.
    m->animate(3, twice + 1, 1, 64, 256, 128, 0, false);
    EXPECT_EQ(7.0f, at(m, 2).x);
    EXPECT_EQ(-8.0f, at(m, 2).y);
    EXPECT_EQ(6.0f, at(m, 2).z);

    // Step 2, z = 4096, on o + (1, 0, 0): o + (0, -1, 0).
    ownedmodel t = make();
    t->originx = 9, t->originy = 0, t->originz = 0;
    const int32_t label1[] = {1};
    // 4096 is a quarter of the 16384-step turn: (1, 0, 0) taken through rz becomes (0, -1, 0),
    // which is added back on (9, 0, 0).
    t->animate(2, label1, 1, 0, 0, 4096, 0, false);
    expectnear(float4(9, -1, 0, 0), at(t, 2), 1e-5f, "quarter turn about z");

    // The order of the turns, with and without mode bit 0.
    for (int32_t mode : {0, 1, 2, 3}) {
        ownedmodel r = make();
        r->originx = 1, r->originy = 2, r->originz = 3;
        const int32_t last[] = {3};
        r->animate(2, last, 1, 1000, 2000, 3000, mode, false);
        // Vertex 4 is (5, 5, 5), a member of label 3, taken relative to the origin (1, 2, 3).
        float4 p(5 - 1.0f, 5 - 2.0f, 5 - 3.0f, 1);
        p = (mode & 1) ? ry(rz(rx(p, 1000), 3000), 2000) : ry(rx(rz(p, 3000), 1000), 2000);
        const float4 expected(p.x + 1.0f, p.y + 2.0f, p.z + 3.0f, 1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(expected[k], at(r, 4)[k]) << "mode " << mode << " lane " << k;
    }

    // A label naming no vertex group at all does nothing.
    ownedmodel bare = make();
    // An empty group has no labels at all, so even label 1 finds nothing to move.
    bare->vertexlabels = labelgroup();
    before = positions(bare);
    bare->animate(1, label1, 1, 3, 3, 3, 0, false);
    EXPECT_EQ(before, positions(bare));
}

TEST_F(animation, rotationnormals) {
    // Missing bit: refused before anything turns.
    ownedmodel m = make(0xFFFFFFFFu & ~FM_ANIMATE_NORMALS);
    m->calculatenormals();
    std::vector<float> before = positions(m);
    const int32_t label0[] = {0};
    std::string message;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { m->animate(2, label0, 1, 0, 4096, 0, 0, true); },
                                                    &message));
    EXPECT_EQ("Attempted to animate normals when function mask doesn't contain FM_ANIMATE_NORMALS: ", message);
    EXPECT_EQ(before, positions(m));
    EXPECT_TRUE(throwsnative<IllegalStateException>(
        [&] { m->animateframe(2, label0, 1, 0, 4096, 0, true, 0xFFFF, nullptr, 0); }));
    EXPECT_EQ(before, positions(m));

    // With the bit: members below normalcount turn their normals too.
    ownedmodel n = make(FM_ANIMATE_NORMALS);
    n->calculatenormals();
    // Only normals with an index below normalcount turn, so vertex 1's normal must keep its value
    // while vertex 1 itself moves.
    n->normalcount = 1;  // vertex 1 of label 0 lies beyond it
    float4 normal0 = n->normaldata()[0], normal1 = n->normaldata()[1];
    n->animate(2, label0, 1, 0, 4096, 0, 0, true);
    // y = 4096 is a quarter turn about y, the only axis with a nonzero angle.
    float4 expected = ry(normal0, 4096);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(expected[k], n->normaldata()[0][k]);
    EXPECT_EQ(normal1.x, n->normaldata()[1].x);

    // Without normals: positions turn, normals stay absent.
    ownedmodel none = make(FM_ANIMATE_NORMALS);
    ASSERT_TRUE(none->normals.isnull());
    none->animate(2, label0, 1, 0, 4096, 0, 0, true);
    // With the origin at 0, ry takes (2, 4, 6) to (6, 4, -2); asking for normals does not create
    // them.
    expectnear(float4(6, 4, -2, 0), at(none, 1), 1e-5f, "about y");
    EXPECT_TRUE(none->normals.isnull());

    // The whole-model form never turns normals.
    ownedmodel whole = make(0);
    whole->calculatenormals();
    float4 kept = whole->normaldata()[2];
    // A quarter turn about y takes vertex 2 (10, 0, 0) to (0, 0, -10), while the normal of vertex
    // 2 keeps its x.
    whole->transform(2, 0, 4096, 0);
    EXPECT_EQ(kept.x, whole->normaldata()[2].x);
    expectnear(float4(0, 0, -10, 0), at(whole, 2), 1e-5f, "whole model");
}

TEST_F(animation, memberfilter) {
    const int32_t labels[] = {0, 3};  // vertices 0, 1, 3, 4, 5 with masks 1, 2, 2, 1, 2
    struct row {
        const char* what;
        // Whether the model carries vertex masks at all.
        bool masks;
        int32_t maskcount;  // masks kept
        uint32_t mask;
        std::vector<int> moved;
    } rows[] = {
        {"no masks: everyone", false, 6, 0, {0, 1, 3, 4, 5}},
        {"mask 1", true, 6, 1, {0, 4}},
        {"mask 3", true, 6, 3, {0, 1, 3, 4, 5}},
        {"mask 4", true, 6, 4, {}},
        {"mask array shorter than the members", true, 4, 3, {0, 1, 3}},
    };
    for (const row& r : rows) {
        ownedmodel m = make(0, r.masks);
        // Cuts the mask array to maskcount entries; vertices past its end are not moved, as the
        // expected list {0, 1, 3} for mask 3 shows.
        if (r.masks) m->vertexmasks = arenacopy(arena, std::vector<uint16_t>(m->vertexmaskdata(), m->vertexmaskdata() + r.maskcount));
        std::vector<float> before = positions(m);
        // Step 1 adds 100 to y of each vertex that passes the mask, so the check compares y only.
        m->animateframe(1, labels, 2, 0, 100, 0, false, r.mask, nullptr, 0);
        for (int v = 0; v < 6; ++v) {
            bool moved = std::find(r.moved.begin(), r.moved.end(), v) != r.moved.end();
            EXPECT_EQ(before[4 * v + 1] + (moved ? 100.0f : 0.0f), at(m, v).y) << r.what << " vertex " << v;
        }
    }
    // Faces: alpha on faces of label 1 (faces 1, 2; masks 2, 1), mask 1.
    ownedmodel f = make();
    const int32_t faces[] = {1};
    // Step 5 with x = -1 subtracts 8: face 1 has mask 2 and keeps 250, face 2 has mask 1 and falls
    // from 0, clamped to 0.
    f->animateframe(5, faces, 1, -1, 0, 0, false, 1, nullptr, 0);
    EXPECT_EQ(250, f->facealphadata()[1]);
    EXPECT_EQ(0, f->facealphadata()[2]) << "clamped at 0";
    f->facemasks.release();
    f->animateframe(5, faces, 1, -1, 0, 0, false, 1, nullptr, 0);
    // With the face masks released the filter passes every face, so face 1 drops from 250 to 242.
    EXPECT_EQ(242, f->facealphadata()[1]) << "no face masks: every member";
    // Billboards are never filtered.
    f->animateframe(8, faces, 1, 3, 4, 0, false, 0, nullptr, 0);
    EXPECT_EQ(3.0f, f->billboardscreendata()[0].offsetx);
}

TEST_F(animation, facesteps) {
    ownedmodel m = make();
    const int32_t label1[] = {1}, label0[] = {0};
    // Each unit of x adds 8 to alpha: 250 + 8 clamps at 255 and 0 + 8 gives 8 for the two faces of
    // label 1.
    m->animate(5, label1, 1, 1, 0, 0, 0, false);  // +8
    EXPECT_EQ(255, m->facealphadata()[1]) << "clamped at 255";
    EXPECT_EQ(8, m->facealphadata()[2]);
    EXPECT_EQ(10, m->facealphadata()[0]);
    // Every billboard: alpha 255 - its face's alpha, RGB kept.
    EXPECT_EQ(0x00223344u, m->billboardscreendata()[0].colour);
    EXPECT_EQ(0xF7223344u, m->billboardscreendata()[1].colour);
    // 0x20000000 times 8 is 2 to the 32nd, which wraps to 0 in 32 bits and leaves the alpha
    // unchanged.
    m->animate(5, label0, 1, 0x20000000, 0, 0, 0, false);  // 8 x wraps to 0
    EXPECT_EQ(10, m->facealphadata()[0]);
    EXPECT_EQ(0, m->colourschanged) << "alpha never marks colours";

    ownedmodel bare = make();
    // Without face alphas neither form of step 5 changes alphas or billboard colours.
    bare->facealphas.release();
    bare->animate(5, label1, 1, 1, 0, 0, 0, false);
    bare->transform(5, 1, 0, 0);
    EXPECT_EQ(0x11223344u, bare->billboardscreendata()[0].colour) << "no alphas: nothing at all";

    // Colour: face 0 is hue 0, saturation 3, lightness 0; face 1 hue 31,
    // saturation 0, lightness 127.
    struct row {
        int32_t x, y, z;
        uint16_t face0, face1;
    } rows[] = {
        {70, 9, 0, (6 << 10) | (7 << 7), (37 & 63) << 10 | (7 << 7) | 127},
        {-1, -9, -200, (63 << 10), (30 << 10) | 0},
        {0, 0, 1000, (3 << 7) | 127, (31 << 10) | 127},
    };
    for (const row& r : rows) {
        ownedmodel c = make();
        // A single label holding faces 0 and 1, so face 2 is never a member here.
        c->facelabels = group({{0, 1}});
        c->animate(7, label0, 1, r.x, r.y, r.z, 0, false);
        EXPECT_EQ(r.face0, c->fhsldata()[0]) << r.x << " " << r.y << " " << r.z;
        EXPECT_EQ(r.face1, c->fhsldata()[1]) << r.x << " " << r.y << " " << r.z;
        EXPECT_EQ(0x8000, c->fhsldata()[2]);
        EXPECT_EQ(1, c->colourschanged);
        // The billboard on face 1 takes the RGB of the new colour from hsltable and keeps its 0x11
        // alpha byte; billboard 1 takes it from face 2's 0x8000.
        EXPECT_EQ(0x11000000u | (hsltable[c->fhsldata()[1]] & 0xFFFFFFu), c->billboardscreendata()[0].colour);
        EXPECT_EQ(0x11000000u | (hsltable[0x8000] & 0xFFFFFFu), c->billboardscreendata()[1].colour);
    }

    // colourschanged: set by a used label even without members, not by
    // labels outside the group; always by the whole-model form.
    ownedmodel s = make();
    // The face group has three labels, so 3 and -1 are outside it, while label 2 is a used label
    // with no members.
    const int32_t outside[] = {3, -1}, empty[] = {2};
    s->animate(7, outside, 2, 1, 0, 0, 0, false);
    EXPECT_EQ(0, s->colourschanged);
    s->animateframe(7, empty, 1, 1, 0, 0, false, 0, nullptr, 0);
    EXPECT_EQ(1, s->colourschanged);
    ownedmodel w = make();
    w->transform(7, 0, 0, 0);
    EXPECT_EQ(1, w->colourschanged);
    EXPECT_EQ(0x0180, w->fhsldata()[0]);
    // x = 1 adds one to the hue field of each face: 0x0180 becomes 0x0580, and face 2 changes too,
    // because the whole-model form covers every face.
    w->transform(7, 1, 0, 0);
    EXPECT_EQ(0x0580, w->fhsldata()[0]);
    EXPECT_EQ(0x8400, w->fhsldata()[2]);
}

TEST_F(animation, billboardstepsandnothingsteps) {
    ownedmodel m = make();
    const int32_t both[] = {1};
    // Step 8 adds x and y to the screen offsets of both billboards and ignores z; step 10
    // multiplies the scales by value / 128: 64 / 128 and 384 / 128.
    m->animate(8, both, 1, 3, -4, 99, 0, false);
    m->animate(10, both, 1, 64, 384, 0, 0, false);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(3.0f, m->billboardscreendata()[b].offsetx);
        EXPECT_EQ(-4.0f, m->billboardscreendata()[b].offsety);
        EXPECT_EQ(0.5f, m->billboardscreendata()[b].scalex);
        EXPECT_EQ(3.0f, m->billboardscreendata()[b].scaley);
    }
    m->transform(8, 1, 1, 0);
    // The whole-model forms add again (3 + 1 = 4) and multiply again (0.5 times 256 / 128 = 1).
    m->transform(10, 256, 128, 0);
    EXPECT_EQ(4.0f, m->billboardscreendata()[1].offsetx);
    EXPECT_EQ(1.0f, m->billboardscreendata()[1].scalex);

    // Step 9 and unknown types change nothing anywhere in the model.
    ownedmodel n = make();
    // A raw byte copy of the model record, so every field, pointers included, can be checked
    // unchanged later.
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(n.get()), reinterpret_cast<uint8_t*>(n.get()) + sizeof(model));
    std::vector<float> p = positions(n);
    const int32_t labels[] = {0, 1};
    // Only the nine matrix entries are set; the remaining five are zero.
    const int32_t frame[14] = {32768, 0, 0, 0, 32768, 0, 0, 0, 32768};
    // Types 4, 6, 9, 11 and -1 must be no-ops in all three forms, with the normals flag and a full
    // frame given as well.
    for (int32_t type : {9, 4, 6, 11, -1}) {
        n->animate(type, labels, 2, 5, 5, 5, 1, true);
        n->animateframe(type, labels, 2, 5, 5, 5, true, 0xFFFF, frame, 14);
        n->transform(type, 5, 5, 5);
    }
    EXPECT_EQ(0, std::memcmp(before.data(), n.get(), sizeof(model)));
    EXPECT_EQ(p, positions(n));
    EXPECT_EQ(0x11223344u, n->billboardscreendata()[0].colour);
    EXPECT_EQ(1.0f, n->billboardscreendata()[0].scalex);
}

// Frame records: values are signed Q15.
int32_t q15(double v) { return int32_t(std::lround(v * 32768.0)); }

TEST_F(animation, frametranslationanddecoding) {
    // M rows (-0.5, 0, 0), (0, 1, -1/32768), (0, 0, -1 - 1/32768); d = M (x, y, z).
    const int32_t frame[9] = {-16384, 0, 0, 0, 32768, -1, 0, 0, -32769};
    ownedmodel m = make();
    const int32_t label0[] = {0};
    // d = M (4, 2, 2) = (-2, 2 - 2/32768, -2 - 2/32768), added to vertex 0 at the origin; label 0
    // also moves vertex 1.
    m->animateframe(1, label0, 1, 4, 2, 2, false, 0xFFFF, frame, 9);
    EXPECT_EQ(-2.0f, at(m, 0).x);
    EXPECT_EQ(2.0f - 2.0f / 32768.0f, at(m, 0).y);
    EXPECT_EQ(-2.0f - 2.0f / 32768.0f, at(m, 0).z);

    // An identity frame equals the plain step but for the z direction.
    const int32_t identity[14] = {32768, 0, 0, 0, 32768, 0, 0, 0, 32768, 0, 0, 0, 0, 0};
    ownedmodel framed = make(), plain = make();
    for (ownedmodel* x : {&framed, &plain}) (*x)->originx = 1, (*x)->originy = 2, (*x)->originz = 3;
    const int32_t label3[] = {3};
    // The framed z turn runs the other way, so a framed z of 2100 has to match a plain z of -2100.
    framed->animateframe(2, label3, 1, 700, 1300, 2100, false, 0xFFFF, identity, 14);
    plain->animateframe(2, label3, 1, 700, 1300, -2100, false, 0xFFFF, nullptr, 0);
    for (int v : {3, 4, 5}) expectnear(at(plain, v), at(framed, v), 1e-4f, "identity frame");
    // The framed scale uses the factors (2, 3, 1) as they are, while the plain step divides by
    // 128: 256, 384 and 128.
    framed->animateframe(3, label3, 1, 2, 3, 1, false, 0xFFFF, identity, 14);
    plain->animateframe(3, label3, 1, 256, 384, 128, false, 0xFFFF, nullptr, 0);
    for (int v : {3, 4, 5}) expectnear(at(plain, v), at(framed, v), 1e-4f, "framed scale takes the values raw");

    // A short record raises before anything changes, for every step.
    for (int32_t type : {1, 2, 3, 0, 5}) {
        ownedmodel s = make();
        std::vector<float> before = positions(s);
        // Rotation and scale records need all 14 values, so 13 is short; the other steps need 9,
        // so 8 is short.
        const int32_t length = type == 2 || type == 3 ? 13 : 8;
        EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>(
            [&] { s->animateframe(type, label0, 1, 1, 1, 1, false, 0xFFFF, identity, length); }))
            << type;
        // The throw must come before any change: positions, alphas and the origin all keep their
        // starting values.
        EXPECT_EQ(before, positions(s));
        EXPECT_EQ(10, s->facealphadata()[0]);
        EXPECT_EQ(0, s->originx);
    }
}

// Into the frame, about o, back, in double precision.
struct framereference {
    // m is the 3 by 3 matrix from values 0 to 8, t the offset from values 9 to 11, q the offset
    // from values 12 and 13 with a zero z.
    double m[3][3], t[3], q[3];
    explicit framereference(const int32_t (&f)[14]) {
        for (int i = 0; i < 9; ++i) m[i / 3][i % 3] = f[i] / 32768.0;
        for (int i = 0; i < 3; ++i) t[i] = f[9 + i] / 32768.0;
        q[0] = f[12] / 32768.0, q[1] = f[13] / 32768.0, q[2] = 0;
    }
    void into(const double p[3], double out[3]) const {
        // Into the frame uses the transpose of m plus q: out[i] is the sum over j of m[j][i] p[j],
        // plus q[i].
        for (int i = 0; i < 3; ++i) out[i] = m[0][i] * p[0] + m[1][i] * p[1] + m[2][i] * p[2] + q[i];
    }
    void back(const double p[3], double out[3]) const {
        // Back out of the frame uses m itself plus t.
        for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i];
    }
};

// Turns a point given relative to the origin in the framed order: z first and negated, then x,
// then y.
void turnreference(double v[3], int32_t x, int32_t y, int32_t z) {
    auto turn = [&](int p, int q, int32_t a, double sign) {
        // A zero angle is skipped outright, so it adds no rounding.
        if (a == 0) return;
        double s = sign * sintable[a & 16383], c = costable[a & 16383];
        double vp = v[p], vq = v[q];
        v[p] = vp * c + vq * s;
        v[q] = vq * c - vp * s;
    };
    turn(0, 1, z, -1.0);  // the framed z turns the other way
    turn(2, 1, x, 1.0);
    turn(0, 2, y, 1.0);
}

TEST_F(animation, randomframesmatchthereference) {
    // A fixed seed keeps the 60 trials the same on every run.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), angle(0.0, 6.283185307179586);
    std::uniform_int_distribution<int32_t> steps(-20000, 20000), scales(-3, 3);
    for (int trial = 0; trial < 60; ++trial) {
        // An orthonormal M from three random turns, T and q in a few hundred units.
        double a = angle(random), b = angle(random), c = angle(random);
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);
        // The product of turns about z by a, y by b and x by c; it is orthonormal before the Q15
        // rounding.
        double rot[3][3] = {{ca * cb, ca * sb * sc - sa * cc, ca * sb * cc + sa * sc},
                            {sa * cb, sa * sb * sc + ca * cc, sa * sb * cc - ca * sc},
                            {-sb, cb * sc, cb * cc}};
        int32_t f[14];
        for (int i = 0; i < 9; ++i) f[i] = q15(rot[i / 3][i % 3]);
        for (int i = 9; i < 14; ++i) f[i] = q15(300.0 * unit(random));
        const framereference ref(f);
        const int32_t type = trial % 2 == 0 ? 2 : 3;
        // Rotation angles are table steps within ±20000; scale factors are small raw integers
        // within ±3.
        const int32_t x = type == 2 ? steps(random) : scales(random);
        const int32_t y = type == 2 ? steps(random) : scales(random);
        const int32_t z = type == 2 ? steps(random) : scales(random);

        ownedmodel m = make();
        const int32_t labels[] = {3, 0};
        // The origin from labelled vertices 3, 4, 5 is in model coordinates:
        // the framed step carries it into the frame first.
        const int32_t origin[] = {3};
        // Step 0 on label 3 sets the origin to the mean of vertices 3, 4 and 5 and marks that it
        // came from labels.
        m->animateframe(0, origin, 1, 0, 0, 0, false, 0xFFFF, nullptr, 0);
        ASSERT_EQ(1, m->originfromlabels);
        double o[3], om[3] = {m->originx, m->originy, m->originz};
        ref.into(om, o);
        std::vector<float> before = positions(m);
        m->animateframe(type, labels, 2, x, y, z, true, 0xFFFF, f, 14);
        // The framed step converts the marked origin into the frame, stores it and clears the
        // flag; x and z of the stored origin are compared.
        EXPECT_EQ(0, m->originfromlabels);
        EXPECT_NEAR(o[0], m->originx, 1e-3);
        EXPECT_NEAR(o[2], m->originz, 1e-3);
        // Labels 3 and 0 cover vertices 0, 1, 3, 4 and 5; each is taken into the frame, turned or
        // scaled about o, and taken back out.
        for (int v : {0, 1, 3, 4, 5}) {
            double p[3] = {before[4 * v], before[4 * v + 1], before[4 * v + 2]}, inframe[3], out[3];
            ref.into(p, inframe);
            double d[3] = {inframe[0] - o[0], inframe[1] - o[1], inframe[2] - o[2]};
            if (type == 2) {
                turnreference(d, x, y, z);
            } else {
                d[0] *= x, d[1] *= y, d[2] *= z;
            }
            for (int k = 0; k < 3; ++k) d[k] += o[k];
            ref.back(d, out);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(out[k], at(m, v)[k], 1e-4 * std::max(1.0, std::fabs(out[k])))
                    << "trial " << trial << " type " << type << " vertex " << v << " lane " << k;
        }
        // before[8] is x of vertex 2, which belongs only to label 1 and must not move.
        EXPECT_EQ(before[8], at(m, 2).x) << "label 1 is not listed";
    }
}

TEST_F(animation, transformpoints) {
    // Rows: a turn about z by 90 degrees, then (10, 20, 30).
    alignas(16) const float matrix[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    ownedmodel none = make(0, false);
    std::vector<float> before = positions(none);
    // With no vertex masks there is nothing for the mask to select, so every point stays.
    none->transformpoints(matrix, 0xFFFF, false);
    EXPECT_EQ(before, positions(none)) << "no vertex masks: nothing moves";

    ownedmodel m = make(0);
    m->normalcount = 5;  // vertex 5 (mask 2) lies beyond
    // Masks for vertices 0 to 3 only; mask 2 selects vertex 1, while 4 and 5 have no mask entry
    // and stay.
    m->vertexmasks = arenacopy(arena, std::vector<uint16_t>{1, 2, 1, 2});  // 4 and 5 have none
    before = positions(m);
    m->transformpoints(matrix, 2, false);
    // (2, 4, 6) -> x' = 2*0 + 4*-1 + 10, y' = 2*1 + 4*0 + 20, z' = 6 + 30.
    EXPECT_EQ(6.0f, at(m, 1).x);
    EXPECT_EQ(22.0f, at(m, 1).y);
    EXPECT_EQ(36.0f, at(m, 1).z);
    EXPECT_EQ(1.0f, at(m, 1).w);
    for (int v : {0, 2, 4, 5})
        for (int k = 0; k < 4; ++k) EXPECT_EQ(before[4 * v + k], at(m, v)[k]) << "vertex " << v;
    // The inverse flag undoes the same matrix, and vertex 1 comes back exactly.
    m->transformpoints(matrix, 2, true);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(before[4 + k], at(m, 1)[k]) << "the inverse restores";

    // Forward then inverse with a general turn and translation.
    const double a = 0.7, b = -1.2;
    alignas(16) const float turn[16] = {float(std::cos(a) * std::cos(b)), float(std::sin(a)), float(-std::cos(a) * std::sin(b)), 0,
                                        float(-std::sin(a) * std::cos(b)), float(std::cos(a)), float(std::sin(a) * std::sin(b)), 0,
                                        float(std::sin(b)), 0, float(std::cos(b)), 0,
                                        -7.5f, 3.25f, 100.0f, 1};
    ownedmodel r = make(0);
    before = positions(r);
    r->transformpoints(turn, 3, false);
    // The forward turn must move vertex 4's z by more than 1, so that the restore below is not
    // trivially true.
    EXPECT_GT(std::fabs(at(r, 4).z - before[18]), 1.0f);
    r->transformpoints(turn, 3, true);
    for (int v = 0; v < 6; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(before[4 * v + k], at(r, v)[k], 1e-5f * std::max(1.0f, std::fabs(before[4 * v + k])));
}

// Colours computed after a colour step on a mask without the keep bits: fhsl
// is released then, so dropping the colours afterwards would leave nothing
// to compute them from again.
TEST_F(animation, colourstepthencolourdropkeepscolours) {
    for (bool whole : {true, false}) {
        // FM_ANIMATE_VERTICES alone, without the keep bits, so calculatecolours releases fhsl.
        ownedmodel m = make(FM_ANIMATE_VERTICES);
        const int32_t label1[] = {1};
        // Lightness + 10 through either the whole-model form or label 1, and both must set
        // colourschanged.
        if (whole) m->transform(7, 0, 0, 10);
        else m->animate(7, label1, 1, 0, 0, 10, 0, false);
        ASSERT_EQ(1, m->colourschanged);
        m->calculatecolours();
        ASSERT_TRUE(m->fhsl.isnull());
        const uint32_t colour = m->facecolourdata()[3];
        // The colours were computed after the step, so invalidation clears colourschanged and
        // boundsvalid but keeps facecolours, the only source left now that fhsl is gone.
        m->invalidatecolours();
        EXPECT_EQ(0, m->colourschanged);
        ASSERT_FALSE(m->facecolours.isnull()) << "kept: computed after the step";
        EXPECT_EQ(colour, m->facecolourdata()[3]);
        EXPECT_EQ(0, m->boundsvalid);
    }
    // With the keep bits the colours are dropped and computed again.
    ownedmodel k = make(FM_ANIMATE_COLOURS);
    k->calculatecolours();
    // Under FM_ANIMATE_COLOURS fhsl is kept, so after this step invalidation drops the colours and
    // calculatecolours can compute them again.
    k->transform(7, 0, 0, -20);
    k->invalidatecolours();
    EXPECT_TRUE(k->facecolours.isnull());
    k->calculatecolours();
    EXPECT_FALSE(k->facecolours.isnull());
}

}  // namespace
