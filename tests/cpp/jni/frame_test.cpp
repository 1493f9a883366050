// The exception records and the parts of the native frame that need no JVM.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstring>
#include <stdexcept>

#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "support/fakejni.h"
#include "support/nativethrow.h"

using namespace rastel;

// The message is held as a copy: overwriting the caller's buffer after construction leaves
// getmessage() unchanged, and deleting through an Exception pointer must run the derived
// destructor.
TEST(Exception, OwnsACopyOfItsMessage) {
    char text[] = "native(MPR: 64)";
    Exception* e = new OutOfMemory(text);
    std::strcpy(text, "overwritten");
    EXPECT_STREQ("native(MPR: 64)", e->getmessage());
    delete e;  // through the virtual destructor
    EXPECT_STREQ("Error during error reporting", RuntimeException().getmessage());
    EXPECT_STREQ("", NullPointerException().getmessage());
    ArrayIndexOutOfBoundsException index(5, 3);
    EXPECT_EQ(5, index.index);
    EXPECT_EQ(3, index.length);
}

// Each case is {first, count, length, ok}; a range is accepted only when it lies inside [0,
// length], so {4, 0, 4} passes as an empty range at the end and {1, 4, 4} fails because it ends at
// 5.
TEST(Binding, RangeChecksCannotWrap) {
    struct Case { int64_t first, count, length; bool ok; };
    const Case cases[] = {
        {0, 0, 0, true},   {0, 4, 4, true},          {1, 4, 4, false}, {-1, 1, 4, false},
        {0, -1, 4, false}, {2147483647, 2147483647, 100, false}, {4, 0, 4, true},
    };
    for (const Case& c : cases) {
        bool threw = throwsnative<ArrayIndexOutOfBoundsException>(
            [&] { checkrange(c.first, c.count, c.length); });
        // Streaming the three values names the failing row in the output.
        EXPECT_EQ(!c.ok, threw) << c.first << " " << c.count << " " << c.length;
    }
}

// A zero handle must raise NullPointerException; a nonzero one made by pointertolong must give
// back a reference to the very same object.
TEST(Binding, ZeroHandleRaisesNullPointer) {
    EXPECT_TRUE(throwsnative<NullPointerException>([] { requirehandle<int>(0); }));
    int value = 3;
    EXPECT_EQ(&value, &requirehandle<int>(pointertolong(&value)));
}

TEST(NativeScope, SetsFlushToZeroAndRestoresTheCallersControlWordOnUnwind) {
    const unsigned int before = _mm_getcsr();
    // Both bits must start clear, or the later equality checks could not tell a restored control
    // word from one left set.
    ASSERT_EQ(0u, before & (mxcsrflushtozero | mxcsrdenormalsarezero));
    try {
        nativescope scope(nullptr);
        EXPECT_EQ(mxcsrflushtozero | mxcsrdenormalsarezero,
                  _mm_getcsr() & (mxcsrflushtozero | mxcsrdenormalsarezero));
        EXPECT_EQ(1, nativedepth);
        {
            // A call back into Java must see the caller's control word and a depth of zero, and
            // leaving it must bring back the native state with depth 1.
            javacallscope call;
            EXPECT_EQ(before, _mm_getcsr());
            EXPECT_EQ(0, nativedepth);
        }
        EXPECT_EQ(1, nativedepth);
        // Leaving by an exception checks that nativescope restores the control word and depth in
        // its destructor, not only on a normal return.
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(before, _mm_getcsr());
    EXPECT_EQ(0, nativedepth);
}

// pinenv follows the innermost nativescope and falls back to the enclosing one, then to null, as
// each scope ends.
TEST(NativeScope, PinsUseTheInnermostNativesEnvAndGetTheOuterOneBack) {
    JNIEnv* outer = reinterpret_cast<JNIEnv*>(0x1000);
    JNIEnv* inner = reinterpret_cast<JNIEnv*>(0x2000);
    ASSERT_EQ(nullptr, pinenv);
    {
        nativescope scope(outer);
        EXPECT_EQ(outer, pinenv);
        {
            nativescope nested(inner);
            EXPECT_EQ(inner, pinenv);
        }
        EXPECT_EQ(outer, pinenv);
    }
    EXPECT_EQ(nullptr, pinenv);
}

namespace {
struct unbindable;  // binding tags: a class without "nativeid", and one with it
struct bindable;
// GetFieldID returns this variable's address as the field ID and SetLongField writes into it, so
// the tests read what was stored; -1 means nothing was written.
jlong storedid = -1;
}  // namespace

TEST(Binding, MakeAndBindDestroysWhatItMadeWhenBindingFails) {
    fakejni jni;
    jni.functions.GetObjectClass = [](JNIEnv*, jobject) -> jclass { return nullptr; };
    jni.functions.GetFieldID = [](JNIEnv* e, jclass, const char*, const char*) -> jfieldID {
        // The lookup fails with a pending exception, which makeandbind must turn into
        // IllegalStateException.
        fakejni::of(e)->pending = true;
        return nullptr;
    };
    int destroyed = 0;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] {
        makeandbind<unbindable>(jni.jnienv(), jni.object(), [] { return new int(5); }, [&](int* made) {
            ++destroyed;
            delete made;
        });
    }));
    // Exactly one destroy: the object made before binding failed is neither leaked nor freed
    // twice.
    EXPECT_EQ(1, destroyed);
}

TEST(Binding, MakeAndBindStoresTheObjectAndItsTwinDestroysAndClearsIt) {
    fakejni jni;
    jni.functions.GetObjectClass = [](JNIEnv*, jobject) -> jclass { return nullptr; };
    jni.functions.GetFieldID = [](JNIEnv*, jclass, const char*, const char*) -> jfieldID {
        return reinterpret_cast<jfieldID>(&storedid);
    };
    jni.functions.SetLongField = [](JNIEnv*, jobject, jfieldID, jlong value) { storedid = value; };
    int destroyed = 0;
    auto destroy = [&](int* made) {
        ++destroyed;
        delete made;
    };
    int* made = makeandbind<bindable>(jni.jnienv(), jni.object(), [] { return new int(5); }, destroy);
    EXPECT_EQ(pointertolong(made), storedid);
    EXPECT_EQ(0, destroyed);
    // Unbinding destroys the object once and writes 0 into the field.
    destroyandunbind<bindable>(jni.jnienv(), jni.object(), made, destroy);
    EXPECT_EQ(0, storedid);
    EXPECT_EQ(1, destroyed);
    // Reset to -1 so the next check sees a 0 written by destroyandunbind and not one left over.
    storedid = -1;
    destroyandunbind<bindable>(jni.jnienv(), jni.object(), static_cast<int*>(nullptr), destroy);
    EXPECT_EQ(0, storedid) << "nothing bound: nothing destroyed, the field still cleared";
    EXPECT_EQ(1, destroyed);
}
