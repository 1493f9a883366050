// The memory pool's request for room through its render context.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

#include "support/fakejni.h"
#include "fakeheap.h"
#include "platform/support/aligned.h"
#include "platform/support/jnisupport.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/memorypool.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// The Java side of ia.l()V, scripted per test.
struct javaside {
    // Run from inside the faked CallVoidMethodV with the calling environment, so a test can
    // release pool memory or leave an exception pending while the pool waits for the Java side;
    // SetUp clears it before every test.
    static inline std::function<void(JNIEnv*)> onrequest;
    // Counts every call that reaches CallVoidMethodV; SetUp resets it so each test counts only its
    // own requests.
    static inline int requests = 0;
    // The fake environment's method id read as a C string, which holds the name of the last method
    // called.
    static inline std::string method;
};

// Contexts are built by placement new in aligned storage, so the deleter has to run the destructor
// by hand and then hand the storage back with alignedfree, mirroring makecontext.
struct contextdeleter {
    void operator()(rendercontext* c) const {
        c->~rendercontext();
        platform::alignedfree(c);
    }
};
using ownedcontext = std::unique_ptr<rendercontext, contextdeleter>;

class memorypooltest : public fakeheap::fixture {
protected:
    void SetUp() override {
        fakeheap::fixture::SetUp();
        javaside::onrequest = nullptr;
        javaside::requests = 0;
        // Returning the object itself lets a local reference to the context's Java object reach
        // the fake without any reference bookkeeping.
        jni.functions.NewLocalRef = [](JNIEnv*, jobject o) -> jobject { return o; };
        // Every void call is counted and its method recorded before the scripted reaction runs, so
        // the counts hold even when the reaction throws nothing.
        jni.functions.CallVoidMethodV = [](JNIEnv* e, jobject, jmethodID id, va_list) {
            ++javaside::requests;
            javaside::method = reinterpret_cast<const char*>(id);
            if (javaside::onrequest) javaside::onrequest(e);
        };
        // currentcontext is global state that a test may repoint, as the last test does, so it is
        // saved here and restored in TearDown.
        savedcurrent = currentcontext;
    }
    void TearDown() override {
        currentcontext = savedcurrent;
        fakeheap::fixture::TearDown();
    }

    ownedcontext makecontext() {
        void* storage = platform::alignedalloc(sizeof(rendercontext), alignof(rendercontext));
        // The context is built on the fake environment and object, with a null third argument.
        return ownedcontext(new (storage) rendercontext(jni.jnienv(), jni.object(), nullptr));
    }

    fakejni jni;
    rendercontext* savedcurrent = nullptr;
};

TEST_F(memorypooltest, FullPoolAsksItsContextOnceAndJavasReleaseMakesRoom) {
    ownedcontext context = makecontext();
    // A 1000-byte pool tied to the context, so running out of room can ask that context's Java
    // side for memory.
    memorypool pool(context.get(), 1000);
    allocatedmemory model = pool.allocatearray<1, 1>(600);
    allocatedmemory other = pool.allocatearray<1, 1>(300);
    // When the full pool asks, the Java side reacts by dropping the 600-byte block, which leaves
    // only the 300-byte block live.
    javaside::onrequest = [&](JNIEnv*) { model.release(); };
    // 600 plus 300 bytes are in use, so 500 more bytes do not fit and the pool makes exactly one
    // request.
    allocatedmemory h = pool.allocatearray<1, 1>(500);
    EXPECT_EQ(1, javaside::requests);
    EXPECT_EQ("l", javaside::method);
    // 304 is 300 rounded up to the next multiple of 8, so the new block follows directly behind
    // 300 bytes from the pool's base.
    EXPECT_EQ(304u, static_cast<size_t>(h.as<uint8_t>() - pool.base)) << "behind the 300 bytes, at 8";
    // 1000 grows to 1100, a single 100-byte step, even though the release already freed room.
    EXPECT_EQ(1100u, pool.capacity) << "less than 307200 free after the release: one growth step anyway";
    EXPECT_TRUE(pool.isvalid());

    // Several growth steps, still one request.
    javaside::onrequest = nullptr;
    // 2000 bytes needs more than one 100-byte growth step, yet the count rises by one only.
    allocatedmemory big = pool.allocatearray<1, 1>(2000);
    EXPECT_EQ(2, javaside::requests);
    EXPECT_TRUE(pool.isvalid());
}

TEST_F(memorypooltest, ExceptionLeftPendingByJavaEndsTheAllocation) {
    ownedcontext context = makecontext();
    memorypool pool(context.get(), 1000);
    allocatedmemory used = pool.allocatearray<1, 1>(900);
    // The Java side leaves an exception pending on the fake environment; the pool must stop, throw
    // javapending, leave the handle null and keep its capacity.
    javaside::onrequest = [&](JNIEnv* e) { fakejni::of(e)->pending = true; };
    allocatedmemory h;
    EXPECT_THROW((h = pool.allocatearray<1, 1>(500)), jnisupport::javapending);
    EXPECT_TRUE(h.isnull());
    EXPECT_EQ(1000u, pool.capacity) << "no growth after Java failed";
    EXPECT_TRUE(pool.isvalid());
}

TEST_F(memorypooltest, PoolWithoutALiveContextGrowsWithoutAsking) {
    // With a null context there is nobody to ask, so the pool has to grow on its own to fit 900
    // plus 500 bytes.
    memorypool orphan(nullptr, 1000);
    allocatedmemory a = orphan.allocatearray<1, 1>(900);
    allocatedmemory b = orphan.allocatearray<1, 1>(500);
    EXPECT_TRUE(orphan.isvalid());

    ownedcontext context = makecontext();
    memorypool pool(context.get(), 1000);
    // Destroying the context must null the pool's pointer to it, which the next assertion checks,
    // so the pool afterwards behaves like the orphan above.
    context.reset();
    EXPECT_EQ(nullptr, pool.context);
    allocatedmemory c = pool.allocatearray<1, 1>(900);
    allocatedmemory d = pool.allocatearray<1, 1>(500);
    // Neither pool called Java: the first never had a context and the second lost its context
    // before running out of room.
    EXPECT_EQ(0, javaside::requests);
    EXPECT_TRUE(pool.isvalid());
}

TEST_F(memorypooltest, DestroyingAPoolClearsTheContextsReference) {
    ownedcontext context = makecontext();
    ownedcontext newer = makecontext();
    auto* pool = new memorypool(context.get(), 1000);
    context->pool = pool;
    newer->pool = pool;
    // The pool's own context and the current context are different objects here, and both hold the
    // pool.
    currentcontext = newer.get();
    // Deleting the pool must null the pool field of both its own context and the current one, so
    // neither keeps a dangling pointer.
    delete pool;
    EXPECT_EQ(nullptr, context->pool);
    EXPECT_EQ(nullptr, newer->pool);
}

}  // namespace
