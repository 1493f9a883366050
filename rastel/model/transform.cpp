// Rigid edits of a model in place: rotations, translation, scaling, mirror.
// Each checks its function-mask bits before it changes anything, then drops
// or keeps the derived data (normals, colours, bounds) by fixed rules.
#include <cmath>
#include <utility>

#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/model/turn.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {
namespace {

void requirebits(uint32_t mask, uint32_t bits) {
    if ((mask & bits) != bits) throw new IllegalStateException();
}

enum class rotationaxis { x, y, z };

turn turnabout(rotationaxis axis, int32_t angle) {
    turn t = axis == rotationaxis::x   ? tableturn(2, 1, angle)
             : axis == rotationaxis::y ? tableturn(0, 2, angle)
                                       : tableturn(0, 1, angle);
    // Only the exact values, before masking, take the exact path.
    if (axis == rotationaxis::y && (angle == 4096 || angle == 8192 || angle == 12288)) t.quarter = angle / 4096;
    return t;
}

uint32_t bitsof(rotationaxis axis) {
    switch (axis) {
    case rotationaxis::x: return FM_CHANGE_Y | FM_CHANGE_Z;
    case rotationaxis::y: return FM_CHANGE_X | FM_CHANGE_Z;
    default: return FM_CHANGE_X | FM_CHANGE_Y;
    }
}

void rotate(model& m, rotationaxis axis, int32_t angle, bool withnormals) {
    requirebits(m.functionmask, bitsof(axis) | (withnormals ? FM_CHANGE_NORMALS : 0));
    turn t = turnabout(axis, angle);
    if (!withnormals || m.normals.isnull()) {
        t.apply(m.positiondata(), 0, m.vertexcount);
        m.invalidatenormals();
        return;
    }
    t.apply(m.positiondata(), 0, m.normalcount);
    t.apply(m.normaldata(), 0, m.normalcount);
    // About x and z the face normals stay as they are, and so do the bounds
    // and colours: kept as the model's users expect it.
    if (axis == rotationaxis::y && !m.facenormals.isnull()) t.apply(m.facenormaldata(), 0, m.facecount);
    t.apply(m.positiondata(), m.normalcount, m.vertexcount);
    if (axis == rotationaxis::y) {
        m.boundsvalid = 0;
        m.facecolours.release();
    }
}

}  // namespace

void model::rotatey(int32_t angle) { rotate(*this, rotationaxis::y, angle, false); }
void model::rotateywithnormals(int32_t angle) { rotate(*this, rotationaxis::y, angle, true); }
void model::rotatex(int32_t angle) { rotate(*this, rotationaxis::x, angle, false); }
void model::rotatexwithnormals(int32_t angle) { rotate(*this, rotationaxis::x, angle, true); }
void model::rotatez(int32_t angle) { rotate(*this, rotationaxis::z, angle, false); }
void model::rotatezwithnormals(int32_t angle) { rotate(*this, rotationaxis::z, angle, true); }

void model::invalidatenormals() {
    if (manager != nullptr) manager->beginallocation();
    normals.release();
    sharednormals.release();
    facenormals.release();
    boundsvalid = 0;
    if ((flags & modelpointlit) != 0) calculatenormals();
    if (manager != nullptr) manager->endallocation();
}

void model::translate(int32_t dx, int32_t dy, int32_t dz) {
    if (dx != 0) requirebits(functionmask, FM_CHANGE_X);
    if (dy != 0) requirebits(functionmask, FM_CHANGE_Y);
    if (dz != 0) requirebits(functionmask, FM_CHANGE_Z);
    // The bounds stay marked valid although they moved: callers rely on it.
    float fx = float(dx), fy = float(dy), fz = float(dz);
    float4* p = positiondata();
    for (int32_t i = 0; i < vertexcount; ++i) {
        p[i].x = p[i].x + fx;
        p[i].y = p[i].y + fy;
        p[i].z = p[i].z + fz;
    }
}

void model::scale(int32_t sx, int32_t sy, int32_t sz) {
    const int32_t factors[3] = {sx, sy, sz};
    const uint32_t bits[3] = {FM_CHANGE_X, FM_CHANGE_Y, FM_CHANGE_Z};
    for (int axis = 0; axis < 3; ++axis)
        if (factors[axis] != 128) requirebits(functionmask, bits[axis]);
    for (int axis = 0; axis < 3; ++axis) {
        if (factors[axis] == 128) continue;
        float f = float(factors[axis]) * scaleunit;
        float4* p = positiondata();
        for (int32_t i = 0; i < vertexcount; ++i) p[i][axis] = std::floor(p[i][axis] * f);
    }
    boundsvalid = 0;
}

void model::mirror() {
    requirebits(functionmask, FM_MIRROR);
    auto negatez = [](float4* v, int32_t n) {
        for (int32_t i = 0; i < n; ++i) v[i].z = -v[i].z;
    };
    negatez(positiondata(), vertexcount);
    if (!normals.isnull()) negatez(normaldata(), normalcount);
    if (!sharednormals.isnull()) negatez(sharednormaldata(), normalcount);
    if (!facenormals.isnull()) negatez(facenormaldata(), facecount);
    // The reflection turns every face over: corners b and c trade places.
    std::swap(faceb, facec);
    if (!texturecoords[0].isnull()) std::swap(texturecoords[1], texturecoords[2]);
    boundsvalid = 0;
    facecolours.release();
}

}  // namespace rastel
