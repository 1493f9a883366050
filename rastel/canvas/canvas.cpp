/*
 * Owns a canvas's colour and depth buffers and a weak reference to its Java component. The
 * constructor and resize both go through allocate, which makes the buffers and fills the bitmap
 * header that every paint uses. freebuffers first makes render targets forget the buffers, then
 * frees them; release also drops the component reference.
 */
#include "rastel/canvas/canvas.h"

#include <cstring>

#include "rastel/canvas/pixelblock.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/rendertarget.h"

namespace rastel {

canvas::canvas(JavaVM* vm, jobject component, int32_t newwidth, int32_t newheight)
    : javavm(vm), java_canvas(nullptr), bitmapinfo{}, width(0), height(0), colourbuffer(nullptr),
      depthbuffer(nullptr) {
    JNIEnv* env = environment();
    // Without an attached thread or a component, no component reference is kept, but the buffers
    // are still made.
    if (env != nullptr && component != nullptr) java_canvas = env->NewWeakGlobalRef(component);
    try {
        allocate(newwidth, newheight);
    } catch (...) {
        release();
        throw;
    }
}

canvas::~canvas() { release(); }

JNIEnv* canvas::environment() const {
    JNIEnv* env = nullptr;
    // GetEnv fails on a thread not attached to the VM; callers then skip their JNI calls on the
    // reference.
    if (javavm == nullptr || javavm->GetEnv(reinterpret_cast<void**>(&env), jniversion) != JNI_OK) return nullptr;
    return env;
}

void canvas::allocate(int32_t newwidth, int32_t newheight) {
    // Both sizes are checked before anything is kept, so a failure leaves
    // the canvas empty rather than half made.
    pixelblockbytes(newwidth, newheight);
    colourbuffer = static_cast<uint32_t*>(allocatepixelblock(newwidth, newheight, 64, "native(canvas)"));
    // The colour block is stored before the depth block is requested, so a throw here leaves it
    // for release to free.
    depthbuffer = static_cast<float*>(allocatepixelblock(newwidth, newheight, 64, "native(canvas)"));
    width = newwidth;
    height = newheight;
    // Zeroed first, so every header field not set below stays 0.
    std::memset(&bitmapinfo, 0, sizeof bitmapinfo);
    bitmapinfo.header.size = sizeof(dibheader);
    bitmapinfo.header.width = width;
    bitmapinfo.header.height = -height;  // top-down
    bitmapinfo.header.planes = 1;
    bitmapinfo.header.bitcount = 32;
    bitmapinfo.header.compression = rgbcompression;
}

void canvas::freebuffers() {
    // A render target still holding these buffers would draw into freed
    // memory; it binds nothing instead.
    forgettargetbuffers(colourbuffer, depthbuffer);
    freepixelblock(colourbuffer);
    colourbuffer = nullptr;
    freepixelblock(depthbuffer);
    depthbuffer = nullptr;
    // The sizes go to 0 with the pointers, so width and height never describe freed buffers.
    width = 0;
    height = 0;
}

void canvas::release() {
    freebuffers();
    JNIEnv* env = environment();
    if (env != nullptr && java_canvas != nullptr) env->DeleteWeakGlobalRef(java_canvas);
    java_canvas = nullptr;
}

void canvas::resize(jobject component, int32_t newwidth, int32_t newheight) {
    JNIEnv* env = environment();
    freebuffers();
    if (env != nullptr && java_canvas != nullptr) env->DeleteWeakGlobalRef(java_canvas);
    java_canvas = nullptr;
    if (env != nullptr && component != nullptr) java_canvas = env->NewWeakGlobalRef(component);
    // Old contents are not kept; if this allocate throws, width and height stay 0 while the new
    // component reference remains.
    allocate(newwidth, newheight);
}

}  // namespace rastel
