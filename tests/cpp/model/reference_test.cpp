// Every face loop member against a scalar reference draw written from the
// rules of the model draw: projection, cull box, facing, passes, height
// blend, the sun and point-light terms (with the same estimate intrinsics)
// and the choice of setup, rasterised by the scalar reference rasteriser.
// Seeded random models (face types, alphas, texture kinds, wrap flags,
// shared normals, missing textures, corners at the near plane) into a target
// with guard bands: pixels and depths must match exactly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <cstring>
#include <random>
#include <vector>

#include "drawfixture.h"
#include "raster/rasterfixture.h"
#include "rastel/model/faceloops.h"
#include "support/rasterreference.h"

using namespace rastel;
using namespace modeltest;

namespace {

// Picks one face-loop member: whether point lights, fog and height blend are on, and which buffers
// are bound. The test turns it into a faceloopmode for the member and hands it to the reference as
// well.
struct memberid {
    bool pointlights, fog, heightblend;
    buffers b;
};

// The reference of one draw through one member, from the test's own copy of
// the model (the spec it was built from).
class referencedraw {
public:
    // Only references and a pointer are held, so the spec, model, context, transform and
    // rasteriser must outlive the object. The test builds it as a temporary and runs it at once.
    referencedraw(const modelspec& s_, const model& m_, const rendercontext& c_, const float* transform_,
                  rasterref::rasteriser& r_)
        : s(s_), m(m_), cx(c_), transform(transform_), raster(r_) {}

    // Projects every vertex once, then draws faces in index order, skipping type 2 faces. Without
    // translucency every other face is drawn in one pass. With translucency the first pass takes
    // alpha-0 faces whose texture is not kind 2. The second takes faces with alpha other than 255
    // that are either kind 2 or translucent. An alpha-255 face fits neither pass, so it is drawn
    // only when translucency is off.
    void run(memberid id) {
        member = id;
        // mvp = transform x viewprojection, row r = (w P3 + y P1) + (z P2 + x P0).
        const float* p = cx.viewprojection;
        // Keep the grouping of the additions: reordering float additions can change rounding, and
        // the comparison is exact.
        for (int r = 0; r < 4; ++r) {
            const float* t = transform + 4 * r;
            for (int k = 0; k < 4; ++k)
                mvp[4 * r + k] = (t[3] * p[12 + k] + t[1] * p[4 + k]) + (t[2] * p[8 + k] + t[0] * p[k]);
        }
        screen.resize(s.positions.size());
        for (size_t i = 0; i < s.positions.size(); ++i) project(s.positions[i], screen[i]);
        heights.resize(s.positions.size());
        for (size_t i = 0; i < s.positions.size(); ++i) {
            const float4& q = s.positions[i];
            // Height is the negated world y: the position times column 1 of the row-vector
            // transform, plus its translation.
            heights[i] = -(((q.x * transform[1] + q.y * transform[5]) + q.z * transform[9]) + transform[13]);
        }
        const int faces = static_cast<int>(s.a.size());
        if (!s.translucency) {
            for (int f = 0; f < faces; ++f)
                if (type(f) != 2) face(f);
            return;
        }
        for (int f = 0; f < faces; ++f)
            if (type(f) != 2 && alpha(f) == 0 && !(textured(f) && kindof(f) == 2)) face(f);
        for (int f = 0; f < faces; ++f)
            if (type(f) != 2 && alpha(f) != 255 && ((textured(f) && kindof(f) == 2) || alpha(f) != 0)) face(f);
    }

private:
    // Row-vector product with the mvp, then a divide by clip w. When clip z is negative (or -0),
    // normalised depth is forced non-positive so the near test rejects the corner. With the test
    // projection, view z -1 gives clip z -4 and w -1, so n2 is 4 before the fix and -4 after.
    void project(const float4& q, std::array<float, 4>& out) {
        float c[4], n[4];
        for (int k = 0; k < 4; ++k) c[k] = ((q.x * mvp[k] + q.y * mvp[4 + k]) + q.z * mvp[8 + k]) + mvp[12 + k];
        for (int k = 0; k < 4; ++k) n[k] = c[k] / c[3];
        if (std::signbit(c[2])) n[2] = -std::fabs(n[2]);
        out[0] = n[0] * viewportscale.x + viewportoffset.x;
        out[1] = n[1] * viewportscale.y + viewportoffset.y;
        out[2] = n[2] * viewportscale.z + viewportoffset.z;
        out[3] = out[2];
    }
    // An absent types or alphas array means type 0 and alpha 0 for every face.
    int type(int f) const { return s.types.empty() ? 0 : s.types[f]; }
    int alpha(int f) const { return s.alphas.empty() ? 0 : s.alphas[f]; }
    // Only faces below the length of textureids are textured. An id that was never loaded may give
    // no slot, and kindof then reports -1.
    bool textured(int f) const { return f < static_cast<int>(s.textureids.size()); }
    const textureslot* slotof(int f) const {
        return textured(f) ? cx.textures->gettexture(s.textureids[f]) : nullptr;
    }
    int kindof(int f) const {
        const textureslot* slot = slotof(f);
        return slot != nullptr ? slot->info.kind : -1;
    }

    // Clamps to the int16 range before narrowing, so far-off screen coordinates pin at the limits
    // instead of wrapping.
    static int16_t saturate(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
    // Works on whole-pixel x and y and depth scaled by 32767, each saturated to 16 bits. A face is
    // dropped when all three corners lie beyond the same side of the viewport or depth range, or
    // when any corner is at or before the near depth.
    bool visible(const float* a, const float* b, const float* c) const {
        const float* v[3] = {a, b, c};
        int16_t x[3], y[3], d[3];
        for (int i = 0; i < 3; ++i) {
            x[i] = saturate(rasterref::trunci(v[i][0]));
            y[i] = saturate(rasterref::trunci(v[i][1]));
            d[i] = saturate(rasterref::trunci(v[i][2] * 32767.0f));
        }
        const int right = viewport.x + viewport.width, bottom = viewport.y + viewport.height;
        const int far = rasterref::trunci(viewport.maxdepth * 32767.0f), near = rasterref::trunci(viewport.mindepth * 32767.0f);
        auto all = [](const int16_t* w, auto test) { return test(w[0]) && test(w[1]) && test(w[2]); };
        if (all(x, [&](int w) { return w > right; }) || all(y, [&](int w) { return w > bottom; }) ||
            all(d, [&](int w) { return w > far; }) || all(x, [](int w) { return w < 0; }) ||
            all(y, [](int w) { return w < 0; }) || all(d, [](int w) { return w < 0; }))
            return false;
        for (int i = 0; i < 3; ++i)
            if (d[i] <= near) return false;
        // The facing test keeps one winding. For a=(0,0), b=(1,1), c=(1,0) the left side is
        // (0-1)(0-1)=1 and the right side is 0, so the face is kept. Swapping b and c gives -1 >
        // 0, so the face is culled.
        return (c[1] - b[1]) * (a[0] - b[0]) > (c[0] - b[0]) * (a[1] - b[1]);
    }

    // d divides the dot product by n.w, so a shared normal summed over w partners acts as their
    // average. The sign of d picks sunlit or sunback. Each channel is scaled by suncolour and then
    // by level, both shifted by 8, and clamped to 4..252. For example, channel 200 with suncolour
    // 128 gives 100, and level 256 leaves it at 100. Alpha is forced to 0xFF.
    uint32_t sun(const float4& n, uint32_t colour, float factor) const {
        float d = ((cx.sundirection[2] * n.z + cx.sundirection[1] * n.y) + cx.sundirection[0] * n.x) / n.w;
        float k = d > 0 ? cx.sunlit : cx.sunback;
        int32_t level = rasterref::trunci((k * d * factor + cx.ambient) * 256.0f);
        uint32_t out = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            int shift = 16 - 8 * ch;
            uint32_t t = (((colour >> shift) & 0xFF) * cx.suncolour[ch]) >> 8;
            int32_t v = static_cast<int32_t>(t * static_cast<uint32_t>(level)) >> 8;
            out |= static_cast<uint32_t>(std::clamp(v, 4, 252)) << shift;
        }
        return out;
    }

    // Works on all four bytes, alpha included, and leaves the colour unchanged when there are no
    // lights. Each light adds its colour byte times the vertex byte / 65535, times a weight. The
    // weight is max(d, 0) times the attenuation times about 1/|L|^3. A light exactly at the vertex
    // is skipped, so a zero length never reaches rcp. The normal is used as given, without
    // dividing by w.
    uint32_t point(uint32_t colour, const float4& q, const float4& n) const {
        if (cx.lightcount <= 0) return colour;
        float acc[4], f[4];
        for (int k = 0; k < 4; ++k) {
            acc[k] = static_cast<float>((colour >> (8 * k)) & 0xFF);
            f[k] = acc[k] * (1.0f / 65535.0f);
        }
        for (int i = 0; i < cx.lightcount; ++i) {
            const float4& l = m.locallightpositions[i];
            float dx = l.x - q.x, dy = l.y - q.y, dz = l.z - q.z;
            float sq = (dx * dx + dy * dy) + dz * dz;
            if (sq == 0.0f) continue;
            float d = (dx * n.x + dy * n.y) + dz * n.z;
            float w = (d > 0.0f ? d : 0.0f) * cx.lightattenuation[i];
            w = w * (rasterref::rcp(sq) * _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(sq))));
            for (int k = 0; k < 4; ++k)
                acc[k] += (static_cast<float>((cx.lightcolours[i] >> (8 * k)) & 0xFF) * f[k]) * w;
        }
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k)
            out |= static_cast<uint32_t>(std::clamp(rasterref::roundi(acc[k]), 0, 255)) << (8 * k);
        return out;
    }

    // Corners index the projected vertices. The whole triangle is copied, depth included, before
    // any mode is chosen.
    void face(int f) {
        const int corner[3] = {s.a[f], s.b[f], s.c[f]};
        if (!visible(screen[corner[0]].data(), screen[corner[1]].data(), screen[corner[2]].data())) return;
        rasterref::triangle t{};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k) t.v[i][k] = screen[corner[i]][k];
        rasterref::mode md;
        // Depth-only members draw a bare depth-writing triangle with no lighting or colour.
        if (member.b == buffers::depthonly) {
            md.what = rasterref::shade::depthonly;
            md.depth = rasterref::depthuse::write;
            raster.draw(t, md);
            return;
        }
        // The blend factor is (height - offset) * scale clamped to 0..1. If any corner reaches 1,
        // the face is not drawn. For example, height 0.4 with offset -0.2 and scale 2 gives 1.2,
        // which clamps to 1 and skips the face.
        if (member.heightblend) {
            for (int i = 0; i < 3; ++i) {
                float e = std::min(std::max((heights[corner[i]] - cx.heightblendoffset) * cx.heightblendscale, 0.0f), 1.0f);
                if (e == 1.0f) return;
                t.blendfactor[i] = e;
            }
            for (int k = 0; k < 4; ++k) t.blendcolour[k] = heightblendcolourvector[k];
        }
        uint32_t colours[3] = {s.colours[3 * f], s.colours[3 * f + 1], s.colours[3 * f + 2]};
        const textureslot* slot = slotof(f);
        // Lighting needs point lights or face normals, and never applies to a type-6 texture.
        bool lit = (member.pointlights || !s.facenormals.empty()) && !(slot != nullptr && slot->info.type == 6);
        if (lit && type(f) == 0 && !s.normals.empty()) {
            for (int i = 0; i < 3; ++i) {
                const int v = corner[i];
                float4 n = s.normals[v];
                // A shared normal replaces the vertex normal unless its w is exactly 0. A NaN w
                // passes this test, since NaN == 0 is false.
                if (!s.sharednormals.empty() && !(s.sharednormals[v].w == 0.0f)) n = s.sharednormals[v];
                // The factor is 768 / contrast for smooth faces and 512 / contrast for flat ones.
                // Contrast 768 therefore gives 1.0 here and 0.667 for flat faces.
                colours[i] = sun(n, colours[i], 768.0f / static_cast<float>(s.contrast));
                if (member.pointlights) colours[i] = point(colours[i], s.positions[v], n);
            }
        } else if (lit && type(f) == 1 && !s.facenormals.empty()) {
            for (int i = 0; i < 3; ++i) {
                colours[i] = sun(s.facenormals[f], colours[i], 512.0f / static_cast<float>(s.contrast));
                if (member.pointlights) colours[i] = point(colours[i], s.positions[corner[i]], s.facenormals[f]);
            }
        }
        // Each 8-bit channel moves to the top of 16 bits; 0xC8 becomes 0xC800.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k) t.colour[i][k] = static_cast<uint16_t>(((colours[i] >> (8 * k)) & 0xFF) << 8);
        const int a = alpha(f);
        // 255 - alpha is repeated in both 16-bit halves. Alpha 100 gives 0x009B009B.
        t.constalpha = (255u - static_cast<uint32_t>(a)) * 0x00010001u;
        const bool depthbuffer = member.b == buffers::colourdepth;
        md.fog = member.fog;
        md.heightblend = member.heightblend;
        // Faces with no slot, or a slot without texels, fall back to gouraud. With a depth buffer,
        // a translucent face only tests depth, while an opaque one writes it.
        if (slot == nullptr || slot->texels == nullptr) {
            md.what = rasterref::shade::gouraud;
            md.constalpha = a != 0;
            md.depth = !depthbuffer ? rasterref::depthuse::none
                       : a != 0     ? rasterref::depthuse::test
                                    : rasterref::depthuse::write;
            raster.draw(t, md);
            return;
        }
        md.what = rasterref::shade::textured;
        md.secondary = member.fog || member.heightblend;
        md.wrap = slot->info.wrapu || slot->info.wrapv;
        // Kind 2 always uses texel alpha. Kinds 1 and 0 switch to their constant-alpha variants
        // when the face alpha is nonzero.
        if (slot->info.kind == 2) md.texel = rasterref::kind::texelalpha;
        else if (slot->info.kind == 1) md.texel = a != 0 ? rasterref::kind::colourkeyconstalpha : rasterref::kind::colourkey;
        else md.texel = a != 0 ? rasterref::kind::constalpha : rasterref::kind::opaque;
        // A textured face writes depth whenever a depth buffer is bound, except a kind-2 face
        // under height blend, which only tests it.
        md.depth = !depthbuffer ? rasterref::depthuse::none
                   : md.texel == rasterref::kind::texelalpha && member.heightblend ? rasterref::depthuse::test
                                                                                   : rasterref::depthuse::write;
        // coords[i] holds a (u, v) pair per textured face for corner i. Only scroll lane 0 is
        // added.
        for (int i = 0; i < 3; ++i) {
            t.tex[i][0] = s.coords[i][2 * f] + slot->uscroll[0];
            t.tex[i][1] = s.coords[i][2 * f + 1] + slot->vscroll[0];
        }
        t.texels = slot->texels;
        raster.draw(t, md);
    }

    const modelspec& s;
    const model& m;
    const rendercontext& cx;
    const float* transform;
    rasterref::rasteriser& raster;
    memberid member{};
    float mvp[16];
    // Per vertex: screen x, screen y, depth, and depth again.
    std::vector<std::array<float, 4>> screen;
    std::vector<float> heights;
};

class referencefaceloops : public drawfixture {
protected:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Not normalised. w is 1, so the divide in sun leaves it alone.
    float4 randomnormal() {
        float4 n(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), 1.0f);
        return n;
    }

    // Textures 1 to 5 loaded (kinds, wrap flags, one unlit, one scrolling),
    // 6 never supplied.
    void loadtextures() {
        std::vector<uint32_t> texels(128 * 128);
        // Ids 1 to 5 in order: kind 0 wrapping, kind 0 clamped, kind 1 wrapping, kind 2 clamped,
        // and kind 2 wrapping with type 6, the unlit one.
        struct { int kind; bool wrap; int type; } kinds[5] = {{0, true, 0}, {0, false, 0}, {1, true, 0}, {2, false, 0}, {2, true, 6}};
        for (int id = 1; id <= 5; ++id) {
            // About one texel in five is zero; the rest are random.
            for (uint32_t& t : texels) t = rng() % 5 == 0 ? 0u : static_cast<uint32_t>(rng());
            loadtexture(static_cast<int16_t>(id), texels, kinds[id - 1].kind, kinds[id - 1].wrap, kinds[id - 1].type);
        }
        // All four scroll lanes are set, although the reference reads only lane 0.
        textureslot* scrolling = context->textures->gettexture(1);
        for (int lane = 0; lane < 4; ++lane) {
            scrolling->uscroll[lane] = 17.25f;
            scrolling->vscroll[lane] = -3.5f;
        }
    }

    modelspec randommodel() {
        modelspec s;
        // 8 to 31 vertices and 4 to 43 faces. Corners are drawn independently, so a face may
        // repeat a vertex. Only the first `textured` faces get a texture id.
        const int vertices = 8 + static_cast<int>(rng() % 24);
        for (int i = 0; i < vertices; ++i) {
            // Most in front of the eye; some at or before the near depth.
            float z = rng() % 12 == 0 ? uniform(-2.0f, -1.4f) : uniform(-1.0f, 1.5f);
            s.positions.push_back(float4(uniform(-1.6f, 1.6f), uniform(-1.4f, 1.4f), z, 1.0f));
        }
        const int faces = 4 + static_cast<int>(rng() % 40);
        const int textured = static_cast<int>(rng() % (faces + 1));
        // Half the draws are 0. The rest cover the edges 1, 254 and 255 and the middle value 100.
        const uint8_t alphachoices[] = {0, 0, 0, 0, 1, 100, 254, 255};
        // The alphas array exists half the time and the types array two times in three. When
        // absent they read as 0.
        const bool alphas = rng() % 2 == 0, types = rng() % 3 != 0;
        for (int f = 0; f < faces; ++f) {
            s.a.push_back(static_cast<uint16_t>(rng() % vertices));
            s.b.push_back(static_cast<uint16_t>(rng() % vertices));
            s.c.push_back(static_cast<uint16_t>(rng() % vertices));
            for (int k = 0; k < 3; ++k) s.colours.push_back(static_cast<uint32_t>(rng()) & 0xFFFFFF);
            if (alphas) s.alphas.push_back(alphachoices[rng() % 8]);
            // About one face in seven is type 2, which is never drawn. The rest are 0 or 1 evenly.
            if (types) s.types.push_back(static_cast<uint8_t>(rng() % 7 == 0 ? 2 : rng() % 2));
        }
        for (int f = 0; f < textured; ++f) {
            // About one in eight ids is -1. The rest are 1 to 6, where 6 has no loaded texture.
            s.textureids.push_back(static_cast<int16_t>(rng() % 8 == 0 ? -1 : 1 + rng() % 6));
            for (int k = 0; k < 3; ++k) s.coords[k].insert(s.coords[k].end(), {uniform(-150, 300), uniform(-150, 300)});
        }
        if (rng() % 5 != 0) {
            for (int i = 0; i < vertices; ++i) s.normals.push_back(randomnormal());
            for (int f = 0; f < faces; ++f) s.facenormals.push_back(randomnormal());
        }
        if (!s.normals.empty() && rng() % 2 == 0) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            for (int i = 0; i < vertices; ++i) {
                float4 n = randomnormal();
                int pick = static_cast<int>(rng() % 4);
                // Shared w covers 0 (the vertex normal is used), NaN (the shared normal is used),
                // and sums of 1 and 2.
                n.w = pick == 0 ? 0.0f : pick == 1 ? nan : pick == 2 ? 1.0f : 2.0f;
                s.sharednormals.push_back(n);
            }
        }
        // For smooth faces these give sun factors 1, 1.5, 0.768 and 2.56.
        const int32_t contrasts[] = {768, 512, 1000, 300};
        s.contrast = contrasts[rng() % 4];
        // Translucency, and so the two-pass order, is on three times in four.
        s.translucency = rng() % 4 != 0;
        return s;
    }

    void randomscene(float* transform) {
        // A rotation about y and a push away from the eye; the projection
        // puts view z 0.5 at the near depth and divides by z.
        float angle = uniform(0.0f, 6.28f), c = std::cos(angle), sn = std::sin(angle);
        const float t[16] = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 2.2f, 1};
        std::memcpy(transform, t, sizeof t);
        const float projection[16] = {1.1f, 0, 0, 0, 0, 1.2f, 0, 0, 0, 0, 2.0f, 1, 0, 0, -2.0f, 0};
        std::memcpy(context->viewprojection, projection, sizeof projection);
        // Normalised, so sun's dot product stays within -1..1 for unit normals.
        float sx = uniform(-1, 1), sy = uniform(-1, 1), sz = uniform(-1, 1);
        float len = std::sqrt(sx * sx + sy * sy + sz * sz);
        context->sundirection[0] = sx / len;
        context->sundirection[1] = sy / len;
        context->sundirection[2] = sz / len;
        for (auto& channel : context->suncolour) channel = static_cast<uint8_t>(rng());
        context->heightblendoffset = uniform(-1.0f, 0.0f);
        context->heightblendscale = uniform(0.5f, 2.0f);
        // Channels are multiples of 256, on the same 16-bit scale as the colours in face.
        heightblendcolourvector = float4(float(rng() % 256) * 256, float(rng() % 256) * 256, float(rng() % 256) * 256, 0);
        fogstart = uniform(0.5f, 0.8f);
        // Maps fogstart..1 onto 0..1; fogstart 0.6 gives 2.5.
        fogscale = 1.0f / (1.0f - fogstart);
        fogcolourvector = float4(float(rng() % 256) * 256, float(rng() % 256) * 256, float(rng() % 256) * 256, 0);
        // One to four lights are used, but all four slots are filled.
        context->lightcount = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < 4; ++i) {
            // Ranges from -204.8 to 1024, so some lights subtract.
            context->lightattenuation[i] = uniform(-0.2f, 1.0f) * 256.0f * uniform(0.5f, 4.0f);
            context->lightcolours[i] = static_cast<uint32_t>(rng());
        }
    }

    // A fixed seed makes every failing round repeat.
    std::mt19937 rng{20261217};
};

}  // namespace

TEST_F(referencefaceloops, EveryMemberMatchesTheReferenceOnRandomModels) {
    loadtextures();
    // The member draws into the target and the reference into its reference side; matches compares
    // the two.
    rastertest::twintarget target(100, 84, 6, 5, 84, 70, rng);
    // All eight flag combinations for colourdepth and for colouronly. Depth-only has just two,
    // since lighting and fog are skipped there.
    const memberid members[18] = {
        {false, false, false, buffers::colourdepth}, {true, false, false, buffers::colourdepth},
        {false, true, false, buffers::colourdepth},  {true, true, false, buffers::colourdepth},
        {false, false, true, buffers::colourdepth},  {true, false, true, buffers::colourdepth},
        {false, true, true, buffers::colourdepth},   {true, true, true, buffers::colourdepth},
        {false, false, false, buffers::colouronly},  {true, false, false, buffers::colouronly},
        {false, true, false, buffers::colouronly},   {true, true, false, buffers::colouronly},
        {false, false, true, buffers::colouronly},   {true, false, true, buffers::colouronly},
        {false, true, true, buffers::colouronly},    {true, true, true, buffers::colouronly},
        {false, false, false, buffers::depthonly},   {false, false, true, buffers::depthonly},
    };
    // Scene, model and light positions all draw from the one rng. Adding or reordering draws
    // changes every later round.
    for (int round = 0; round < 30; ++round) {
        alignas(16) float transform[16];
        randomscene(transform);
        modelspec s = randommodel();
        ownedmodel m(s);
        for (int i = 0; i < 4; ++i)
            m.m->locallightpositions[i] = float4(uniform(-2, 2), uniform(-2, 2), uniform(-2, 2), 0);
        for (const memberid& id : members) {
            const bool withcolour = id.b != buffers::depthonly, withdepth = id.b != buffers::colouronly;
            // Reset before each member so no earlier draw leaks into the comparison.
            target.reset();
            target.bind(withcolour, withdepth);
            setviewport(viewport);
            const faceloopmode mode{id.pointlights, id.fog, id.heightblend, id.b};
            choosefaceloop(mode)(*m.m, *state, transform, memberfacesetups.of(mode));

            rasterref::fog fog;
            fog.start = fogstart;
            fog.scale = fogscale;
            for (int k = 0; k < 4; ++k) fog.colour[k] = fogcolourvector[k];
            // Fog comes from the same fixture fields, set by randomscene, that the member uses.
            rasterref::rasteriser raster(target.reference(withcolour, withdepth), fog);
            referencedraw(s, *m.m, *context, transform, raster).run(id);
            // Stops at the first mismatch and reports the round and the member's flags.
            ASSERT_TRUE(target.matches()) << "round " << round << " member " << id.pointlights << id.fog
                                          << id.heightblend << static_cast<int>(id.b);
        }
    }
}
