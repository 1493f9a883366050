// quildx natives when an allocation fails inside them: the stand-in's call
// log allocates on every logged call, so an armed operator new fails the
// call, and the native's frame turns that into its documented result.
#include <jni.h>

#include "devicefixture.h"
#include "support/failingnew.h"

extern "C" {
jint Java_quildx_IDirect3DDevice_BeginScene(JNIEnv*, jclass, jlong);
jlong Java_quildx_IDirect3DDevice_CreateTexture(JNIEnv*, jclass, jlong, jint, jint, jint, jint, jint, jint);
}

namespace quildxtest {

using QuildxFrame = DeviceFixture;

TEST_F(QuildxFrame, AnAllocationFailureEndsTheNativeWithItsFailureResult) {
    const jlong handle = jlong(reinterpret_cast<uintptr_t>(&context));
    failnextnew = true;
    EXPECT_EQ(E_OUTOFMEMORY, Java_quildx_IDirect3DDevice_BeginScene(nullptr, nullptr, handle));
    failnextnew = true;
    EXPECT_EQ(0, Java_quildx_IDirect3DDevice_CreateTexture(nullptr, nullptr, handle, 64, 64, 1, 0, D3DFMT_A8R8G8B8,
                                                           D3DPOOL_MANAGED));
    // Nothing was left half done: the device goes on.
    EXPECT_EQ(S_OK, Java_quildx_IDirect3DDevice_BeginScene(nullptr, nullptr, handle));
}

}  // namespace quildxtest
