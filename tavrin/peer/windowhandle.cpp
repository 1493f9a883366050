// getWindowHandle: the X11 drawable of an AWT component, read through JAWT
// while the AWT and the component's drawing surface are locked. Every lock
// taken is released before the handle is returned; 0 on any failure.
#include "tavrin/peer/windowhandle.h"

#include <jawt.h>
#include <jawt_md.h>

namespace {

// JAWT's AWT lock goes through the X11 toolkit, which must exist first: a
// headless VM has none, and a VM without a reachable display fails to make
// one (AWTError). Either way there is no window to report.
bool toolkitavailable(JNIEnv* env) {
    jclass environment = env->FindClass("java/awt/GraphicsEnvironment");
    if (environment == nullptr) return false;
    jmethodID isheadless = env->GetStaticMethodID(environment, "isHeadless", "()Z");
    bool headless = isheadless == nullptr || env->CallStaticBooleanMethod(environment, isheadless);
    env->DeleteLocalRef(environment);
    if (env->ExceptionCheck() || headless) return false;

    jclass toolkit = env->FindClass("java/awt/Toolkit");
    if (toolkit == nullptr) return false;
    jmethodID getdefault = env->GetStaticMethodID(toolkit, "getDefaultToolkit", "()Ljava/awt/Toolkit;");
    jobject instance = getdefault ? env->CallStaticObjectMethod(toolkit, getdefault) : nullptr;
    env->DeleteLocalRef(toolkit);
    if (instance) env->DeleteLocalRef(instance);
    return !env->ExceptionCheck() && instance != nullptr;
}

jlong drawableof(JNIEnv* env, const JAWT& awt, jobject component) {
    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, component);
    if (surface == nullptr) return 0;
    jlong handle = 0;
    if ((surface->Lock(surface) & JAWT_LOCK_ERROR) == 0) {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            if (auto* x11 = static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo))
                handle = static_cast<jlong>(x11->drawable);
            surface->FreeDrawingSurfaceInfo(info);
        }
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    return handle;
}

}  // namespace

extern "C" jlong getWindowHandle(JNIEnv* env, jobject component) {
    if (env == nullptr || component == nullptr || env->ExceptionCheck()) return 0;
    if (!toolkitavailable(env)) {
        // The caller only learns "no window"; the toolkit's own error is not
        // theirs to handle.
        env->ExceptionClear();
        return 0;
    }
    JAWT awt{};
    awt.version = JAWT_VERSION_1_4;
    if (JAWT_GetAWT(env, &awt) != JNI_TRUE) return 0;
    awt.Lock(env);
    jlong handle = drawableof(env, awt, component);
    awt.Unlock(env);
    // AWT's lock calls into Java; leave no unchecked call behind for the caller.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return 0;
    }
    return handle;
}
