// The demo scene's frame at 1024 x 768 on one thread, driven from Java as the
// client drives the renderer: the benchmark starts a JVM in its own process
// (the built classes on its class path) and draws the scene of java/demo/
// through DemoBench, without a window, frame after frame along eight frames
// spread over the demo's 48-frame camera path.
//
// - frame: the whole frame (clear, sky, ground, models, 2D) in frames per
//   second, with each stage's share of the frame's wall time as the scene
//   itself measures it around its parts (the rest: clear, sky, camera).
// - ours3d: the same frames, timed by the ground and model parts alone.
// - oursreplay: the triangles those parts handed to the rasteriser (recorded
//   once per frame, see demo_recorder.h) drawn again through the same setups
//   into the scene's target after a depth clear: the rasteriser alone.
// - llvmpipe, llvmpipeallcores: Mesa's llvmpipe (EGL surfaceless, one thread
//   and a thread per core) drawing the same recorded screen triangles, so
//   under the scene's own matrices, viewport and depth range, after a depth
//   clear, ending with glFinish, from one GLSL program doing the per-pixel
//   work ours does: depth tested and written as ours, Gouraud colour or the
//   scene's textures (nearest texel, wrap or clamp) times the vertex colour,
//   colour key, texel alpha and constant alpha as the face has them
//   (blending always on), the ground's three textures blended by weight, its
//   scaled and offset mappings and a shadow-map lookup (a stand-in map), and
//   fog by vertex depth. Texture coordinates are affine there (as in
//   raster_mesa); billboards and the 2D stage are blits, not triangles.
//
// The summary prints ours3d and oursreplay over each llvmpipe in frames per
// second. Every side is timed by the wall clock.
#include <jni.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/demo_recorder.h"
#include "bench/mesacontext.h"
#include "bench/ratioreporter.h"

namespace {

constexpr int width = 1024, height = 768;
constexpr int pathframes = 48;  // DemoFrame's default camera path
constexpr int measured[] = {0, 6, 12, 18, 24, 30, 36, 42};
constexpr int measuredcount = int(std::size(measured));

// ---- the scene in a JVM ----

struct javascene {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass bench = nullptr;
    jmethodID draw = nullptr, stagenanos = nullptr;
    std::string failure;

    javascene() {
        std::string classpath = std::string("-Djava.class.path=") + DEMO_CLASSES;
        std::string library = std::string("-Drastel.lib=") + DEMO_RASTEL;
        JavaVMOption options[] = {{classpath.data(), nullptr}, {library.data(), nullptr},
                                  {const_cast<char*>("-Djava.awt.headless=true"), nullptr}};
        JavaVMInitArgs arguments{JNI_VERSION_10, int(std::size(options)), options, JNI_FALSE};
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
            failure = "JNI_CreateJavaVM";
            return;
        }
        bench = env->FindClass("DemoBench");
        if (!pending("DemoBench")) return;
        jmethodID open = env->GetStaticMethodID(bench, "open", "(I)V");
        draw = env->GetStaticMethodID(bench, "draw", "(I)J");
        stagenanos = env->GetStaticMethodID(bench, "stageNanos", "()[J");
        if (!pending("DemoBench methods")) return;
        env->CallStaticVoidMethod(bench, open, jint(pathframes));
        if (!pending("DemoBench.open")) return;
        // Warm-up: the JIT compiles the scene's Java before anything is timed.
        for (int i = 0; i < 4 * pathframes && failure.empty(); ++i) drawframe(i % pathframes);
    }

    // False, with the failure noted and the exception printed, when Java threw.
    bool pending(const char* what) {
        if (!env->ExceptionCheck()) return true;
        env->ExceptionDescribe();
        env->ExceptionClear();
        failure = what;
        return false;
    }

    // Draws frame; the nanoseconds its ground and model parts took, -1 when
    // Java threw.
    int64_t drawframe(int frame) {
        jlong nanos = env->CallStaticLongMethod(bench, draw, jint(frame));
        return pending("DemoBench.draw") ? nanos : -1;
    }

    // Nanoseconds per stage so far: ground, models, 2D.
    std::vector<int64_t> stages() {
        auto array = static_cast<jlongArray>(env->CallStaticObjectMethod(bench, stagenanos));
        if (!pending("DemoBench.stageNanos")) return {0, 0, 0};
        std::vector<int64_t> values(size_t(env->GetArrayLength(array)));
        env->GetLongArrayRegion(array, 0, jsize(values.size()), reinterpret_cast<jlong*>(values.data()));
        env->DeleteLocalRef(array);
        return values;
    }
};

// The JVM lives as long as the process: a JVM cannot be made twice.
javascene& scene() {
    static javascene* s = new javascene;
    return *s;
}

javascene* sceneforbenchmark(benchmark::State& state) {
    javascene& s = scene();
    if (!s.failure.empty()) {
        state.SkipWithError(s.failure.c_str());
        return nullptr;
    }
    return &s;
}

// Each measured frame's triangles, recorded once.
const std::vector<demorecorder::recording>& recordings() {
    static const std::vector<demorecorder::recording> taken = [] {
        std::vector<demorecorder::recording> r;
        for (int frame : measured) {
            demorecorder::startrecording();
            scene().drawframe(frame);
            r.push_back(demorecorder::stoprecording());
        }
        return r;
    }();
    return taken;
}

double trianglesperframe() {
    size_t all = 0;
    for (const demorecorder::recording& r : recordings()) all += r.triangles.size();
    return double(all) / measuredcount;
}

void framecounters(benchmark::State& state) {
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- ours ----

void frame(benchmark::State& state) {
    javascene* s = sceneforbenchmark(state);
    if (s == nullptr) return;
    const std::vector<int64_t> before = s->stages();
    const auto start = std::chrono::steady_clock::now();
    int64_t i = 0;
    for (auto _ : state)
        if (s->drawframe(measured[i++ % measuredcount]) < 0) {
            state.SkipWithError(s->failure.c_str());
            return;
        }
    const double wall = double(std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count());
    const std::vector<int64_t> after = s->stages();
    double rest = 100.0;
    const char* names[] = {"ground%", "models%", "2D%"};
    for (size_t k = 0; k < 3 && k < after.size(); ++k) {
        const double share = 100.0 * double(after[k] - before[k]) / wall;
        state.counters[names[k]] = share;
        rest -= share;
    }
    state.counters["rest%"] = rest;
    framecounters(state);
}

void ours3d(benchmark::State& state) {
    javascene* s = sceneforbenchmark(state);
    if (s == nullptr) return;
    int64_t i = 0;
    for (auto _ : state) {
        const int64_t nanos = s->drawframe(measured[i++ % measuredcount]);
        if (nanos < 0) {
            state.SkipWithError(s->failure.c_str());
            return;
        }
        state.SetIterationTime(double(nanos) * 1e-9);
    }
    framecounters(state);
}

void oursreplay(benchmark::State& state) {
    if (sceneforbenchmark(state) == nullptr) return;
    const std::vector<demorecorder::recording>& frames = recordings();
    int64_t i = 0;
    for (auto _ : state) {
        demorecorder::replay(frames[size_t(i++ % measuredcount)].triangles);
        benchmark::ClobberMemory();
    }
    framecounters(state);
    state.counters["triangles/frame"] = trianglesperframe();
}

// ---- llvmpipe ----

struct glvertex {
    float position[3];
    uint8_t colour[4];    // R, G, B, A
    float map[2];         // mapping coordinate in texels
    float weights[2];     // of the first two of three textures: 1 at the texture's own vertex
    float fog;            // factor toward the fog colour
    float layers[3];      // texture layers of the triangle, -1 when untextured
    float scale[3], offsetu[3], offsetv[3];  // per texture
    float style[4];       // texel kind, clamp, shadow map, textures
};
static_assert(sizeof(glvertex) == 100, "the attribute offsets assume packed fields");

const char* vertexshader = R"(#version 130
uniform vec2 size;
in vec3 position; in vec4 colour; in vec2 map; in vec2 weights; in float fog;
in vec3 layers; in vec3 scale; in vec3 offsetu; in vec3 offsetv; in vec4 style;
out vec4 vcolour; out vec2 vmap; noperspective out vec2 vweights; out float vfog;
flat out vec3 vlayers; flat out vec3 vscale; flat out vec3 voffsetu; flat out vec3 voffsetv; flat out vec4 vstyle;
void main() {
    gl_Position = vec4(position.x * 2.0 / size.x - 1.0, 1.0 - position.y * 2.0 / size.y, position.z * 2.0 - 1.0, 1.0);
    vcolour = colour; vmap = map; vweights = weights; vfog = fog; vlayers = layers; vscale = scale;
    voffsetu = offsetu; voffsetv = offsetv; vstyle = style;
})";

// Texel kinds: 0 opaque, 1 colour key, 2 texel alpha (drawn above one half),
// 3 constant alpha (the vertex alpha), 4 colour key and constant alpha. The
// colour-key layers hold alpha 0 at the key and 1 elsewhere. Three-texture
// triangles blend their textures by the screen-linear weights.
const char* fragmentshader = R"(#version 130
uniform sampler2DArray textures;
uniform sampler2D shadow;
uniform vec3 fogcolour;
in vec4 vcolour; in vec2 vmap; noperspective in vec2 vweights; in float vfog;
flat in vec3 vlayers; flat in vec3 vscale; flat in vec3 voffsetu; flat in vec3 voffsetv; flat in vec4 vstyle;
vec4 texel(int i) {
    vec2 at = (vmap * vscale[i] + vec2(voffsetu[i], voffsetv[i])) / 128.0;
    if (vstyle.y > 0.5) at = clamp(at, 0.0, 127.5 / 128.0);
    return texture(textures, vec3(at, vlayers[i]));
}
void main() {
    vec4 c = vcolour;
    if (vlayers.x >= 0.0) {
        vec4 t = texel(0);
        if (vstyle.w > 2.0) t = t * vweights.x + texel(1) * vweights.y + texel(2) * (1.0 - vweights.x - vweights.y);
        int kind = int(vstyle.x);
        if ((kind == 1 || kind == 4) && t.a < 0.5) discard;
        c.rgb *= t.rgb;
        if (kind == 2) {
            c.a *= t.a;
            if (c.a <= 0.5) discard;
        } else if (kind < 2) {
            c.a = 1.0;
        }
        if (vstyle.z > 0.5) c.rgb *= texture(shadow, vmap / 128.0).r;
    }
    c.rgb = mix(c.rgb, fogcolour, vfog);
    gl_FragColor = c;
})";

const char* const attributes[] = {"position", "colour", "map", "weights", "fog", "layers", "scale", "offsetu",
                                  "offsetv", "style"};
constexpr int attributecount = int(std::size(attributes));

// A run of triangles under one depth and colour state.
struct batch {
    GLint first = 0;
    GLsizei count = 0;
    bool depthtest, depthwrite, colour;
    bool samestate(const demorecorder::drawstyle& s) const {
        return depthtest == s.depthtest && depthwrite == s.depthwrite && colour == s.colour;
    }
};

struct glframe {
    GLuint buffer = 0;
    int32_t viewport[4];
    std::vector<batch> batches;
};

// Texture layers by texels pointer and colour key.
using layerkey = std::pair<const uint32_t*, bool>;

struct converter {
    std::map<layerkey, int> layers;
    std::vector<uint32_t> texels;  // every layer's 128 x 128 texels, in order

    int layerof(const demorecorder::recording& r, const uint32_t* source, bool colourkey) {
        auto [at, added] = layers.try_emplace({source, colourkey}, int(layers.size()));
        if (added) {
            const std::vector<uint32_t>& t = r.textures.at(source);
            for (uint32_t texel : t)
                texels.push_back(colourkey ? (texel & 0x00FFFFFFu) | (texel != 0 ? 0xFF000000u : 0u) : texel);
        }
        return at->second;
    }

    std::vector<glvertex> vertices(const demorecorder::recording& r, std::vector<batch>& batches) {
        std::vector<glvertex> out;
        for (const demorecorder::recordedtriangle& recorded : r.triangles) {
            const demorecorder::drawstyle s = demorecorder::styleof(recorded.setup);
            const rastel::trianglerecord& t = recorded.record;
            if (batches.empty() || !batches.back().samestate(s))
                batches.push_back({GLint(out.size()), 0, s.depthtest, s.depthwrite, s.colour});
            batches.back().count += 3;
            const bool colourkey = s.texelkind == 1 || s.texelkind == 4;
            const uint32_t* sources[3] = {t.texels, t.texels2, t.texels3};
            float layers[3] = {-1.0f, -1.0f, -1.0f};
            for (int i = 0; s.textured && i < s.textures; ++i) layers[i] = float(layerof(r, sources[i], colourkey));
            const uint32_t weight = t.constalpha & 0xFFFF;
            for (int k = 0; k < 3; ++k) {
                glvertex v{};
                for (int l = 0; l < 3; ++l) v.position[l] = t.vertices[k].lane[l];
                for (int c = 0; c < 3; ++c) v.colour[c] = uint8_t(t.colours[k].word[2 - c] >> 8);
                v.colour[3] = s.texelkind >= 3 ? uint8_t(std::min(255u, weight))
                              : s.texelkind == 2 ? uint8_t(t.colours[k].word[3] >> 8)
                                                 : 255;
                v.map[0] = t.texcoords[k].lane[0];
                v.map[1] = t.texcoords[k].lane[1];
                v.weights[0] = k == 0 ? 1.0f : 0.0f;
                v.weights[1] = k == 1 ? 1.0f : 0.0f;
                if (s.fog) v.fog = std::clamp((v.position[2] - r.fogstart) * r.fogscale, 0.0f, 1.0f);
                for (int i = 0; i < 3; ++i) {
                    const bool scaled = s.scaled && i < s.textures;
                    v.layers[i] = layers[i];
                    v.scale[i] = scaled ? t.mapscales[i].lane[0] : 1.0f;
                    v.offsetu[i] = scaled ? t.mapoffsets[i].lane[0] : 0.0f;
                    v.offsetv[i] = scaled ? t.mapoffsets[i].lane[1] : 0.0f;
                }
                v.style[0] = float(s.texelkind);
                v.style[1] = s.clamp ? 1.0f : 0.0f;
                v.style[2] = s.shadowmap ? 1.0f : 0.0f;
                v.style[3] = float(s.textures);
                out.push_back(v);
            }
        }
        return out;
    }
};

struct scenegl : mesacontext {
    GLuint program = 0, texturearray = 0, shadowmap = 0;
    std::vector<glframe> frames;

    explicit scenegl(int threads) : mesacontext(threads, width, height) {
        if (!failure.empty()) return;
        program = linkprogram(vertexshader, fragmentshader, attributes, attributecount, failure);
        if (!failure.empty()) return;

        converter convert;
        for (const demorecorder::recording& r : recordings()) {
            glframe f;
            std::copy_n(r.viewport, 4, f.viewport);
            const std::vector<glvertex> vertices = convert.vertices(r, f.batches);
            glGenBuffers(1, &f.buffer);
            glBindBuffer(GL_ARRAY_BUFFER, f.buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(glvertex)), vertices.data(),
                         GL_STATIC_DRAW);
            frames.push_back(std::move(f));
        }
        glGenTextures(1, &texturearray);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texturearray);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 128, 128, GLsizei(std::max<size_t>(1, convert.layers.size())), 0,
                     GL_BGRA, GL_UNSIGNED_BYTE, convert.texels.empty() ? nullptr : convert.texels.data());
        nearestwrapped(GL_TEXTURE_2D_ARRAY);
        shadowmap = standinshadowmap();
        const demorecorder::recording& first = recordings().front();
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "size"), float(width), float(height));
        glUniform1i(glGetUniformLocation(program, "textures"), 0);
        glUniform1i(glGetUniformLocation(program, "shadow"), 1);
        glUniform3f(glGetUniformLocation(program, "fogcolour"), first.fogcolour[0] / 255.0f, first.fogcolour[1] / 255.0f,
                    first.fogcolour[2] / 255.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        glClearDepth(1.0);
        for (GLuint a = 0; a < GLuint(attributecount); ++a) glEnableVertexAttribArray(a);
        // Warm-up: llvmpipe compiles its shader variants at their first draw.
        for (const glframe& f : frames) draw(f);
    }

    void draw(const glframe& f) {
        glBindBuffer(GL_ARRAY_BUFFER, f.buffer);
        const GLint sizes[] = {3, 4, 2, 2, 1, 3, 3, 3, 3, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < GLuint(attributecount); ++a) {
            const bool bytes = a == 1;
            glVertexAttribPointer(a, sizes[a], bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes, sizeof(glvertex),
                                  reinterpret_cast<const void*>(offset));
            offset += size_t(sizes[a]) * (bytes ? 1 : sizeof(float));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The scene's 3D viewport clips the triangles, as it clips ours.
        glEnable(GL_SCISSOR_TEST);
        glScissor(f.viewport[0], height - f.viewport[1] - f.viewport[3], f.viewport[2], f.viewport[3]);
        for (const batch& b : f.batches) {
            if (b.depthtest) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            glDepthMask(b.depthwrite ? GL_TRUE : GL_FALSE);
            const GLboolean colour = b.colour ? GL_TRUE : GL_FALSE;
            glColorMask(colour, colour, colour, colour);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
        glFinish();
    }
};

void drawllvmpipe(benchmark::State& state, int threads) {
    if (sceneforbenchmark(state) == nullptr) return;
    scenegl* context = mesaforbenchmark<scenegl>(state, threads);
    if (context == nullptr) return;
    int64_t i = 0;
    for (auto _ : state) context->draw(context->frames[size_t(i++ % measuredcount)]);
    framecounters(state);
    state.counters["triangles/frame"] = trianglesperframe();
}

void llvmpipe(benchmark::State& state) { drawllvmpipe(state, 0); }
void llvmpipeallcores(benchmark::State& state) { drawllvmpipe(state, allcores()); }

// Ours first (the recording is made before llvmpipe needs it), then llvmpipe
// on one thread and on every core.
BENCHMARK(frame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ours3d)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(oursreplay)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(llvmpipe)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(llvmpipeallcores)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ratioreporter reporter("ours / llvmpipe (frames per second of ground and model triangles, wall clock): "
                           "one thread, every core",
                           {{"ours3d", {"llvmpipe", "llvmpipeallcores"}}, {"oursreplay", {"llvmpipe", "llvmpipeallcores"}}},
                           "frames/s");
    return runwithratios(argc, argv, reporter);
}
