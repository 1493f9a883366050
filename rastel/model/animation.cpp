// Animation steps: move, turn or scale vertices about the model's origin,
// fade or tint faces, move or resize billboards. The same step reaches the
// members of listed labels, those members filtered by the vertex or face
// masks (optionally carried through a local frame), or the whole model; each
// step's arithmetic is written once, over a policy that chooses the members.
// Nothing here allocates or calls Java: the natives hold critical pins.
#include <algorithm>

#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/model/turn.h"
#include "rastel/util/exception/exception.h"

namespace rastel {
namespace {

// ---- choosing members ----

struct anymember {
    bool operator()(int32_t) const { return true; }
};

// A member passes when the model has no masks or its mask meets the caller's;
// one at or beyond the end of the mask array (Java's length) does not.
struct maskedmember {
    const uint16_t* masks;
    int32_t count;
    uint32_t mask;
    bool operator()(int32_t i) const { return masks == nullptr || (i < count && (mask & masks[i]) != 0u); }
};

// Members 0 .. count - 1, all of them.
struct everymember {
    int32_t count;
    bool present() const { return true; }
    template <class Visit>
    bool walk(Visit&& visit) const {
        for (int32_t i = 0; i < count; ++i) visit(i);
        return true;
    }
};

// The members of the listed labels, in list order; a label outside the
// group is skipped, one listed twice is walked twice. walk() tells whether
// any listed label was in the group.
template <class Filter>
struct labelmembers {
    const labelgroup& group;
    const int32_t* labels;
    int32_t labelcount;
    Filter filter;

    bool present() const { return !group.ranges.isnull(); }
    template <class Visit>
    bool walk(Visit&& visit) const {
        const int32_t groupsize = group.labelcount();
        const labelgroup::range* ranges = group.rangedata();
        const uint16_t* members = group.memberdata();
        bool used = false;
        for (int32_t k = 0; k < labelcount; ++k) {
            const int32_t label = labels[k];
            if (label < 0 || label >= groupsize) continue;
            used = true;
            for (int32_t j = ranges[label].start, end = j + ranges[label].count; j < end; ++j)
                if (filter(members[j])) visit(int32_t(members[j]));
        }
        return used;
    }
};

// The three ways a step chooses its vertices, faces and billboards.
struct wholemodel {
    static constexpr bool marksorigin = false;
    everymember vertices(const model& m) const { return {m.vertexcount}; }
    everymember faces(const model& m) const { return {m.facecount}; }
    everymember billboards(const model& m) const { return {m.billboardcount()}; }
};

struct labelled {
    static constexpr bool marksorigin = false;
    const int32_t* labels;
    int32_t count;
    labelmembers<anymember> vertices(const model& m) const { return {m.vertexlabels, labels, count, {}}; }
    labelmembers<anymember> faces(const model& m) const { return {m.facelabels, labels, count, {}}; }
    labelmembers<anymember> billboards(const model& m) const { return {m.billboardlabels, labels, count, {}}; }
};

// Billboards are not filtered.
struct filteredlabels {
    static constexpr bool marksorigin = true;  // a found origin is in model coordinates
    const int32_t* labels;
    int32_t count;
    uint32_t mask;
    labelmembers<maskedmember> vertices(const model& m) const {
        return {m.vertexlabels, labels, count,
                {m.vertexmaskdata(), static_cast<int32_t>(m.vertexmasks.count<2>()), mask}};
    }
    labelmembers<maskedmember> faces(const model& m) const {
        return {m.facelabels, labels, count, {m.facemaskdata(), static_cast<int32_t>(m.facemasks.count<2>()), mask}};
    }
    labelmembers<anymember> billboards(const model& m) const { return {m.billboardlabels, labels, count, {}}; }
};

// ---- the frame record ----

struct matrix3 {
    float r[3][3];

    float4 apply(const float4& v) const {
        float4 out;
        for (int i = 0; i < 3; ++i) out[i] = (r[i][0] * v.x + r[i][1] * v.y) + r[i][2] * v.z;
        return out;
    }
    matrix3 operator*(const matrix3& b) const {
        matrix3 out;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) out.r[i][k] = (r[i][0] * b.r[0][k] + r[i][1] * b.r[1][k]) + r[i][2] * b.r[2][k];
        return out;
    }
    matrix3 transposed() const {
        matrix3 out;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) out.r[i][k] = r[k][i];
        return out;
    }
};

// M maps the frame's directions into the model's; T and q (no z) exist only
// in the 14-value records of steps 2 and 3.
struct framerecord {
    matrix3 m;
    float4 t, q;
};

// Signed fixed point with 15 fraction bits, the shift arithmetic.
float q15(int32_t v) { return float(v >> 15) + float(v & 0x7FFF) / 32768.0f; }

framerecord decodeframe(const int32_t* v, int32_t values) {
    framerecord f;
    for (int i = 0; i < 9; ++i) f.m.r[i / 3][i % 3] = q15(v[i]);
    if (values >= 14) {
        f.t = float4(q15(v[9]), q15(v[10]), q15(v[11]), 0.0f);
        f.q = float4(q15(v[12]), q15(v[13]), 0.0f, 0.0f);
    }
    return f;
}

// ---- the steps ----

enum class rotationorder { zxy, xzy };

struct step {
    int32_t type, x, y, z;
    rotationorder order;
    bool normals;
};

float4 origin(const model& m) { return float4(m.originx, m.originy, m.originz, 0.0f); }
void setorigin(model& m, const float4& o) { m.originx = o.x, m.originy = o.y, m.originz = o.z; }

template <class Select>
void originstep(model& m, const Select& select, const step& s) {
    float4 sum(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t n = 0;
    const float4* p = m.positiondata();
    select.vertices(m).walk([&](int32_t v) {
        sum.x = sum.x + p[v].x, sum.y = sum.y + p[v].y, sum.z = sum.z + p[v].z;
        ++n;
    });
    const float4 offset(float(s.x), float(s.y), float(s.z), 0.0f);
    if (n == 0) {
        setorigin(m, offset);
        return;
    }
    const float r = 1.0f / float(n);
    setorigin(m, float4(sum.x * r + offset.x, sum.y * r + offset.y, sum.z * r + offset.z, 0.0f));
    if (Select::marksorigin) m.originfromlabels = 1;
}

template <class Select>
void translatestep(model& m, const Select& select, const framerecord* frame, const step& s) {
    float4 d(float(s.x), float(s.y), float(s.z), 0.0f);
    if (frame != nullptr) d = frame->m.apply(d);
    float4* p = m.positiondata();
    select.vertices(m).walk([&](int32_t v) { p[v].x = p[v].x + d.x, p[v].y = p[v].y + d.y, p[v].z = p[v].z + d.z; });
}

// The elementary turns of a rotation step in their order, angle 0 left out.
struct turns {
    turn t[3];
    int count = 0;

    void add(const turn& next, int32_t angle) {
        if (angle != 0) t[count++] = next;
    }
    void apply(float4& v) const {
        for (int i = 0; i < count; ++i) t[i].apply(v);
    }
};

turns unframedturns(const step& s) {
    turns r;
    if (s.order == rotationorder::zxy) {
        r.add(tableturn(0, 1, s.z), s.z);
        r.add(tableturn(2, 1, s.x), s.x);
    } else {
        r.add(tableturn(2, 1, s.x), s.x);
        r.add(tableturn(0, 1, s.z), s.z);
    }
    r.add(tableturn(0, 2, s.y), s.y);
    return r;
}

// Inside a frame the z turn goes the other way: its lanes are swapped.
matrix3 framedrotation(const step& s) {
    turns r;
    r.add(tableturn(1, 0, s.z), s.z);
    r.add(tableturn(2, 1, s.x), s.x);
    r.add(tableturn(0, 2, s.y), s.y);
    matrix3 out;
    for (int k = 0; k < 3; ++k) {
        float4 column(k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f, 0.0f);
        r.apply(column);
        for (int i = 0; i < 3; ++i) out.r[i][k] = column[i];
    }
    return out;
}

// p -> F p + t with F = M A Mt, t = T + M (o - A o + A q): into the frame,
// A about the origin, back. An origin found from labels is carried into the
// frame first. F and t are built once, also when no member is reached.
template <class Select>
void framedstep(model& m, const Select& select, const framerecord& f, const matrix3& a) {
    const matrix3 mt = f.m.transposed();
    float4 o = origin(m);
    if (m.originfromlabels != 0) {
        const float4 turned = mt.apply(o);
        o = float4(turned.x + f.q.x, turned.y + f.q.y, turned.z, 0.0f);
        setorigin(m, o);
        m.originfromlabels = 0;
    }
    const matrix3 full = f.m * a * mt;
    const float4 ao = a.apply(o), aq = a.apply(f.q);
    const float4 inner((o.x - ao.x) + aq.x, (o.y - ao.y) + aq.y, (o.z - ao.z) + aq.z, 0.0f);
    const float4 back = f.m.apply(inner);
    const float4 t(f.t.x + back.x, f.t.y + back.y, f.t.z + back.z, 0.0f);
    float4* p = m.positiondata();
    select.vertices(m).walk([&](int32_t v) {
        const float4 moved = full.apply(p[v]);
        p[v].x = moved.x + t.x, p[v].y = moved.y + t.y, p[v].z = moved.z + t.z;
    });
}

template <class Select>
void rotatestep(model& m, const Select& select, const framerecord* frame, const step& s) {
    if (frame != nullptr) {
        framedstep(m, select, *frame, framedrotation(s));
        return;
    }
    // Checked before anything turns, so a refused step changes nothing.
    if (s.normals && (m.functionmask & FM_ANIMATE_NORMALS) == 0)
        throw new IllegalStateException(
            "Attempted to animate normals when function mask doesn't contain FM_ANIMATE_NORMALS: ");
    const turns r = unframedturns(s);
    const float4 o = origin(m);
    float4* p = m.positiondata();
    select.vertices(m).walk([&](int32_t v) {
        p[v].x = p[v].x - o.x, p[v].y = p[v].y - o.y, p[v].z = p[v].z - o.z;
        r.apply(p[v]);
        p[v].x = p[v].x + o.x, p[v].y = p[v].y + o.y, p[v].z = p[v].z + o.z;
    });
    // Without normals (never computed, or dropped) there is nothing to turn:
    // they are computed from the moved positions when next needed.
    if (!s.normals || m.normals.isnull()) return;
    float4* n = m.normaldata();
    select.vertices(m).walk([&](int32_t v) {
        if (v < m.normalcount) r.apply(n[v]);
    });
}

template <class Select>
void scalestep(model& m, const Select& select, const framerecord* frame, const step& s) {
    const float factor[3] = {float(s.x), float(s.y), float(s.z)};
    if (frame != nullptr) {
        const matrix3 a{{{factor[0], 0.0f, 0.0f}, {0.0f, factor[1], 0.0f}, {0.0f, 0.0f, factor[2]}}};
        framedstep(m, select, *frame, a);
        return;
    }
    const float4 o = origin(m);
    float4* p = m.positiondata();
    select.vertices(m).walk([&](int32_t v) {
        for (int k = 0; k < 3; ++k) p[v][k] = (factor[k] * (p[v][k] - o[k])) * scaleunit + o[k];
    });
}

// 32-bit wrap-around sums, then the clamp.
int32_t clampedsum(int32_t value, int32_t delta, int32_t low, int32_t high) {
    return std::clamp(static_cast<int32_t>(uint32_t(value) + uint32_t(delta)), low, high);
}

template <class Select>
void alphastep(model& m, const Select& select, const step& s) {
    const auto faces = select.faces(m);
    if (m.facealphas.isnull() || !faces.present()) return;
    uint8_t* alpha = m.facealphadata();
    const int32_t delta = static_cast<int32_t>(uint32_t(s.x) * 8u);
    faces.walk([&](int32_t f) { alpha[f] = static_cast<uint8_t>(clampedsum(alpha[f], delta, 0, 255)); });
    billboardscreen* screens = m.billboardscreendata();
    for (int32_t i = 0; i < m.billboardcount(); ++i)
        screens[i].colour = uint32_t(255 - alpha[m.billboarddata()[i].face]) << 24 | (screens[i].colour & 0xFFFFFFu);
}

template <class Select>
void colourstep(model& m, const Select& select, const step& s) {
    const auto faces = select.faces(m);
    if (m.fhsl.isnull() || !faces.present()) return;
    uint16_t* hsl = m.fhsldata();
    const bool used = faces.walk([&](int32_t f) {
        const int32_t h = hsl[f];
        const uint32_t hue = (uint32_t(h >> 10) + uint32_t(s.x)) & 63u;
        const int32_t saturation = clampedsum((h >> 7) & 7, s.y, 0, 7);
        const int32_t lightness = clampedsum(h & 127, s.z, 0, 127);
        hsl[f] = static_cast<uint16_t>(hue << 10 | uint32_t(saturation) << 7 | uint32_t(lightness));
    });
    if (used) m.colourschanged = 1;
    billboardscreen* screens = m.billboardscreendata();
    for (int32_t i = 0; i < m.billboardcount(); ++i)
        screens[i].colour = (screens[i].colour & 0xFF000000u) | (hsltable[hsl[m.billboarddata()[i].face]] & 0xFFFFFFu);
}

template <class Select>
void billboardstep(model& m, const Select& select, const step& s) {
    billboardscreen* screens = m.billboardscreendata();
    const float fx = float(s.x), fy = float(s.y);
    select.billboards(m).walk([&](int32_t b) {
        if (s.type == stepoffset) {
            screens[b].offsetx = screens[b].offsetx + fx;
            screens[b].offsety = screens[b].offsety + fy;
        } else {
            screens[b].scalex = (fx * screens[b].scalex) * scaleunit;
            screens[b].scaley = (fy * screens[b].scaley) * scaleunit;
        }
    });
}

template <class Select>
void applystep(model& m, const Select& select, const framerecord* frame, const step& s) {
    switch (s.type) {
    case steporigin: originstep(m, select, s); break;
    case steptranslate: translatestep(m, select, frame, s); break;
    case steprotate: rotatestep(m, select, frame, s); break;
    case stepscale: scalestep(m, select, frame, s); break;
    case stepalpha: alphastep(m, select, s); break;
    case stepcolour: colourstep(m, select, s); break;
    case stepoffset:
    case stepbillboardscale: billboardstep(m, select, s); break;
    default: break;  // stepturn is accepted and changes nothing; other types do nothing
    }
}

}  // namespace

void model::animate(int32_t type, const int32_t* labels, int32_t labelcount, int32_t x, int32_t y, int32_t z,
                    int32_t mode, bool normals) {
    const step s{type, x, y, z, (mode & 1) != 0 ? rotationorder::xzy : rotationorder::zxy, normals};
    applystep(*this, labelled{labels, std::max(labelcount, 0)}, nullptr, s);
}

void model::animateframe(int32_t type, const int32_t* labels, int32_t labelcount, int32_t x, int32_t y, int32_t z,
                         bool normals, uint32_t mask, const int32_t* frame, int32_t framelength) {
    const int32_t needed = framevalues(type);
    if (frame != nullptr && framelength < needed) throw new ArrayIndexOutOfBoundsException(needed, framelength);
    framerecord record{};
    if (frame != nullptr) record = decodeframe(frame, needed);
    const step s{type, x, y, z, rotationorder::zxy, normals};
    applystep(*this, filteredlabels{labels, std::max(labelcount, 0), mask}, frame != nullptr ? &record : nullptr, s);
}

void model::transform(int32_t type, int32_t x, int32_t y, int32_t z) {
    applystep(*this, wholemodel{}, nullptr, step{type, x, y, z, rotationorder::zxy, false});
}

void model::transformpoints(const float* matrix, uint32_t mask, bool inverse) {
    if (vertexmasks.isnull()) return;
    const maskedmember chosen{vertexmaskdata(), static_cast<int32_t>(vertexmasks.count<2>()), mask};
    auto m = [matrix](int row, int column) { return matrix[4 * row + column]; };
    float4* p = positiondata();
    for (int32_t i = 0; i < normalcount; ++i) {
        if (!chosen(i)) continue;
        const float x = p[i].x, y = p[i].y, z = p[i].z;
        if (!inverse) {
            for (int k = 0; k < 3; ++k) p[i][k] = ((x * m(0, k) + y * m(1, k)) + z * m(2, k)) + m(3, k);
        } else {
            const float d[3] = {x - m(3, 0), y - m(3, 1), z - m(3, 2)};
            for (int k = 0; k < 3; ++k) p[i][k] = (d[0] * m(k, 0) + d[1] * m(k, 1)) + d[2] * m(k, 2);
        }
    }
}

}  // namespace rastel
