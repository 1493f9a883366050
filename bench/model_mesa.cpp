// The model draw against Mesa's llvmpipe: a sphere of 16,000, 2,000 and 128
// faces, six of them side by side in 1024 x 768 under one perspective camera,
// sized so that a front face (about half of them pass the back-face cull)
// covers about 4, 64 and 1,024 pixels. Each pass clears the depth buffer and
// draws the six through drawmodel; llvmpipe draws the same vertices and faces
// with the same matrices, back-face cull and depth test (<=) from a GLSL
// program per case, one glDrawElements per sphere, and ends with glFinish.
// Cases:
//   sun          Gouraud, lit by the sun;
//   textured     the same, times a 128 x 128 texture, wrap, nearest texel;
//   fog          textured, mixed toward the fog colour by vertex depth;
//   pointlights  sun and four point lights;
//   translucent  sun-lit Gouraud at a constant alpha, depth tested, not written.
// Ours lights every face corner (drawmodel's face loop); llvmpipe lights
// every vertex once in its vertex shader with the same formulas; both mix in
// fog per vertex and sample textures perspective-correct. The labels say so.
// faces/s counts every face of the six models, Mpixels/s the pixels the six
// cover each drawn alone, px/frontface those pixels over half the faces.
// Before llvmpipe is timed its depth buffer after a sun-lit frame is checked
// against ours (same pixels covered, same depths), so that a mistake in its
// matrices or cull shows as an error rather than a figure. Both sides are
// timed by the wall clock; the summary prints ours / llvmpipe in faces per
// second, one thread and every core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bench/mesacontext.h"
#include "bench/benchcontext.h"
#include "bench/ratioreporter.h"
#include "bench/rastertriangles.h"
#include "bench/shortrun.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/view.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/canvas/viewport.h"
#include "rastel/model/model.h"
#include "rastel/model/modeldraw.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;
using namespace rasterbench;

namespace {

enum class lighting { sun, textured, fog, pointlights, translucent };
constexpr const char* casenames[] = {"sun", "textured", "fog", "pointlights", "translucent"};

constexpr int instances = 6;           // three across, two down
constexpr float sphereradius = 100.0f;  // world units
constexpr int16_t textureid = 40;
constexpr uint8_t translucentalpha = 128;  // drawn at weight 127 / 256
constexpr double nearplane = 50, farplane = 5000, halffov = 0.5;

// The tessellations: faces = 2 slices (stacks - 1), a fan at each pole and
// two triangles a cell between.
struct tessellation {
    int faces, slices, stacks, pixelsperfrontface;
};
constexpr tessellation tessellations[] = {{16000, 100, 81, 4}, {2000, 40, 26, 64}, {128, 8, 9, 1024}};

const tessellation& tessellationof(int64_t faces) {
    for (const tessellation& t : tessellations)
        if (t.faces == faces) return t;
    return tessellations[0];
}

// The vertices and faces of a sphere: one vertex at each pole, slices + 1 a
// ring (the seam twice, for the texture), faces wound outward.
struct sphere {
    std::vector<float4> positions;
    std::vector<float> u, v;           // texels, two turns of the texture around
    std::vector<uint32_t> colours;     // 0x00RRGGBB per vertex, seeded
    std::vector<uint16_t> a, b, c;

    explicit sphere(const tessellation& t) {
        const double pi = 3.14159265358979323846;
        auto add = [&](double theta, double phi, double along) {
            positions.push_back(float4(float(sphereradius * std::sin(theta) * std::cos(phi)),
                                       float(sphereradius * std::cos(theta)),
                                       float(sphereradius * std::sin(theta) * std::sin(phi)), 1.0f));
            u.push_back(float(256.0 * along));
            v.push_back(float(256.0 * theta / pi));
        };
        add(0, 0, 0);
        for (int ring = 1; ring < t.stacks; ++ring)
            for (int s = 0; s <= t.slices; ++s)
                add(pi * ring / t.stacks, 2 * pi * s / t.slices, double(s) / t.slices);
        add(pi, 0, 0);
        const int south = int(positions.size()) - 1;
        auto at = [&](int ring, int s) { return 1 + (ring - 1) * (t.slices + 1) + s; };
        for (int s = 0; s < t.slices; ++s) {
            face(0, at(1, s), at(1, s + 1));
            face(south, at(t.stacks - 1, s + 1), at(t.stacks - 1, s));
            for (int ring = 1; ring + 1 < t.stacks; ++ring) {
                face(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
                face(at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
            }
        }
        uint32_t seed = 2024;
        for (size_t i = 0; i < positions.size(); ++i) colours.push_back((seed = seed * 1664525u + 1013904223u) >> 8);
    }

    // Kept or reversed so that the face's normal points away from the centre.
    void face(int i, int j, int k) {
        const float4 &p = positions[size_t(i)], &q = positions[size_t(j)], &r = positions[size_t(k)];
        const float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (nx * (p.x + q.x + r.x) + ny * (p.y + q.y + r.y) + nz * (p.z + q.z + r.z) < 0) std::swap(j, k);
        a.push_back(uint16_t(i));
        b.push_back(uint16_t(j));
        c.push_back(uint16_t(k));
    }
};

// A model's transform: four rows, 16-byte aligned as drawmodel reads it.
struct alignas(16) matrix {
    float m[16];
    const float* data() const { return m; }
    float operator[](int i) const { return m[i]; }
};

template <uint32_t bytes, uint32_t alignment, class T>
allocatedmemory fill(memorymanager& arena, const T* values, size_t count) {
    static_assert(sizeof(T) == bytes);
    allocatedmemory h = arena.allocatearray<bytes, alignment>(int32_t(count));
    std::memcpy(h.data, values, count * sizeof(T));
    return h;
}

// The sphere as a model of the case, in its own arena; normals computed as
// the model build computes them.
struct spheremodel {
    std::unique_ptr<memorymanager> arena = std::make_unique<memorymanager>(8u << 20);
    model* m = createmodel();

    spheremodel(const sphere& s, lighting kind) {
        const size_t faces = s.a.size();
        m->manager = arena.get();
        m->vertexcount = m->normalcount = int32_t(s.positions.size());
        m->positions = fill<16, 16>(*arena, s.positions.data(), s.positions.size());
        m->facecount = uint16_t(faces);
        m->facea = fill<2, 2>(*arena, s.a.data(), faces);
        m->faceb = fill<2, 2>(*arena, s.b.data(), faces);
        m->facec = fill<2, 2>(*arena, s.c.data(), faces);
        std::vector<uint32_t> colours;
        for (size_t f = 0; f < faces; ++f)
            for (uint16_t v : {s.a[f], s.b[f], s.c[f]}) colours.push_back(s.colours[v]);
        struct triple { uint32_t c[3]; };
        m->facecolours = fill<12, 4>(*arena, reinterpret_cast<const triple*>(colours.data()), faces);
        if (kind == lighting::textured || kind == lighting::fog) {
            m->texturedfacecount = uint16_t(faces);
            const std::vector<int16_t> ids(faces, textureid);
            m->textureids = fill<2, 2>(*arena, ids.data(), faces);
            const std::vector<uint16_t>* corners[3] = {&s.a, &s.b, &s.c};
            for (int k = 0; k < 3; ++k) {
                std::vector<float> uv;
                for (size_t f = 0; f < faces; ++f) uv.insert(uv.end(), {s.u[(*corners[k])[f]], s.v[(*corners[k])[f]]});
                m->texturecoords[k] = fill<4, 4>(*arena, uv.data(), uv.size());
            }
        }
        if (kind == lighting::translucent) {
            const std::vector<uint8_t> alphas(faces, translucentalpha);
            m->facealphas = fill<1, 1>(*arena, alphas.data(), faces);
            m->hastranslucency = 1;
        }
        if (kind == lighting::pointlights) m->flags = modelpointlit;
        m->contrast = 768;
        m->lightnessscale = 128;
        m->calculatenormals();
    }
    ~spheremodel() { destroymodel(m); }
    spheremodel(const spheremodel&) = delete;
    spheremodel& operator=(const spheremodel&) = delete;
};

// Four point lights in the world: x, y, z, radius, colour.
constexpr int32_t pointlights[4][5] = {
    {-300, 200, 300, 400, 0xFF4020}, {300, -150, 350, 350, 0x20FF40},
    {0, 0, 200, 300, 0x4060FF}, {600, 300, 500, 500, 0xFFFFFF}};
constexpr float lightintensities[4] = {1.0f, 0.8f, 0.6f, 0.5f};

// The context (camera, sun, fog, lights, the texture), the target and the
// models, made once.
struct scene {
    benchcontext bench{benchcontext::textures | benchcontext::drawstate};
    rendercontext* context = bench.context;
    renderstate* state = bench.state;
    benchtarget target;
    std::map<std::pair<int, lighting>, std::unique_ptr<spheremodel>> models;
    std::map<int, std::unique_ptr<sphere>> spheres;
    std::map<int, double> covered;  // pixels of the six spheres, each drawn alone
    const textureslot* texture = nullptr;

    scene() {
        setviewport(viewport);
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        context->setviewmatrix(identity);
        const double sy = 1.0 / std::tan(halffov), sx = sy * targetheight / targetwidth;
        const double n = nearplane, f = farplane;
        const float projection[16] = {float(sx), 0, 0, 0, 0, float(-sy), 0, 0, 0, 0, float((f + n) / (f - n)), 1,
                                      0, 0, float(-2 * f * n / (f - n)), 0};
        context->setprojectionmatrix(projection);
        setsun(*context, 0xFFF0E0, context->sunlit, context->sunback, -0.4f, -0.7f, 0.6f);
        std::vector<uint32_t> texels(texturesize * texturesize);
        uint32_t seed = 77;
        for (uint32_t& t : texels) t = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
        int32_t values[texturedescriptionvalues] = {};
        values[13] = values[14] = 1;  // wrap u and v
        context->textures->settexture(textureid, texels.data(), values);
        texture = context->textures->gettexture(textureid);
    }
    ~scene() {
        models.clear();
    }

    // Fog from 250 units before the eye on, lights on only where used.
    void configure(lighting kind) {
        context->setfog(0x708090, kind == lighting::fog ? int32_t(farplane - 250) : 0);
        context->setlights(kind == lighting::pointlights ? 4 : 0, &pointlights[0][0], lightintensities);
    }

    const sphere& shape(int faces) {
        auto& s = spheres[faces];
        if (s == nullptr) s = std::make_unique<sphere>(tessellationof(faces));
        return *s;
    }
    model& sphereof(int faces, lighting kind) {
        auto& m = models[{faces, kind}];
        if (m == nullptr) m = std::make_unique<spheremodel>(shape(faces), kind);
        return *m->m;
    }

    // The six spheres' transforms: each turned about y by its own angle and
    // moved to the middle of its cell, at the eye distance that gives the
    // tessellation its pixels per front face.
    std::vector<matrix> transforms(int faces) const {
        const tessellation& t = tessellationof(faces);
        const double area = double(t.pixelsperfrontface) * t.faces / 2;
        const double sy = 1.0 / std::tan(halffov), sx = sy * targetheight / targetwidth;
        const double distance = sphereradius * sy * (targetheight / 2.0) / std::sqrt(area / 3.14159265358979);
        std::vector<matrix> out;
        for (int i = 0; i < instances; ++i) {
            const double px = targetwidth * (2 * (i % 3) + 1) / 6.0, py = targetheight * (2 * (i / 3) + 1) / 4.0;
            const double z = distance * (1.0 + 0.01 * i);
            const double x = (px - targetwidth / 2.0) / (targetwidth / 2.0) * z / sx;
            const double y = -(py - targetheight / 2.0) / (targetheight / 2.0) * z / sy;
            const double angle = 0.7 * i, c = std::cos(angle), s = std::sin(angle);
            out.push_back({{float(c), 0, float(-s), 0, 0, 1, 0, 0, float(s), 0, float(c), 0, float(x), float(y),
                            float(z), 1}});
        }
        return out;
    }

    void frame(int faces, lighting kind, const std::vector<matrix>& at) {
        target.cleardepth();
        model& m = sphereof(faces, kind);
        for (const auto& transform : at) drawmodel(m, *state, transform.data(), nullptr);
    }

    // Pixels the six spheres cover, each drawn alone on an empty depth buffer.
    double pixels(int faces) {
        auto& p = covered[faces];
        if (p == 0) {
            configure(lighting::sun);
            for (const auto& transform : transforms(faces)) {
                frame(faces, lighting::sun, {transform});
                for (int i = 0; i < targetwidth * targetheight; ++i) p += target.depth[i] != emptydepth;
            }
        }
        return p;
    }
};

scene& thescene() {
    static scene s;
    return s;
}

void setcounters(benchmark::State& state, int faces, int64_t frames) {
    scene& s = thescene();
    const double pixels = s.pixels(faces);
    state.counters["faces/s"] = benchmark::Counter(double(frames) * instances * faces, benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(double(frames) * pixels / 1e6, benchmark::Counter::kIsRate);
    state.counters["px/frontface"] = pixels / (instances * faces / 2.0);
}

void ours(benchmark::State& state, lighting kind) {
    scene& s = thescene();
    const int faces = int(state.range(0));
    s.pixels(faces);
    const auto at = s.transforms(faces);
    s.configure(kind);
    s.frame(faces, kind, at);  // normals, colours and bounds settled before timing
    int64_t frames = 0;
    for (auto _ : state) {
        s.frame(faces, kind, at);
        ++frames;
        benchmark::ClobberMemory();
    }
    state.SetLabel("lit per face corner");
    setcounters(state, faces, frames);
}

// ---- llvmpipe ----

// One program per case: the sun term, the point lights and fog per vertex
// as the face loop computes them per corner, the texel and fog per pixel.
const char* vertexshader = R"(
uniform mat4 mvp;
uniform vec3 sun, suncolour, sunterms;  // direction; colour 0-255; lit, back, ambient
in vec3 position; in vec4 normal; in vec3 colour; in vec2 texcoord;
out vec4 vcolour; out vec2 vtex; out vec3 vsecondary;
#if POINTLIGHTS
uniform vec3 lightpositions[4], lightcolours[4];
uniform float attenuation[4];
#endif
#if FOG
uniform vec2 fog;  // start, scale
uniform vec3 fogcolour;
#endif
void main() {
    vec4 clip = mvp * vec4(position, 1.0);
    gl_Position = vec4(clip.x, -clip.y, clip.zw);
    float d = dot(sun, normal.xyz) / normal.w;
    float level = floor(((d > 0.0 ? sunterms.x : sunterms.y) * d + sunterms.z) * 256.0);
    vec3 lit = clamp(floor(floor(colour * suncolour / 256.0) * level / 256.0), 4.0, 252.0);
#if POINTLIGHTS
    vec3 sum = lit, share = lit / 65535.0;
    for (int i = 0; i < 4; ++i) {
        vec3 toward = lightpositions[i] - position;
        float s = dot(toward, toward);
        float w = max(dot(toward, normal.xyz), 0.0) * attenuation[i] * inversesqrt(s) / s;
        sum += lightcolours[i] * share * w;
    }
    lit = clamp(floor(sum + 0.5), 0.0, 255.0);
#endif
    vec3 c = lit / 255.0;
    vsecondary = vec3(0.0);
#if FOG
    float f = clamp((clip.z / clip.w * 0.5 + 0.5 - fog.x) * fog.y, 0.0, 1.0);
    vsecondary = f * fogcolour;
    c *= 1.0 - f;
#endif
    vcolour = vec4(c, 1.0);
    vtex = texcoord / 128.0;
})";

const char* fragmentshader = R"(
uniform sampler2D texels;
in vec4 vcolour; in vec2 vtex; in vec3 vsecondary;
void main() {
    vec4 c = vcolour;
#if TEXTURED
    c *= texture(texels, vtex);
#endif
#if FOG
    c.rgb += vsecondary;
#endif
    gl_FragColor = c;
})";

struct glvertex {
    float position[3], normal[4], colour[3], texcoord[2];
};
const char* const attributes[] = {"position", "normal", "colour", "texcoord"};
const int attributesizes[] = {3, 4, 3, 2};

struct modelgl : mesacontext {
    GLuint programs[5] = {}, tex = 0;
    struct mesh {
        GLuint buffers[2] = {};
        GLsizei indices = 0;
    };
    std::map<int, mesh> meshes;
    std::map<int, std::string> checked;  // checkframe's verdict per tessellation

    explicit modelgl(int threads) : mesacontext(threads, targetwidth, targetheight) {
        if (!failure.empty()) return;
        scene& s = thescene();
        for (int k = 0; k < 5; ++k) {
            const lighting kind = lighting(k);
            const bool textured = kind == lighting::textured || kind == lighting::fog;
            const std::string defines = std::string("#version 130\n#define TEXTURED ") + (textured ? "1" : "0") +
                                        "\n#define FOG " + (kind == lighting::fog ? "1" : "0") +
                                        "\n#define POINTLIGHTS " + (kind == lighting::pointlights ? "1" : "0") + "\n";
            programs[k] = linkprogram((defines + vertexshader).c_str(), (defines + fragmentshader).c_str(), attributes,
                                      4, failure);
            if (!failure.empty()) return;
            glUseProgram(programs[k]);
            glUniform3f(glGetUniformLocation(programs[k], "sun"), s.context->sundirection[0],
                        s.context->sundirection[1], s.context->sundirection[2]);
            glUniform3f(glGetUniformLocation(programs[k], "suncolour"), s.context->suncolour[0],
                        s.context->suncolour[1], s.context->suncolour[2]);
            glUniform3f(glGetUniformLocation(programs[k], "sunterms"), s.context->sunlit, s.context->sunback,
                        s.context->ambient);
            glUniform1i(glGetUniformLocation(programs[k], "texels"), 0);
        }
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texturerowpitch);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texturesize, texturesize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     s.texture->texels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        nearestwrapped(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);  // our front faces turn counter-clockwise on the screen
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        glBlendColor(0, 0, 0, float(255 - translucentalpha) / 256.0f);
        glClearDepth(1.0);
    }

    // The sphere's vertices (normals as the model computed them) and faces.
    const mesh& meshof(int faces) {
        mesh& g = meshes[faces];
        if (g.indices != 0) return g;
        scene& s = thescene();
        const sphere& shape = s.shape(faces);
        const model& m = s.sphereof(faces, lighting::sun);
        std::vector<glvertex> vertices;
        for (size_t i = 0; i < shape.positions.size(); ++i) {
            const float4 &p = shape.positions[i], &n = m.normaldata()[i];
            const uint32_t c = shape.colours[i];
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z, n.w},
                                {float((c >> 16) & 0xFF), float((c >> 8) & 0xFF), float(c & 0xFF)},
                                {shape.u[i], shape.v[i]}});
        }
        std::vector<uint16_t> indices;
        for (size_t f = 0; f < shape.a.size(); ++f) indices.insert(indices.end(), {shape.a[f], shape.b[f], shape.c[f]});
        glGenBuffers(2, g.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(glvertex)), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        g.indices = GLsizei(indices.size());
        return g;
    }

    // Binds the mesh and the case's program and state.
    void use(int faces, lighting kind) {
        scene& s = thescene();
        s.configure(kind);
        const mesh& g = meshof(faces);
        glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[1]);
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, attributesizes[a], GL_FLOAT, GL_FALSE, sizeof(glvertex),
                                  reinterpret_cast<const void*>(offset));
            offset += sizeof(float) * size_t(attributesizes[a]);
        }
        const GLuint p = programs[int(kind)];
        glUseProgram(p);
        if (kind == lighting::fog) {
            glUniform2f(glGetUniformLocation(p, "fog"), fogstart, fogscale);
            const uint32_t c = s.context->fogcolour;
            glUniform3f(glGetUniformLocation(p, "fogcolour"), float((c >> 16) & 0xFF) / 255.0f,
                        float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f);
        }
        if (kind == lighting::pointlights) {
            float colours[12], attenuation[4];
            for (int i = 0; i < 4; ++i) {
                const uint32_t c = s.context->lightcolours[i];
                colours[3 * i] = float((c >> 16) & 0xFF);
                colours[3 * i + 1] = float((c >> 8) & 0xFF);
                colours[3 * i + 2] = float(c & 0xFF);
                attenuation[i] = s.context->lightattenuation[i];
            }
            glUniform3fv(glGetUniformLocation(p, "lightcolours"), 4, colours);
            glUniform1fv(glGetUniformLocation(p, "attenuation"), 4, attenuation);
        }
        const bool translucent = kind == lighting::translucent;
        if (translucent) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glDepthMask(translucent ? GL_FALSE : GL_TRUE);
        glBindTexture(GL_TEXTURE_2D, tex);
    }

    // Per sphere: model x view x projection, and the lights in model space
    // (the transpose of the rotation applied to light - translation).
    struct instance {
        float mvp[16], lights[12];
    };
    std::vector<instance> instancesof(int faces) {
        scene& s = thescene();
        std::vector<instance> out;
        for (const auto& t : s.transforms(faces)) {
            instance i{};
            alignas(16) float mvp[16];
            multiplymatrices(mvp, t.data(), s.context->viewprojection);
            std::memcpy(i.mvp, mvp, sizeof mvp);
            for (int l = 0; l < 4; ++l) {
                const float d[3] = {float(pointlights[l][0]) - t[12], float(pointlights[l][1]) - t[13],
                                    float(pointlights[l][2]) - t[14]};
                for (int r = 0; r < 3; ++r) i.lights[3 * l + r] = d[0] * t[4 * r] + d[1] * t[4 * r + 1] + d[2] * t[4 * r + 2];
            }
            out.push_back(i);
        }
        return out;
    }

    void frame(lighting kind, const std::vector<instance>& at, GLsizei indices) {
        const GLuint p = programs[int(kind)];
        const GLint mvp = glGetUniformLocation(p, "mvp"), lights = glGetUniformLocation(p, "lightpositions");
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const instance& i : at) {
            glUniformMatrix4fv(mvp, 1, GL_FALSE, i.mvp);
            if (kind == lighting::pointlights) glUniform3fv(lights, 4, i.lights);
            glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }

    // Empty when llvmpipe's depth buffer after a sun-lit frame matches ours:
    // the same pixels covered (within 1 %), at the same depths but for a few
    // pixels along steep edges, where the two sample a little apart (the
    // back faces, were they drawn instead, lie about 0.02 to 0.04 behind).
    const std::string& checkframe(int faces, const std::vector<instance>& at) {
        if (auto found = checked.find(faces); found != checked.end()) return found->second;
        std::string& verdict = checked[faces];
        scene& s = thescene();
        use(faces, lighting::sun);
        s.frame(faces, lighting::sun, s.transforms(faces));
        frame(lighting::sun, at, meshof(faces).indices);
        std::vector<float> depth(size_t(targetwidth) * targetheight);
        glReadPixels(0, 0, targetwidth, targetheight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        int64_t ourcover = 0, theircover = 0, apart = 0;
        for (int y = 0; y < targetheight; ++y)
            for (int x = 0; x < targetwidth; ++x) {
                const float mine = s.target.depth[y * targetwidth + x];
                const float theirs = depth[size_t(targetheight - 1 - y) * targetwidth + size_t(x)];
                ourcover += mine != emptydepth;
                theircover += theirs != 1.0f;
                apart += mine != emptydepth && theirs != 1.0f && std::fabs(mine - theirs) > 2e-3f;
            }
        if (std::abs(ourcover - theircover) > ourcover / 100 || apart > ourcover / 100)
            verdict = "llvmpipe covers " + std::to_string(theircover) + " pixels, ours " + std::to_string(ourcover) +
                      ", " + std::to_string(apart) + " at depths apart";
        return verdict;
    }
};

void llvmpipe(benchmark::State& state, lighting kind, int threads) {
    modelgl* context = mesaforbenchmark<modelgl>(state, threads);
    if (context == nullptr) return;
    modelgl& m = *context;
    const int faces = int(state.range(0));
    thescene().pixels(faces);
    const auto at = m.instancesof(faces);
    if (const std::string& differs = m.checkframe(faces, at); !differs.empty()) {
        state.SkipWithError(differs.c_str());
        return;
    }
    m.use(faces, kind);
    const GLsizei indices = m.meshof(faces).indices;
    int64_t frames = 0;
    for (auto _ : state) {
        m.frame(kind, at, indices);
        ++frames;
    }
    state.SetLabel(m.renderer + ", " + std::to_string(threads == 0 ? 1 : threads) + " thread(s), lit per vertex");
    setcounters(state, faces, frames);
}

template <lighting kind>
void oursof(benchmark::State& state) { ours(state, kind); }
template <lighting kind>
void llvmpipeof(benchmark::State& state) { llvmpipe(state, kind, 0); }
template <lighting kind>
void llvmpipeallcoresof(benchmark::State& state) { llvmpipe(state, kind, allcores()); }

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("faces");
    for (const tessellation& t : tessellations) b->Arg(t.faces);
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// Ours first, then llvmpipe on one thread, then on every core (one display
// each, in that order).
template <lighting kind>
void registerside(const char* side, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark((std::string(side) + casenames[int(kind)]).c_str(), run)->Apply(sizes);
}
template <lighting... kinds>
void registerall() {
    (registerside<kinds>("ours", &oursof<kinds>), ...);
    (registerside<kinds>("llvmpipe", &llvmpipeof<kinds>), ...);
    (registerside<kinds>("llvmpipeallcores", &llvmpipeallcoresof<kinds>), ...);
}

}  // namespace

int main(int argc, char** argv) {
    // llvmpipe takes a tenth of a second and more for a frame of the finest
    // spheres: a short run unless asked otherwise.
    shortrun run(argc, argv, "0.05");
    registerall<lighting::sun, lighting::textured, lighting::fog, lighting::pointlights, lighting::translucent>();
    ratioreporter reporter(
        "ours / llvmpipe (faces per second, wall clock; ours lit per face corner, llvmpipe per vertex): one "
        "thread, every core",
        {{"ours", {"llvmpipe", "llvmpipeallcores"}}}, "faces/s");
    return runwithratios(run.count, run.arguments.data(), reporter);
}
