// The natives of Java class `c`: canvas lifetime, resize and presentation.
#include <jni.h>

#include "rastel/canvas/canvas.h"
#include "rastel/canvas/pixelblock.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// Deleting the canvas releases its buffers and component.
void destroycanvas(JNIEnv* env, jobject self) {
    destroyandunbind<javaclass::c>(env, self, getnativeid<javaclass::c, canvas>(env, self));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_c_ja(JNIEnv* env, jobject self, jint, jobject component, jint width, jint height) {
    nativeframe(env, [&] {
        // Arguments that cannot make a canvas leave the object's canvas alone;
        // otherwise the canvas it holds goes first, as Java_c_o takes it.
        JavaVM* vm = requirecurrentcontext().javavm;
        pixelblockbytes(width, height);
        destroycanvas(env, self);
        makeandbind<javaclass::c>(env, self, [&] { return new canvas(vm, component, width, height); });
    });
}

JNIEXPORT void JNICALL Java_c_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] { destroycanvas(env, self); });
}

JNIEXPORT void JNICALL Java_c_xa(JNIEnv* env, jobject self, jobject component, jint width, jint height) {
    nativeframe(env, [&] { requirenativeid<javaclass::c, canvas>(env, self).resize(component, width, height); });
}

JNIEXPORT void JNICALL Java_c_YA(JNIEnv* env, jobject self, jint x, jint y, jint width, jint height) {
    nativeframe(env, [&] { requirenativeid<javaclass::c, canvas>(env, self).present(x, y, width, height); });
}

JNIEXPORT void JNICALL Java_c_e(JNIEnv* env, jobject self, jint x, jint y, jint width, jint height, jint dx,
                                jint dy) {
    nativeframe(env, [&] {
        requirenativeid<javaclass::c, canvas>(env, self).presentat(x, y, width, height, dx, dy);
    });
}

}  // extern "C"
