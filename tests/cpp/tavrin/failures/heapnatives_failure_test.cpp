// The heap natives when the process heap refuses memory. A JVM cannot be made
// to refuse one small allocation, so the natives run here against a minimal
// stand-in JNI environment, with operator new failing on request.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/cappedchild.h"
#include "support/failingnew.h"
#include "support/fakejni.h"
#include "tavrin/memory/heap/nativeheap.h"

// ---- a JNI environment that knows one object with a long field "peer" ----

extern "C" {
void Java_tavrin_memory_heap_NativeHeap_allocateHeap(JNIEnv*, jobject, jint);
void Java_tavrin_memory_heap_NativeHeap_deallocateHeap(JNIEnv*, jobject);
jint Java_tavrin_memory_heap_NativeHeap_allocateBuffer(JNIEnv*, jobject, jint, jboolean);
jobjectArray Java_tavrin_hardware_1info_HardwareInfo_getDXDiagSystemProps(JNIEnv*, jclass);
}

namespace {

struct FakeObject {
    jlong peer = 0;
};

struct Thrown {
    std::string javaclass;
    const char* message = nullptr;
    int count = 0;
} thrown;

// The shared stand-in environment, taught the one object with a long field
// "peer"; FindClass records the exception class raised next.
class FakeJni : public testing::Test {
protected:
    FakeJni() {
        jni.functions.GetObjectClass = [](JNIEnv*, jobject) { return reinterpret_cast<jclass>(&thrown); };
        jni.functions.GetFieldID = [](JNIEnv*, jclass, const char* name, const char* signature) {
            EXPECT_STREQ("peer", name);
            EXPECT_STREQ("J", signature);
            return reinterpret_cast<jfieldID>(&thrown);
        };
        jni.functions.GetLongField = [](JNIEnv*, jobject object, jfieldID) {
            return reinterpret_cast<FakeObject*>(object)->peer;
        };
        jni.functions.SetLongField = [](JNIEnv*, jobject object, jfieldID, jlong value) {
            reinterpret_cast<FakeObject*>(object)->peer = value;
        };
        jni.functions.FindClass = [](JNIEnv*, const char* name) {
            thrown.javaclass = name;
            return reinterpret_cast<jclass>(&thrown);
        };
        jni.functions.ThrowNew = [](JNIEnv*, jclass, const char* message) {
            thrown.message = message;
            ++thrown.count;
            return 0;
        };
        thrown = Thrown();
    }

    jobject self() { return reinterpret_cast<jobject>(&object); }

    fakejni jni;
    JNIEnv* const env = jni.jnienv();
    FakeObject object;
};

using tavrin::memory::heap::NativeHeap;

}  // namespace

TEST_F(FakeJni, HeapObjectRefusedRaisesSystemExceptionOccured) {
    failnextnew = true;
    Java_tavrin_memory_heap_NativeHeap_allocateHeap(env, self(), 64);
    EXPECT_EQ("java/lang/RuntimeException", thrown.javaclass);
    EXPECT_STREQ("System exception occured!", thrown.message);
    EXPECT_EQ(0, object.peer);
}

TEST_F(FakeJni, BufferRecordRefusedRaisesSystemExceptionOccurredAndUsesTheId) {
    Java_tavrin_memory_heap_NativeHeap_allocateHeap(env, self(), 64);
    ASSERT_EQ(0, thrown.count);
    auto* heap = reinterpret_cast<NativeHeap*>(object.peer);
    Java_tavrin_memory_heap_NativeHeap_allocateBuffer(env, self(), 8, JNI_TRUE);
    const unsigned int count = NativeHeap::allocationCount;

    failnextnew = true;
    EXPECT_EQ(0, Java_tavrin_memory_heap_NativeHeap_allocateBuffer(env, self(), 8, JNI_TRUE));
    EXPECT_EQ("java/lang/RuntimeException", thrown.javaclass);
    EXPECT_STREQ("System exception occurred!", thrown.message);
    EXPECT_EQ(count + 1, NativeHeap::allocationCount);  // the ID was taken
    EXPECT_EQ(heap->base + 8, heap->cursor);             // the cursor did not move

    Java_tavrin_memory_heap_NativeHeap_deallocateHeap(env, self());
    EXPECT_EQ(0, object.peer);
}

TEST_F(FakeJni, NoRoomRaisesOutOfMemoryErrorWithoutMessage) {
    Java_tavrin_memory_heap_NativeHeap_allocateHeap(env, self(), 16);
    EXPECT_EQ(0, Java_tavrin_memory_heap_NativeHeap_allocateBuffer(env, self(), 17, JNI_FALSE));
    EXPECT_EQ("java/lang/OutOfMemoryError", thrown.javaclass);
    EXPECT_EQ(nullptr, thrown.message);
    EXPECT_EQ(1, thrown.count);
    Java_tavrin_memory_heap_NativeHeap_deallocateHeap(env, self());
}

// The hardware report gathers into strings and vectors before any JNI call.
TEST_F(FakeJni, ReportRefusedRaisesRuntimeExceptionAndReturnsNull) {
    failnextnew = true;
    EXPECT_EQ(nullptr, Java_tavrin_hardware_1info_HardwareInfo_getDXDiagSystemProps(env, nullptr));
    EXPECT_EQ("java/lang/RuntimeException", thrown.javaclass);
    EXPECT_EQ(nullptr, thrown.message);
    EXPECT_EQ(1, thrown.count);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(FakeJni, ArenaRefusedRaisesOutOfMemoryErrorAndLeavesPeerAlone) {
    EXPECT_EQ(0, exitstatusincappedchild([&] {
        object.peer = 12345;
        Java_tavrin_memory_heap_NativeHeap_allocateHeap(env, self(), -1);  // 4 GiB - 1
        const bool ok = thrown.javaclass == "java/lang/OutOfMemoryError" && thrown.message == nullptr &&
                        object.peer == 12345;
        return ok ? 0 : 1;
    }));
}
#endif
