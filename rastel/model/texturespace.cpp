/*
 * Computes the texture coordinates of a model's textured faces while the model is built.
 * buildtexturecoords gives each space a box around the corners of the faces that use it, then a
 * centre, scales and axes (from basis). Only then does it map each textured face's three corners
 * through its space with mapface, which has a separate path for planar, cube, cylindrical and
 * spherical spaces. Angular mappings then go through correctseam. Results in textures are scaled
 * by 128 into texels and written, interleaved as u then v, into one coordinate array per corner.
 */
#include "rastel/model/texturespace.h"

#include <cmath>
#include <vector>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/model.h"
#include "rastel/model/modelbuild.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {
namespace {

// Multiplying an atan2 result by this maps its range (-pi, pi] onto an interval of width 1; the
// code then adds 0.5.
constexpr float inversetwopi = 0.15915494f;
constexpr float inversepi = 0.31830987f;
// Coordinates computed in textures are multiplied by this before they are stored.
constexpr float texels = 128.0f;  // one texture width

struct vec3 {
    float x, y, z;
};
vec3 operator-(const vec3& p, const vec3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
vec3 cross(const vec3& p, const vec3& q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
float dot(const vec3& p, const vec3& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
float dot(const float* axis, const vec3& q) { return axis[0] * q.x + axis[1] * q.y + axis[2] * q.z; }
// Vertex indices are read as unsigned 16-bit values.
vec3 position(const model& m, uint16_t vertex) {
    const float4& p = m.positiondata()[vertex];
    return {p.x, p.y, p.z};
}

// atan2 and asin in double from float arguments, rounded to float.
float angleof(float y, float x) { return static_cast<float>(std::atan2(double(y), double(x))); }
float arcsine(float x) { return static_cast<float>(std::asin(double(x))); }

// Turns (u, v) by quarter turns: with rotation 1, (0.2, 0.7) becomes (-0.7, 0.2). Any value other
// than 1 to 3 leaves it unchanged.
void rotate(uint8_t rotation, float uv[2]) {
    float u = uv[0], v = uv[1];
    switch (rotation) {
    case 1: uv[0] = -v; uv[1] = u; break;
    case 2: uv[0] = -u; uv[1] = -v; break;
    case 3: uv[0] = v; uv[1] = -u; break;
    default: break;
    }
}

// Keeps corners b and c within half a period of corner a on the angular
// coordinate, so that a face does not wrap around the texture.
void correctseam(float uv[3][2], int lane, float period) {
    // Example with period 1: reference 0.95 and value 0.05 differ by 0.9, which exceeds the half
    // period of 0.5, so the value becomes 1.05.
    float reference = uv[0][lane], half = period * 0.5f;
    for (int corner : {1, 2}) {
        float& value = uv[corner][lane];
        if (value - reference > half) value = value - period;
        else if (reference - value > half) value = value + period;
    }
}

// Offsets are stored in 1/256 of a texture: 128 gives 0.5.
float offset(const inputarray<int32_t>& offsets, int32_t s) { return float(offsets[s]) * (1.0f / 256.0f); }

}  // namespace

void texturespace::basis(int16_t p1, int16_t p2, int16_t p3, int8_t angle, float e, float f, float g) {
    // h is the axis's length in the horizontal plane. A vertical axis (h 0) keeps the fallback
    // direction hx 0, hz 1.
    float h = sqrtscalar(float(int32_t(p1) * p1 + int32_t(p3) * p3));
    float hx = 0.0f, hz = 1.0f;
    if (h != 0.0f) {
        hx = float(p1) / h;
        hz = -float(p3) / h;
    }
    // t is the axis's vertical component. With p2 32767, t is 1 and q is 0, so r0, r1 and r2 come
    // out as the unit x, y and z vectors and the space is untilted.
    float t = float(p2) * (1.0f / 32767.0f);
    float q = -sqrtscalar(1.0f - t * t);
    float r00 = (1.0f - t) * (hz * hz) + t;
    float r22 = (1.0f - t) * (hx * hx) + t;
    float r02 = (1.0f - t) * hx * hz;
    // Tilts the vertical onto the axis; r1 is the axis as a unit vector.
    const float r0[3] = {r00, q * hx, r02};
    const float r1[3] = {-q * hx, t, q * hz};
    const float r2[3] = {r02, -q * hz, r22};
    // One step of angle is 64 table steps, so 64 gives 4096, a quarter of 16384. The mask wraps
    // negative int8 angles into the table.
    int phi = (int32_t(angle) * 64) & (trigsteps - 1);
    float sn = sintable[phi], cs = costable[phi];
    // u and w turn by phi within the plane of r0 and r2, about the axis r1; each direction is then
    // scaled by its own factor.
    for (int i = 0; i < 3; ++i) {
        u[i] = e * (cs * r0[i] + sn * r2[i]);
        a[i] = f * r1[i];
        w[i] = g * (cs * r2[i] - sn * r0[i]);
    }
}

void texturespace::cubecoords(int side, uint8_t rotation, const float* corner, float o1, float o2, float o3,
                              float uv[2]) const {
    // Corner relative to the space's centre, projected on the three scaled directions. Offset o1
    // goes with u, o2 with the axis, o3 with w, and 0.5 centres the texture on the centre.
    vec3 d{corner[0] - centre[0], corner[1] - centre[1], corner[2] - centre[2]};
    float da = dot(u, d), db = dot(a, d), dc = dot(w, d);
    switch (side) {
    // Sides 0 and 1 face along the axis and use u and w; 2 and 3 use u and the axis; 4 and 5 use w
    // and the axis. Opposite sides differ by a sign.
    case 0: uv[0] = da + o1 + 0.5f; uv[1] = o3 - dc + 0.5f; break;
    case 1: uv[0] = da + o1 + 0.5f; uv[1] = dc + o3 + 0.5f; break;
    case 2: uv[0] = o1 - da + 0.5f; uv[1] = o2 - db + 0.5f; break;
    case 3: uv[0] = da + o1 + 0.5f; uv[1] = o2 - db + 0.5f; break;
    case 4: uv[0] = dc + o3 + 0.5f; uv[1] = o2 - db + 0.5f; break;
    default: uv[0] = o3 - dc + 0.5f; uv[1] = o2 - db + 0.5f; break;
    }
    rotate(rotation, uv);
}

namespace {

// The side of the cube a face lies on, from its normal in the space's axes.
int cubeside(const texturespace& space, const vec3 (&x)[3], float e, float f, float g) {
    // Face normal from the corners' cross product, measured along each direction and divided by
    // that direction's scale. The comparisons are strict, so a tie between the two largest
    // components falls through to side 4 or 5.
    vec3 normal = cross(x[1] - x[0], x[2] - x[0]);
    float nu = dot(space.u, normal) / e, na = dot(space.a, normal) / f, nw = dot(space.w, normal) / g;
    float au = std::fabs(nu), aa = std::fabs(na), aw = std::fabs(nw);
    if (aa > au && aa > aw) return na > 0.0f ? 0 : 1;
    if (aw > au && aw > aa) return nw > 0.0f ? 2 : 3;
    return nu > 0.0f ? 4 : 5;
}

struct scales {
    float e = 1.0f, f = 1.0f, g = 1.0f;
    // For cylinders this is the u coordinate's period; correctseam wraps by the same value.
    float repeat = 1.0f;  // k: the cylinder's period
};

scales scalesof(uint8_t kind, const modelinput& in, int32_t s) {
    float s1 = float(in.spacesizes[0][s]), s2 = float(in.spacesizes[1][s]), s3 = float(in.spacesizes[2][s]);
    constexpr float perunit = 1.0f / 1024.0f;
    scales k;
    switch (kind) {
    // The sign of the first size picks which direction it scales: positive sets g, negative sets e
    // (negated), and zero leaves both at 1.
    case spacecylindrical:
        if (in.spacesizes[0][s] > 0) k.g = s1 * perunit;
        else if (in.spacesizes[0][s] < 0) k.e = -s1 * perunit;
        k.f = 64.0f / s2;
        k.repeat = s3 * perunit;
        break;
    // A cube size of 128 gives a scale of 64 / 128 = 0.5.
    case spacecube: k = {64.0f / s1, 64.0f / s2, 64.0f / s3}; break;
    default: k = {s1 * perunit, s2 * perunit, s3 * perunit}; break;  // spherical
    }
    return k;
}

// The corners' (u, v) in textures of one face mapped through space s.
void mapface(const model& m, const modelinput& in, int32_t j, const texturespace& space, const scales& k,
             float uv[3][2]) {
    // Space index and kind are read unsigned, as in buildtexturecoords.
    int32_t s = static_cast<uint8_t>(in.facespaces[j]);
    uint8_t kind = static_cast<uint8_t>(in.spacekinds[s]);
    vec3 x[3];
    for (int c = 0; c < 3; ++c) x[c] = position(m, static_cast<uint16_t>(in.corners[c][j]));

    // Planar: p is the origin and mu, nv are the edges to the other two points. un lies in the
    // plane, perpendicular to nv, so the ratio measures along mu alone. For example, a corner at p
    // + mu gets (1, 0), since dot(mu, vn) is 0.
    if (kind == spaceplanar) {
        vec3 p = position(m, static_cast<uint16_t>(in.spacepoints[0][s]));
        vec3 mu = position(m, static_cast<uint16_t>(in.spacepoints[1][s])) - p;
        vec3 nv = position(m, static_cast<uint16_t>(in.spacepoints[2][s])) - p;
        vec3 nn = cross(mu, nv), un = cross(nv, nn), vn = cross(mu, nn);
        for (int c = 0; c < 3; ++c) {
            uv[c][0] = dot(x[c] - p, un) / dot(mu, un);
            uv[c][1] = dot(x[c] - p, vn) / dot(nv, vn);
        }
        return;
    }

    uint8_t rotation = static_cast<uint8_t>(in.spacerotations[s]);
    float o1 = offset(in.spaceoffsets[0], s), o2 = offset(in.spaceoffsets[1], s), o3 = offset(in.spaceoffsets[2], s);
    if (kind == spacecube) {
        int side = cubeside(space, x, k.e, k.f, k.g);
        for (int c = 0; c < 3; ++c) space.cubecoords(side, rotation, &x[c].x, o1, o2, o3, uv[c]);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        vec3 d{x[c].x - space.centre[0], x[c].y - space.centre[1], x[c].z - space.centre[2]};
        float da = dot(space.u, d), db = dot(space.a, d), dc = dot(space.w, d);
        if (kind == spacecylindrical) {
            // The angle of (da, dc) about the axis, from 0 to 1, times the period. v runs along
            // the axis.
            uv[c][0] = (angleof(da, dc) * inversetwopi + 0.5f) * k.repeat;
            uv[c][1] = db + o1 + 0.5f;
        } else {
            uv[c][0] = angleof(da, dc) * inversetwopi + 0.5f;
            // Latitude: asin of the axis component over the distance, divided by pi, spans -0.5 to
            // 0.5 before o1 and 0.5 are added.
            uv[c][1] = arcsine(db / sqrtscalar(dc * dc + db * db + da * da)) * inversepi + o1 + 0.5f;
        }
        rotate(rotation, uv[c]);
    }
    // After an odd rotation, the angular coordinate has moved into lane 1.
    correctseam(uv, rotation % 2, kind == spacecylindrical ? k.repeat : 1.0f);
}

}  // namespace

// Positions must already be in the model: every pass reads them.
void buildtexturecoords(model& m, const modelinput& in, const faceorder& order) {
    const int32_t textured = order.textured;
    // Without texture ids or without textured faces, the model gets no textureids or texturecoords
    // at all.
    if (!in.facetextures.given || textured == 0) return;
    memorymanager& manager = *m.manager;
    m.textureids = manager.allocatearray<2, 2>(textured);
    for (allocatedmemory& coords : m.texturecoords) coords = manager.allocatearray<8, 4>(textured);

    // Without spaces, the corners take fixed texels (127, not 128).
    const float fixed[3][2] = {{0, 127}, {127, 127}, {0, 0}};
    // Used in textures, so the scale of 128 stretches it over a full texture.
    const float unmapped[3][2] = {{0, 1}, {1, 1}, {0, 0}};
    std::vector<texturespace> spaces;
    std::vector<scales> spacescales;
    if (in.facespaces.given) {
        spaces.resize(size_t(in.spacecount));
        spacescales.resize(size_t(in.spacecount));
        for (int32_t j = 0; j < in.facecount; ++j) {
            uint8_t s = static_cast<uint8_t>(in.facespaces[j]);
            if (s == nospace) continue;
            texturespace& space = spaces[s];
            for (int c = 0; c < 3; ++c) {
                const float4& p = m.positiondata()[static_cast<uint16_t>(in.corners[c][j])];
                for (int axis = 0; axis < 3; ++axis) {
                    // The initial bounds of ±2e9 give way to the first corner. A space that no
                    // face uses keeps them, and its centre comes out at 0.
                    space.low[axis] = std::fmin(space.low[axis], p[axis]);
                    space.high[axis] = std::fmax(space.high[axis], p[axis]);
                }
            }
        }
        for (int32_t s = 0; s < in.spacecount; ++s) {
            uint8_t kind = static_cast<uint8_t>(in.spacekinds[s]);
            // Only kinds from spacecylindrical to spacespherical get a centre, scales and axes;
            // the other kinds do not read them.
            if (kind < spacecylindrical || kind > spacespherical) continue;
            texturespace& space = spaces[size_t(s)];
            for (int axis = 0; axis < 3; ++axis) space.centre[axis] = (space.low[axis] + space.high[axis]) * 0.5f;
            spacescales[size_t(s)] = scalesof(kind, in, s);
            const scales& k = spacescales[size_t(s)];
            space.basis(in.spacepoints[0][s], in.spacepoints[1][s], in.spacepoints[2][s], in.spaceangles[s], k.e,
                        k.f, k.g);
        }
    }

    for (int32_t j = 0; j < in.facecount; ++j) {
        int32_t face = order.map[size_t(j)];
        // Faces whose position in the model is outside [0, textured) get no texture id and no
        // coordinates.
        if (face < 0 || face >= textured) continue;
        m.textureiddata()[face] = in.facetextures[j];
        float uv[3][2];
        float scale = texels;
        if (!in.facespaces.given) {
            std::copy(&fixed[0][0], &fixed[0][0] + 6, &uv[0][0]);
            scale = 1.0f;  // already in texels
        } else {
            uint8_t s = static_cast<uint8_t>(in.facespaces[j]);
            uint8_t kind = s == nospace ? nospace : static_cast<uint8_t>(in.spacekinds[s]);
            // A space of an unknown kind maps like no space.
            if (kind > spacespherical) std::copy(&unmapped[0][0], &unmapped[0][0] + 6, &uv[0][0]);
            else mapface(m, in, j, spaces[s], spacescales[s], uv);
        }
        // Example: uv (0.5, 0.25) with scale 128 stores 64 and 32 at entries 2 * face and 2 * face
        // + 1 of that corner's array.
        for (int c = 0; c < 3; ++c) {
            m.texturecoorddata(c)[2 * face] = uv[c][0] * scale;
            m.texturecoorddata(c)[2 * face + 1] = uv[c][1] * scale;
        }
    }
}

}  // namespace rastel
