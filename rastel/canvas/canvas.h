// The canvas: a colour and a depth buffer of one size, presented on an AWT
// component; the native object of Java class `c`.
//
// The colour buffer is laid out as a 32-bit top-down device-independent
// bitmap with a row stride equal to its width, so presenting it is one paint
// of the buffer itself, without a copy.
#pragma once
#include <jni.h>

#include <cstdint>

#include "rastel/canvas/dibits.h"

namespace rastel {

class canvas {
public:
    // Keeps the VM, references the component weakly and allocates the buffers.
    canvas(JavaVM* vm, jobject component, int32_t width, int32_t height);
    ~canvas();
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    void allocate(int32_t newwidth, int32_t newheight);
    // Frees both buffers and the component reference.
    void release();
    // New component and size; the buffers are always made anew, uninitialised.
    void resize(jobject component, int32_t newwidth, int32_t newheight);
    // Paints the rectangle whose top-left pixel is (x, y) at the component's
    // top-left corner.
    void present(int32_t x, int32_t y, int32_t rectwidth, int32_t rectheight);
    // Paints the rectangle whose top-left pixel is (x + dx, y + dy) at (x, y).
    void presentat(int32_t x, int32_t y, int32_t rectwidth, int32_t rectheight, int32_t dx, int32_t dy);

    JavaVM* javavm;
    jweak java_canvas;         // null after release
    dibinfo bitmapinfo;        // top-down 32-bit header handed to every paint
    int32_t width, height;
    uint32_t* colourbuffer;    // 64-byte aligned, whole 16-byte groups
    float* depthbuffer;        // the same layout

private:
    void freebuffers();
    // Locks the component's drawing surface and paints; every failure on
    // the way paints nothing.
    void paint(int32_t xdest, int32_t ydest, int32_t rectwidth, int32_t rectheight, int32_t xsrc, int32_t ysrc);
    JNIEnv* environment() const;
};

}  // namespace rastel
