// The ground's tile draw: a 16 x 16 ground of 128-unit tiles, 32 triangles a
// tile of mixed kinds (three blended textures scaled and not, one texture
// scaled and not, untextured, a few map-only), a shadow map over part of it,
// seen at 45 degrees into 1024 x 768. Each pass clears the depth buffer and
// draws every tile through complexground::draw: tiles/s and Mpixels/s (the
// pixels one frame covers) with colour and depth, with and without height
// blend, and depth only.
//
// Beside it, Mesa's llvmpipe draws the same screen triangles, recorded from
// one of our frames at the triangle setups, with a GLSL program doing the
// ground's per-pixel work: up to three textures of a texture array at scaled
// and offset mapping coordinates blended by screen-linear weights, times the
// vertex colour, times a shadow map, mixed toward the height-blend colour,
// blended at the translucent types' constant alpha (blending stays on for
// every triangle). Its coordinates are affine (the triangles are recorded in
// screen space), as in raster_mesa. One thread and every core; the summary
// prints ours / llvmpipe in tiles per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/mesacontext.h"
#include "bench/benchcontext.h"
#include "bench/ratioreporter.h"
#include "bench/rastertriangles.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/shadow.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/viewport.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundshadow.h"
#include "rastel/ground/tiletriangle.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;
using namespace rasterbench;

namespace {

// Builds one fixed ground scene on first use and times drawing it two ways. `theground()` makes
// the `scene`: textures, a ground of random tiles, a shadow, the camera and a pixel count from one
// warm-up frame. `ours` times `scene::frame`. `recordframe` swaps in recorders as the ground's
// setups, draws one frame into the global `recording`, and turns it into `glvertex` triangles.
// `groundgl` uploads three such frames, and `use` picks one before `llvmpipe` times it. The
// context's height-blend flag and `currentcolourbuffer` are shared and are restored to their
// defaults after each use.
constexpr int gridsize = 16, tilesize = 128, textures = 6;
// Texture ids run from 30 to 35; `maketile` picks among them and the scene and `groundgl` upload
// the same six ids.
constexpr int16_t firsttexture = 30;

// One tile's description: 4 x 4 cells of 32 units, two triangles a cell.
struct tiledescription {
    // Parallel arrays with one entry per triangle corner, so 32 triangles give 96 entries in each.
    std::vector<int32_t> xs, ys, zs, colours, textureids, sizes;
    // The returned arrays point into this description's vectors, so they are valid only while the
    // description lives.
    complextiledata java() const {
        auto of = [](const std::vector<int32_t>& v) { return tilearray{v.data(), int32_t(v.size())}; };
        return {of(xs), of(ys), of(zs), {nullptr, 0}, of(colours), {nullptr, 0}, of(textureids), of(sizes)};
    }
};

// Cell c has corner x0 = 32 * (c / 4), z0 = 32 * (c % 4); for example, cell 6 gives (32, 64). Its
// two halves share the diagonal from (x0, z0) to (x0 + 32, z0 + 32).
tiledescription maketile(std::mt19937& rng) {
    tiledescription d;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int cell = 0; cell < 16; ++cell)
        for (int half = 0; half < 2; ++half) {
            const int x0 = 32 * (cell / 4), z0 = 32 * (cell % 4);
            const int cx[2][3] = {{x0, x0 + 32, x0 + 32}, {x0, x0 + 32, x0}};
            const int cz[2][3] = {{z0, z0, z0 + 32}, {z0, z0 + 32, z0 + 32}};
            const int roll = pick(0, 31);  // kinds 0 to 4 alike, map-only now and then
            // Out of 32 rolls, kinds 0 to 4 get six each and kind 5 gets rolls 30 and 31.
            const int kind = roll < 6 ? 0 : roll < 12 ? 1 : roll < 18 ? 2 : roll < 24 ? 3 : roll < 30 ? 4 : 5;
            // b is the next id after a, wrapping around, so a = 35 gives b = 30.
            const int a = firsttexture + pick(0, textures - 1), b = firsttexture + (a - firsttexture + 1) % textures;
            for (int k = 0; k < 3; ++k) {
                d.xs.push_back(cx[half][k]);
                d.zs.push_back(cz[half][k]);
                d.ys.push_back(pick(-8, 8));
                // Kind 5 corners get colour -1; every other kind gets a random 16-bit colour.
                d.colours.push_back(kind == 5 ? -1 : pick(0, 0xFFFF));
                // Kinds 0 and 1 put b on corner 1 and a on the others, kinds 2 and 3 use a
                // throughout, and kinds 4 and 5 get -1.
                d.textureids.push_back(kind <= 1 ? (k == 1 ? b : a) : kind <= 3 ? a : -1);
                // Kind 0 gets 256, kind 2 gets 64 and every other kind gets the tile size, 128.
                d.sizes.push_back(kind == 0 ? 256 : kind == 2 ? 64 : tilesize);
            }
        }
    return d;
}

// The context, its texture cache, the ground and a render state, made once.
struct scene {
    benchcontext bench{benchcontext::textures | benchcontext::drawstate};
    rendercontext* context = bench.context;
    // 16u << 20 is 16,777,216; the ground and the shadow are both given this arena.
    std::unique_ptr<memorymanager> arena = std::make_unique<memorymanager>(16u << 20);
    std::unique_ptr<ground> g;
    std::unique_ptr<shadow> blot;
    renderstate* state = bench.state;
    benchtarget target;
    // The number of depth pixels one frame writes, counted in the constructor; `setcounters`
    // scales Mpixels/s by it.
    double pixelsperframe = 0;

    // The order matters: textures exist before tiles name them, the shadow is added before the
    // warm-up frame, and the camera and viewport are set before that frame draws.
    scene() {
        std::mt19937 rng(4103);
        std::vector<uint32_t> texels(texturesize * texturesize);
        int32_t values[texturedescriptionvalues] = {};
        for (int t = 0; t < textures; ++t) {
            // The one vector is refilled for each id, with alpha forced to 0xFF.
            for (uint32_t& texel : texels) texel = rng() | 0xFF000000u;
            context->textures->settexture(int16_t(firsttexture + t), texels.data(), values);
            context->textures->gettexture(int16_t(firsttexture + t));
        }
        std::vector<int32_t> heights((gridsize + 1) * (gridsize + 1));
        // The grid has (16 + 1)^2 = 289 corner heights in -100 to 99, and the same array is passed
        // for both height arguments.
        for (int32_t& h : heights) h = int32_t(rng() % 200) - 100;
        g = std::make_unique<ground>(arena.get(), gridsize, gridsize, heights.data(), heights.data(), tilesize,
                                     groundkeepshadows);
        // The tiles draw on the same generator in x-major order, so what each tile holds depends
        // on this order and on seed 4103.
        for (int x = 0; x < gridsize; ++x)
            for (int z = 0; z < gridsize; ++z) g->addcomplextile(x, z, maketile(rng).java(), 0, 0xFF808080u, true);
        blot = std::make_unique<shadow>(arena.get(), 96, 64);
        blot->width = blot->endx = 96;
        blot->height = blot->endz = 64;
        // Each shadow byte is 1 about a third of the time and 0 otherwise.
        for (uint32_t i = 0; i < 96 * 64; ++i) blot->bytes.as<uint8_t>()[i] = uint8_t(rng() % 3 == 0);
        g->groundshadow->add(*blot, 60, 80);
        camera();
        setviewport(viewport);
        context->sundirection[1] = -1.0f;
        for (uint8_t& c : context->suncolour) c = 255;
        fardistance = 2048.0f + 1500.0f;
        frame();  // builds the shadow squares
        int64_t covered = 0;
        // Pixels still at `emptydepth` were not covered by the warm-up frame.
        for (int i = 0; i < targetwidth * targetheight; ++i) covered += target.depth[i] != emptydepth;
        pixelsperframe = double(covered);
    }
    // The ground is released before the shadow, and both go before `arena`, which as an earlier
    // member is destroyed after them.
    ~scene() {
        g.reset();
        blot.reset();
    }

    // Above the near edge of the ground, looking down 45 degrees along +z.
    void camera() {
        // r is about 0.7071. The ground spans 16 * 128 = 2048 units, so x = 1024 is its middle.
        const double r = std::sqrt(0.5), eye[3] = {1024, 1100, -700};
        const double axes[3][3] = {{1, 0, 0}, {0, r, r}, {0, -r, r}};  // right, up, forward
        double view[16] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) view[4 * i + j] = axes[j][i];
        // Each translation term is minus eye·axis; for the right axis that is -1024.
        for (int j = 0; j < 3; ++j) view[12 + j] = -(eye[0] * axes[j][0] + eye[1] * axes[j][1] + eye[2] * axes[j][2]);
        view[15] = 1;
        // sy = 1 / tan(0.5) ≈ 1.830, so the vertical field is one radian, and sx = sy * 768 / 1024
        // ≈ 1.373.
        const double n = 50, f = 5000, sy = 1.0 / std::tan(0.5), sx = sy * targetheight / targetwidth;
        // Depth z = n maps to -1 and z = f maps to +1 after the divide by w = z, which element 11
        // supplies; -sy flips y.
        const double projection[16] = {sx, 0, 0, 0, 0, -sy, 0, 0, 0, 0, (f + n) / (f - n), 1,
                                       0, 0, -2 * f * n / (f - n), 0};
        for (int i = 0; i < 16; ++i) context->viewmatrix[i] = float(view[i]);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                double sum = 0;
                // The product is view times projection, matching the row-vector layout of both.
                for (int k = 0; k < 4; ++k) sum += view[4 * row + k] * projection[4 * k + column];
                context->viewprojection[4 * row + column] = float(sum);
            }
    }

    void frame() {
        // Clearing depth first lets every pass see the same empty buffer, so each frame draws the
        // same pixels.
        target.cleardepth();
        for (int x = 0; x < gridsize; ++x)
            for (int z = 0; z < gridsize; ++z) g->tiles[g->tileindex(x, z)]->draw(state, *g, x, z);
    }
};

scene& theground() {
    static scene s;
    return s;
}

// 256 tiles count as one frame, so Mpixels/s is frames per second times `pixelsperframe` / 1e6.
void setcounters(benchmark::State& state, int64_t tiles) {
    state.counters["tiles/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(
        double(tiles) / (gridsize * gridsize) * theground().pixelsperframe / 1e6, benchmark::Counter::kIsRate);
}

void ours(benchmark::State& state, bool colour, bool heightblend) {
    scene& s = theground();
    // A null colour buffer gives the depth-only run; both globals are reset after the loop so that
    // later runs and `recordframe` see colour on and height blend off.
    currentcolourbuffer = colour ? s.target.colour : nullptr;
    s.context->heightblendenabled = heightblend;
    int64_t tiles = 0;
    for (auto _ : state) {
        s.frame();
        tiles += gridsize * gridsize;
        benchmark::ClobberMemory();
    }
    currentcolourbuffer = s.target.colour;
    s.context->heightblendenabled = false;
    setcounters(state, tiles);
}

// ---- the same screen triangles, recorded at our setups ----

struct recordedtriangle {
    // Kinds 0 to 3 come from the tile mode's kind, and -1 marks untextured or Gouraud setups.
    int kind;  // 0 to 3, -1 for the Gouraud setups
    trianglerecord record;
};
// Filled only while `recordframe` draws, and cleared at its start.
std::vector<recordedtriangle> recording;

// Each kind becomes its own function, because a setup receives only the record.
template <int kind>
void recordtextured(const trianglerecord& t) { recording.push_back({kind, t}); }
void recordgouraud(const trianglerecord& t) { recording.push_back({-1, t}); }

// A recorder in every entry; its kind as above (0 to 3 by textures).
struct recordingmembers {
    template <tilemode m>
    static constexpr tilesetups member() {
        // Every fog, shadow and translucency slot points at the same recorder, so the variant the
        // ground selects does not change what is recorded.
        constexpr int kind = m.kind == kinduntextured ? -1 : int(m.kind);
        tilesetups s{};
        for (int fog = 0; fog < 2; ++fog) {
            s.gouraud[fog] = &recordgouraud;
            for (int shadow = 0; shadow < 2; ++shadow)
                for (int translucent = 0; translucent < 2; ++translucent)
                    s.textured[fog][shadow][translucent] = &recordtextured<kind>;
        }
        return s;
    }
};

constexpr tilesetupfamily recordingsetups{membertable<tilemode, recordingmembers>};

// One frame's triangles in drawing order, as llvmpipe's vertices: position,
// colour, mapping coordinate, weights, then per triangle the texture layers,
// scales, offsets and {textures, shadow map, height-blend factor}.
struct glvertex {
    // 26 floats with no padding, in the same order as `attributes` and `attributesizes`; `use`
    // derives each attribute offset by summing those sizes.
    float position[3], colour[4], map[2], weights[2], layers[3], scale[3], offsetu[3], offsetv[3], mode[3];
};

std::vector<glvertex> recordframe(bool heightblend) {
    scene& s = theground();
    recording.clear();
    // The recorders replace the real setups for this one frame, and the defaults are restored
    // right after.
    s.state->groundsetups = &recordingsetups;
    s.context->heightblendenabled = heightblend;
    s.frame();
    s.context->heightblendenabled = false;
    s.state->groundsetups = nullptr;

    // Maps each texture's texel pointer to its layer, 0 to 5, in the same order `groundgl` uploads
    // the layers.
    std::map<const uint32_t*, float> layer;
    for (int t = 0; t < textures; ++t) layer[s.context->textures->gettexture(int16_t(firsttexture + t))->texels] = float(t);
    std::vector<glvertex> vertices;
    for (const recordedtriangle& r : recording) {
        const trianglerecord& t = r.record;
        // Kinds 0 and 1 use three textures, kinds 2 and 3 use one, and -1 uses none. Kind 0 scales
        // all three and kind 2 scales its one; the rest get scale 1 and offset 0.
        const int count = r.kind < 0 ? 0 : r.kind <= 1 ? 3 : 1;
        const int scaled = r.kind == 0 ? 3 : r.kind == 2 ? 1 : 0;
        const uint32_t* texels[3] = {t.texels, t.texels2, t.texels3};
        for (int k = 0; k < 3; ++k) {
            glvertex v{};
            for (int l = 0; l < 3; ++l) v.position[l] = t.vertices[k].lane[l];
            // Takes the high byte of each 16-bit word, with word 2 as red; for example, 0xFF00
            // gives 1.0.
            for (int c = 0; c < 3; ++c) v.colour[c] = float(t.colours[k].word[2 - c] >> 8) / 255.0f;
            // Alpha is 155 / 256 ≈ 0.605 only for one-texture kinds carrying the constant alpha;
            // every other triangle is opaque.
            v.colour[3] = r.kind >= 2 && t.constalpha == 155u * 0x00010001u ? 155.0f / 256.0f : 1.0f;
            v.map[0] = t.texcoords[k].lane[0];
            v.map[1] = t.texcoords[k].lane[1];
            // The corners carry weights (1,0), (0,1) and (0,0). The shader takes the third weight
            // as 1 - x - y, so each texture is full at one corner.
            v.weights[0] = k == 0 ? 1.0f : 0.0f;
            v.weights[1] = k == 1 ? 1.0f : 0.0f;
            for (int i = 0; i < 3; ++i) {
                v.layers[i] = i < count ? layer[texels[i]] : 0.0f;
                v.scale[i] = i < scaled ? t.mapscales[i].lane[0] : 1.0f;
                v.offsetu[i] = i < scaled ? t.mapoffsets[i].lane[0] : 0.0f;
                v.offsetv[i] = i < scaled ? t.mapoffsets[i].lane[1] : 0.0f;
            }
            v.mode[0] = float(count);
            // The shadow flag is set only for textured triangles that have a shadow map.
            v.mode[1] = count > 0 && t.shadowmap != nullptr ? 1.0f : 0.0f;
            v.mode[2] = heightblend ? t.blendfactors.lane[k] : 0.0f;
            vertices.push_back(v);
        }
    }
    return vertices;
}

// ---- llvmpipe ----

const char* vertexshader = R"(#version 130
uniform vec2 size;
in vec3 position; in vec4 colour; in vec2 map; in vec2 weights;
in vec3 layers; in vec3 scale; in vec3 offsetu; in vec3 offsetv; in vec3 mode;
out vec4 vcolour; out vec2 vmap; noperspective out vec2 vweights;
flat out vec3 vlayers; flat out vec3 vscale; flat out vec3 voffsetu; flat out vec3 voffsetv; flat out vec2 vmode;
out float vblend;
void main() {
    gl_Position = vec4(position.x * 2.0 / size.x - 1.0, 1.0 - position.y * 2.0 / size.y, position.z * 2.0 - 1.0, 1.0);
    vcolour = colour; vmap = map; vweights = weights; vlayers = layers; vscale = scale;
    voffsetu = offsetu; voffsetv = offsetv; vmode = mode.xy; vblend = mode.z;
})";

const char* fragmentshader = R"(#version 130
uniform sampler2DArray textures;
uniform sampler2D shadow;
in vec4 vcolour; in vec2 vmap; noperspective in vec2 vweights;
flat in vec3 vlayers; flat in vec3 vscale; flat in vec3 voffsetu; flat in vec3 voffsetv; flat in vec2 vmode;
in float vblend;
vec4 texel(int i) {
    vec2 at = (vmap * vscale[i] + vec2(voffsetu[i], voffsetv[i])) / 128.0;
    return texture(textures, vec3(at, vlayers[i]));
}
void main() {
    vec4 c = vcolour;
    if (vmode.x > 0.5) {
        vec4 t = texel(0);
        if (vmode.x > 2.0) t = t * vweights.x + texel(1) * vweights.y + texel(2) * (1.0 - vweights.x - vweights.y);
        c *= t;
        if (vmode.y > 0.5) c.rgb *= texture(shadow, vmap / 128.0).r;
    }
    c.rgb = mix(c.rgb, vec3(0.0, 0.0, 1.0 / 256.0), vblend);
    gl_FragColor = c;
})";

// Its colour output is discarded, because `use` masks colour writes for the depth-only frame.
const char* depthfragmentshader = R"(#version 130
void main() { gl_FragColor = vec4(0.0); })";

// `use` takes the index in this list as the attribute location, so the list must stay in
// `glvertex` field order.
const char* const attributes[] = {"position", "colour", "map", "weights", "layers", "scale", "offsetu", "offsetv",
                                  "mode"};
const int attributesizes[] = {3, 4, 2, 2, 3, 3, 3, 3, 3};

GLuint link(const char* fragment, std::string& failure) {
    return linkprogram(vertexshader, fragment, attributes, 9, failure);
}

struct groundgl : mesacontext {
    GLuint program = 0, depthprogram = 0, texturearray = 0, shadowmap = 0, buffers[3] = {};
    GLsizei counts[3] = {};  // vertices: no height blend, height blend, depth only

    // When `failure` is set, construction stops there and the object is left half built.
    explicit groundgl(int threads) : mesacontext(threads, targetwidth, targetheight) {
        if (!failure.empty()) return;
        program = link(fragmentshader, failure);
        depthprogram = link(depthfragmentshader, failure);
        if (!failure.empty()) return;
        scene& s = theground();
        glGenTextures(1, &texturearray);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texturearray);
        // The array is allocated with six empty layers, and each layer is then filled from its
        // cache slot.
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, texturesize, texturesize, textures, 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
        for (int t = 0; t < textures; ++t) {
            const textureslot* slot = s.context->textures->gettexture(int16_t(firsttexture + t));
            // The cache's texel rows are `texturerowpitch` texels apart; the row length is reset
            // to 0 afterwards.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, texturerowpitch);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, t, texturesize, texturesize, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                            slot->texels);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        nearestwrapped(GL_TEXTURE_2D_ARRAY);
        shadowmap = standinshadowmap();
        glGenBuffers(3, buffers);
        // The third buffer holds a frame without height blend, drawn only for the depth-only runs.
        // Recording here builds `theground()` first if it does not exist yet.
        const std::vector<glvertex> frames[3] = {recordframe(false), recordframe(true), recordframe(false)};
        for (int b = 0; b < 3; ++b) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[b]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frames[b].size() * sizeof(glvertex)), frames[b].data(),
                         GL_STATIC_DRAW);
            counts[b] = GLsizei(frames[b].size());
        }
        for (GLuint p : {program, depthprogram}) {
            glUseProgram(p);
            glUniform2f(glGetUniformLocation(p, "size"), float(targetwidth), float(targetheight));
        }
        glUseProgram(program);
        // The samplers read texture units 0 and 1.
        glUniform1i(glGetUniformLocation(program, "textures"), 0);
        glUniform1i(glGetUniformLocation(program, "shadow"), 1);
        glEnable(GL_DEPTH_TEST);
        // LEQUAL against a clear value of 1.0, so equal depths pass.
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearDepth(1.0);
    }

    // `frame` is 0 without height blend, 1 with it, or 2 for depth only. For example, colour
    // starts at byte 12 and map at byte 28. Depth only masks colour writes and turns blending off.
    void use(int frame) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[frame]);
        size_t offset = 0;
        for (GLuint a = 0; a < 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, attributesizes[a], GL_FLOAT, GL_FALSE, sizeof(glvertex),
                                  reinterpret_cast<const void*>(offset));
            offset += sizeof(float) * size_t(attributesizes[a]);
        }
        const bool depthonly = frame == 2;
        glUseProgram(depthonly ? depthprogram : program);
        glColorMask(!depthonly, !depthonly, !depthonly, !depthonly);
        if (depthonly) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
    }
};

void llvmpipe(benchmark::State& state, int frame, int threads) {
    // A null context returns before any timing.
    groundgl* context = mesaforbenchmark<groundgl>(state, threads);
    if (context == nullptr) return;
    groundgl& m = *context;
    m.use(frame);
    int64_t tiles = 0;
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, m.counts[frame]);
        // `glFinish` waits for rasterisation to end, so the wall-clock time includes it.
        glFinish();
        tiles += gridsize * gridsize;
    }
    setcounters(state, tiles);
}

void ourstiles(benchmark::State& state) { ours(state, true, state.range(0) != 0); }
void oursdepthonly(benchmark::State& state) { ours(state, false, false); }
void llvmpipetiles(benchmark::State& state) { llvmpipe(state, int(state.range(0)), 0); }
void llvmpipedepthonly(benchmark::State& state) { llvmpipe(state, 2, 0); }
void llvmpipeallcorestiles(benchmark::State& state) { llvmpipe(state, int(state.range(0)), allcores()); }
void llvmpipeallcoresdepthonly(benchmark::State& state) { llvmpipe(state, 2, allcores()); }

void blends(benchmark::internal::Benchmark* b) {
    b->ArgName("heightblend")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}
void once(benchmark::internal::Benchmark* b) { b->UseRealTime()->Unit(benchmark::kMillisecond); }

// Ours first, then llvmpipe on one thread, then on every core.
BENCHMARK(ourstiles)->Apply(blends);
BENCHMARK(oursdepthonly)->Apply(once);
BENCHMARK(llvmpipetiles)->Apply(blends);
BENCHMARK(llvmpipedepthonly)->Apply(once);
BENCHMARK(llvmpipeallcorestiles)->Apply(blends);
BENCHMARK(llvmpipeallcoresdepthonly)->Apply(once);

}  // namespace

int main(int argc, char** argv) {
    // Reports "ours" against both llvmpipe runs on the tiles/s counter.
    ratioreporter reporter("ours / llvmpipe (tiles per second, wall clock): one thread, every core",
                           {{"ours", {"llvmpipe", "llvmpipeallcores"}}}, "tiles/s");
    return runwithratios(argc, argv, reporter);
}
