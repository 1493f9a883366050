// Test-only natives: call tavrin's getWindowHandle as a linking library does,
// and read what JAWT and the X server say about a component's window.
#include <X11/Xlib.h>
#include <jawt.h>
#include <jawt_md.h>
#include <jni.h>

#include <bit>
#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/dxdiag/tree.h"
#include "tavrin/peer/peerfunctions.h"
#include "tavrin/peer/windowhandle.h"
#include "tests/cpp/support/dxdiagtree.h"

namespace {

int destroyedpeers = 0;

// A native peer as another library would derive one; counts its deletions.
struct countingpeer : tavrin::peer::NativeHeapPeer {
    ~countingpeer() override { ++destroyedpeers; }
};

// A COM object made outside tavrin, as the Direct3D stand-in makes them.
struct testobject : platform::com::refcounted<> {};

jlong handleof(const void* pointer) { return static_cast<jlong>(std::bit_cast<intptr_t>(pointer)); }

template <class T>
T* pointerof(jlong handle) { return std::bit_cast<T*>(static_cast<intptr_t>(handle)); }

namespace dx = platform::dxdiag;
using dxdiagtree::container;
using dxdiagtree::text;
using dxdiagtree::typed;

// System information with each value kind, and two display devices.
std::shared_ptr<const dx::Container> testTree() {
    return std::make_shared<const dx::Container>(container(u"DxDiag_Root", {}, {
        container(u"DxDiag_SystemInfo", {
            text(u"szOSEnglish", u"Test OS \u00e9"),
            typed(u"lOffset", dx::VT_I4, -70000),
            typed(u"dwMemory", dx::VT_UI4, 4000000000),
            typed(u"bWHQL", dx::VT_BOOL, 1),
            typed(u"fScale", dx::VT_R8, 0),
        }),
        container(u"DxDiag_DisplayDevices", {}, {
            container(u"0", {text(u"szDescription", u"first adapter")}),
            container(u"1", {text(u"szDescription", u"second adapter"),
                             typed(u"dwWidth", dx::VT_UI4, 1280)}),
        }),
    }));
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_windowHandle(JNIEnv* env, jclass, jobject component) {
    return getWindowHandle(env, component);
}

// The drawable as JAWT reports it, read here independently.
JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_jawtDrawable(JNIEnv* env, jclass, jobject component) {
    JAWT awt{};
    awt.version = JAWT_VERSION_1_4;
    if (JAWT_GetAWT(env, &awt) != JNI_TRUE) return -1;
    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, component);
    if (surface == nullptr) return -1;
    jlong drawable = -1;
    if ((surface->Lock(surface) & JAWT_LOCK_ERROR) == 0) {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            drawable = static_cast<jlong>(static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo)->drawable);
            surface->FreeDrawingSurfaceInfo(info);
        }
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    return drawable;
}

// Width and height of an X window as the X server knows it, on a connection of
// our own; null when the server does not know the window.
JNIEXPORT jintArray JNICALL Java_testhooks_TavrinHooks_windowSize(JNIEnv* env, jclass, jlong window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    Status ok = XGetGeometry(display, static_cast<Window>(window), &root, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!ok) return nullptr;
    jintArray size = env->NewIntArray(2);
    jint values[2] = {static_cast<jint>(width), static_cast<jint>(height)};
    env->SetIntArrayRegion(size, 0, 2, values);
    return size;
}

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_newNativeHeapPeer(JNIEnv*, jclass) {
    return handleof(new countingpeer);
}

JNIEXPORT jint JNICALL Java_testhooks_TavrinHooks_destroyedNativeHeapPeers(JNIEnv*, jclass) {
    return destroyedpeers;
}

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_newCOMObject(JNIEnv*, jclass) {
    platform::com::IUnknown* object = new testobject;
    return handleof(object);
}

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_liveCOMObjects(JNIEnv*, jclass) {
    return static_cast<jlong>(platform::com::livecount());
}

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_getNativePeer(JNIEnv* env, jclass, jobject peer) {
    return handleof(tavrin::peer::getNativePeer(env, peer));
}

JNIEXPORT jlong JNICALL Java_testhooks_TavrinHooks_getCOMPeer(JNIEnv* env, jclass, jobject peer) {
    return handleof(tavrin::peer::getCOMPeer(env, peer));
}

JNIEXPORT void JNICALL Java_testhooks_TavrinHooks_setNativePeer(JNIEnv* env, jclass, jobject peer, jlong pointer) {
    tavrin::peer::setNativePeer(env, peer, pointerof<tavrin::peer::NativeHeapPeer>(pointer));
}

JNIEXPORT void JNICALL Java_testhooks_TavrinHooks_setCOMPeer(JNIEnv* env, jclass, jobject peer, jlong pointer) {
    tavrin::peer::setCOMPeer(env, peer, pointerof<platform::com::IUnknown>(pointer));
}

JNIEXPORT void JNICALL Java_testhooks_TavrinHooks_setNativePointer(JNIEnv* env, jclass, jobject object, jlong pointer) {
    tavrin::peer::setNativePointer(env, object, pointerof<void>(pointer));
}

// 0: this machine's tree, 1: the test tree, 2: no provider at all.
JNIEXPORT void JNICALL Java_testhooks_TavrinHooks_installDxDiagTree(JNIEnv*, jclass, jint kind) {
    if (kind == 0) dx::installMachineTree();
    else dx::installTree(kind == 1 ? testTree() : nullptr);
}

}  // extern "C"
