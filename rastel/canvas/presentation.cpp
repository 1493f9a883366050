// Presentation of a canvas on its AWT component through JAWT: the drawing
// surface is locked for one paint of the colour buffer and released again.
// Kept apart from the rest of the canvas so only code that presents needs
// the JAWT library.
#include <jawt.h>
#include <jawt_md.h>

#include "rastel/canvas/canvas.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/nativeframe.h"

namespace rastel {

void canvas::present(int32_t x, int32_t y, int32_t rectwidth, int32_t rectheight) {
    // Source y counts from the bitmap's bottom row to the rectangle's lowest
    // row. Computed with 32-bit wrap-around, so that any int arguments Java
    // passes give a defined rectangle, which the clip then rejects.
    paint(0, 0, rectwidth, rectheight, x, int32_t(uint32_t(height) - uint32_t(y) - uint32_t(rectheight)));
}

void canvas::presentat(int32_t x, int32_t y, int32_t rectwidth, int32_t rectheight, int32_t dx, int32_t dy) {
    paint(x, y, rectwidth, rectheight, int32_t(uint32_t(x) + uint32_t(dx)),
          int32_t(uint32_t(height) - (uint32_t(y) + uint32_t(dy)) - uint32_t(rectheight)));
}

void canvas::paint(int32_t xdest, int32_t ydest, int32_t rectwidth, int32_t rectheight, int32_t xsrc, int32_t ysrc) {
    // A canvas without a component, or whose component was collected,
    // paints nothing.
    if (java_canvas == nullptr || colourbuffer == nullptr) return;
    JNIEnv* env = environment();
    if (env == nullptr) return;
    jobject component = env->NewLocalRef(java_canvas);
    if (component == nullptr) return;
    JAWT awt;
    awt.version = JAWT_VERSION_1_3;
    jboolean gotawt;
    {
        javacallscope java;  // JAWT calls into the VM
        gotawt = JAWT_GetAWT(env, &awt);
    }
    if (gotawt != JNI_TRUE) {
        env->DeleteLocalRef(component);
        return;
    }
    JAWT_DrawingSurface* surface;
    {
        javacallscope java;
        surface = awt.GetDrawingSurface(env, component);
    }
    env->DeleteLocalRef(component);
    if (surface == nullptr) return;
    jint lock;
    {
        javacallscope java;
        lock = surface->Lock(surface);
    }
    if ((lock & JAWT_LOCK_ERROR) == 0) {
        // Clip, bounds or surface changes still paint.
        JAWT_DrawingSurfaceInfo* info;
        {
            javacallscope java;
            info = surface->GetDrawingSurfaceInfo(surface);
        }
        if (info != nullptr) {
            auto* x11 = static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo);
            if (x11 != nullptr) {
                const devicecontext device = {x11->display, x11->drawable, x11->depth};
                setdibitstodevice(device, xdest, ydest, uint32_t(rectwidth), uint32_t(rectheight), xsrc, ysrc, 0,
                                  uint32_t(height), colourbuffer, bitmapinfo, dibrgbcolours);
            }
            javacallscope java;
            surface->FreeDrawingSurfaceInfo(info);
        }
        javacallscope java;
        surface->Unlock(surface);
    }
    javacallscope java;
    awt.FreeDrawingSurface(surface);
}

}  // namespace rastel
