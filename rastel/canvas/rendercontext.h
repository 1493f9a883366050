// The render context: native object of Java class `ia` and the root of the
// renderer's drawing state. Every context operation and every draw works on
// `currentcontext`, the newest live context.
#pragma once
#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "rastel/raster/vertexprep.h"
#include "rastel/util/simd/float4.h"

namespace rastel {

class memorypool;
class texturecache;
class canvas;
struct sprite;
struct depthtarget;
struct renderstate;

// The links of the circular list of render states; the list head inside the
// context is its own sentinel (next == prev == head while empty).
struct renderstatelink {
    renderstatelink* next;
    renderstatelink* prev;
};

struct alignas(16) rendercontext {
    rendercontext(JNIEnv* env, jobject javaia, jobject texturesource);
    ~rendercontext();
    rendercontext(const rendercontext&) = delete;
    rendercontext& operator=(const rendercontext&) = delete;

    // -- Java callbacks, made on javaobject with the calling thread's JNIEnv.
    // A Java exception stays pending; the result is then false or null.
    bool requesttextureinfo(int16_t textureid);  // ia.sa(S)Z
    bool requesttexture(int16_t textureid);      // ia.IA(S)Z
    jobject createjavaobject();                  // ia.U()Ljava/lang/Object;, a local reference
    void requestspace();                         // ia.l()V, the memory pool's request for room

    // -- render target, clip and viewport
    void bindcanvas(canvas* target);
    void bindsprite(sprite* colour, depthtarget* depth);
    void setclip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void intersectclip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void getclip(int32_t destination[4]) const;
    void resetviewport();

    // -- view, projection, fog, height blend and lights (defined with them)
    void setviewmatrix(const float* elements16);
    void setprojectionmatrix(const float* elements16);
    void setfog(uint32_t colour, int32_t distance);
    void setheightblendvalues(int32_t offset, uint32_t colour, int32_t range);
    void enableheightblend(int32_t offset, uint32_t colour, int32_t range);
    void setlights(int32_t count, const int32_t* lights, const float* intensities);

    // Walks the record's invariants: the render-state list is a closed circle
    // of states owned by this context, the clip's left and top are not
    // negative and, while a buffer is bound, its right and bottom lie within
    // the target, and at most four lights are set.
    bool isvalid() const;

    // True while one of the callbacks above is running: Java must not
    // destroy the context under it.
    bool incallback() const { return callbacks != 0; }

    JavaVM* javavm;
    jweak javaobject;          // the creating `ia`; every callback is made on it
    memorypool* pool;          // the pool Java named for the context's objects
    texturecache* textures;    // owned; null without a texture source
    renderstatelink renderstates;  // next = first, prev = last

    // Bound render target as the 2D operations see it; width is the row length.
    int32_t width, height;
    uint32_t* colourbuffer;
    float* depthbuffer;
    sprite* boundsprite;
    depthtarget* bounddepthtarget;
    int32_t clipleft, cliptop, clipright, clipbottom;  // right and bottom exclusive

    float sundirection[3];
    uint8_t suncolour[3];      // red, green, blue
    float sunlit;              // 0.69921875
    float sunback;             // 1.2f (0x3F99999A)
    float ambient;             // 1.15234375

    // The sun as the corner preparation reads it.
    sunlight sun() const {
        return {{sundirection[0], sundirection[1], sundirection[2]}, {suncolour[0], suncolour[1], suncolour[2]},
                sunlit, sunback, ambient};
    }

    // Element 4r + c is row r, column c; points are row vectors.
    alignas(16) float viewmatrix[16];
    alignas(16) float projectionmatrix[16];
    alignas(16) float viewprojection[16];  // viewmatrix x projectionmatrix
    float4 frustumplanes[6];               // +x, -x, +y, -y, +z, -z

    float fogdistance;         // 255.0
    uint32_t fogcolour;        // holds the height-blend colour while that is on
    uint32_t savedfogcolour;
    bool heightblendenabled;
    float heightblendoffset, heightblendscale;

    int32_t shadowslopex, shadowslopez;  // 1/256 units per unit of height
    int32_t shadowshift;                 // shadow-map cells are 1 << shadowshift wide

    int32_t lightcount;                  // 0 to 4
    float4 lightpositions[4];
    float lightattenuation[4];
    uint32_t lightcolours[4];

    int32_t callbacks = 0;               // callbacks into Java in progress (they may nest)

    // Every live context, newest first, so that a target being freed can be
    // taken from each context that holds it, current or not.
    rendercontext* prevcontext = nullptr;
    rendercontext* nextcontext = nullptr;

private:
    void releasejavaside(JNIEnv* env);
};

static_assert(offsetof(rendercontext, viewmatrix) % 16 == 0);
static_assert(offsetof(rendercontext, projectionmatrix) % 16 == 0);
static_assert(offsetof(rendercontext, viewprojection) % 16 == 0);
static_assert(offsetof(rendercontext, frustumplanes) % 16 == 0);
static_assert(offsetof(rendercontext, lightpositions) % 16 == 0);

// The newest live context, or null when none is (at load, after the current
// one was destroyed, or after its storage could not be allocated).
extern rendercontext* currentcontext;
// The head of the list of live contexts.
extern rendercontext* firstcontext;

// currentcontext, or IllegalStateException when there is none.
inline rendercontext& requirecurrentcontext();

// Texture cache lifetime, defined with the cache: createtexturecache returns
// the new cache in its own 16-byte-aligned block (null when there is no
// memory); destroytexturecache destroys it and frees the block.
texturecache* createtexturecache(JNIEnv* env, jobject texturesource);
void destroytexturecache(texturecache* cache);

// Called before a canvas, sprite or depth target frees its buffers: every
// live context that still holds one of them, current or not, and the
// process-wide current target bind nothing instead. Null arguments match
// nothing.
void forgettargetbuffers(const void* colour, const void* depth);

// The JNI version every GetEnv of the renderer asks for.
constexpr jint jniversion = 0x00010001;

}  // namespace rastel

#include "rastel/util/exception/exception.h"

inline rastel::rendercontext& rastel::requirecurrentcontext() {
    if (currentcontext == nullptr) throw new IllegalStateException("No render context");
    return *currentcontext;
}
