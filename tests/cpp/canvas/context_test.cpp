// The render context's defaults, its JNI set-up and tear-down, and the list of
// render states linked into it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "support/fakejni.h"
#include "platform/support/aligned.h"
#include "platform/support/jnisupport.h"
#include "rastel/canvas/javacallbacks.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// Objects here are placement-constructed in aligned storage, so deletion must run the destructor
// and then return the block to the aligned allocator, not use delete.
struct alignedfree {
    template <class T>
    void operator()(T* p) const {
        p->~T();
        platform::alignedfree(p);
    }
};
template <class T>
using owned = std::unique_ptr<T, alignedfree>;

template <class T, class... A>
owned<T> make(A&&... args) {
    void* storage = platform::alignedalloc(sizeof(T), alignof(T));
    try {
        return owned<T>(new (storage) T(std::forward<A>(args)...));
    } catch (...) {
        platform::alignedfree(storage);
        throw;
    }
}

// Copying the bytes gives the exact float pattern, which also tells 0.0 from -0.0.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace

TEST(ContextTest, NewContextHasTheStartValues) {
    auto context = make<rendercontext>(nullptr, nullptr, nullptr);
    const rendercontext& c = *context;
    for (int i = 0; i < 16; ++i) {
        // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix.
        float identity = i % 5 == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(identity, c.viewmatrix[i]) << i;
        EXPECT_EQ(identity, c.projectionmatrix[i]) << i;
        EXPECT_EQ(identity, c.viewprojection[i]) << i;
    }
    EXPECT_EQ(255.0f, c.fogdistance);
    EXPECT_EQ(0.69921875f, c.sunlit);
    // Compared by bit pattern, so the exact value is required.
    EXPECT_EQ(0x3F99999Au, bits(c.sunback));
    EXPECT_EQ(1.15234375f, c.ambient);
    EXPECT_EQ(3, c.shadowshift);
    EXPECT_EQ(0, c.lightcount);
    EXPECT_EQ(0, c.clipleft + c.cliptop + c.clipright + c.clipbottom);
    EXPECT_EQ(nullptr, c.colourbuffer);
    EXPECT_EQ(nullptr, c.depthbuffer);
    EXPECT_EQ(nullptr, c.boundsprite);
    EXPECT_EQ(nullptr, c.bounddepthtarget);
    EXPECT_EQ(nullptr, c.textures);
    EXPECT_EQ(nullptr, c.pool);
    EXPECT_FALSE(c.heightblendenabled);
    for (const float4& plane : c.frustumplanes) EXPECT_EQ(0.0f, plane.x + plane.y + plane.z + plane.w);
    // An empty render-state list is the head linked to itself both ways.
    EXPECT_EQ(&c.renderstates, c.renderstates.next);
    EXPECT_EQ(&c.renderstates, c.renderstates.prev);
    EXPECT_TRUE(c.isvalid());
    // Without a Java side the callbacks answer as a failed call would.
    EXPECT_FALSE(context->requesttexture(1));
    EXPECT_EQ(nullptr, context->createjavaobject());
}

TEST(ContextTest, JavaSideIsTakenAndReleased) {
    fakejni jni;
    {
        auto context = make<rendercontext>(jni.jnienv(), jni.object(), nullptr);
        EXPECT_EQ(jni.javavm(), context->javavm);
        ASSERT_EQ(1u, jni.liveweak.size());
        // The context keeps the weak reference made from the object, not the local reference
        // passed in.
        EXPECT_EQ(*jni.liveweak.begin(), context->javaobject);  // the weak reference, not the local one
        EXPECT_STREQ("sa", reinterpret_cast<const char*>(callbackmethods.textureinfo));
        EXPECT_STREQ("IA", reinterpret_cast<const char*>(callbackmethods.texture));
        EXPECT_STREQ("l", reinterpret_cast<const char*>(callbackmethods.space));
        EXPECT_STREQ("U", reinterpret_cast<const char*>(callbackmethods.newobject));
    }
    // Leaving the scope destroys the context, which must delete its weak reference.
    EXPECT_TRUE(jni.liveweak.empty());
}

TEST(ContextTest, FailedCallbackLookupFailsConstructionAndLeavesTheJavaErrorPending) {
    // An empty name makes the class lookup fail; each other name makes one callback lookup fail.
    for (const char* missing : {"", "sa", "IA", "l", "U"}) {
        fakejni jni;
        jni.classmissing = *missing == '\0';
        jni.missingmethod = missing;
        // Raw storage is used because a throwing constructor runs no destructor, so only the
        // storage needs freeing.
        void* storage = platform::alignedalloc(sizeof(rendercontext), 16);
        bool threw = false;
        try {
            new (storage) rendercontext(jni.jnienv(), jni.object(), nullptr);
        } catch (const jnisupport::javapending&) {
            threw = true;
        }
        platform::alignedfree(storage);
        EXPECT_TRUE(threw) << missing;
        EXPECT_TRUE(jni.pending) << missing;
        // Even a failed construction must release the weak reference it had taken.
        EXPECT_TRUE(jni.liveweak.empty()) << "weak reference released, missing " << missing;
        // The frame raises nothing over the pending lookup error.
    }
}

TEST(ContextTest, DestroyingTheCurrentContextLeavesNoneCurrent) {
    auto first = make<rendercontext>(nullptr, nullptr, nullptr);
    auto second = make<rendercontext>(nullptr, nullptr, nullptr);
    currentcontext = second.get();
    // Destroying a context that is not current leaves currentcontext alone; destroying the current
    // one clears it.
    first.reset();
    EXPECT_EQ(second.get(), currentcontext);
    second.reset();
    EXPECT_EQ(nullptr, currentcontext);
    EXPECT_TRUE(throwsnative<IllegalStateException>([] { requirecurrentcontext(); }));
}

TEST(RenderStateTest, NewStateIsZeroedWithPassOne) {
    auto context = make<rendercontext>(nullptr, nullptr, nullptr);
    // Dirty the storage first so zeroing is seen, not inherited.
    void* storage = platform::alignedalloc(sizeof(renderstate), 16);
    // The 0xA5 fill ensures the zero checks pass only because the constructor zeroes the memory.
    std::memset(storage, 0xA5, sizeof(renderstate));
    owned<renderstate> state(new (storage) renderstate(context.get()));
    EXPECT_EQ(context.get(), state->context);
    EXPECT_EQ(1, state->sharelightpass);
    for (int i = 0; i < renderstatevertices; ++i) {
        const float4& v = state->screenvertices[i];
        // bits(v.x) == 0 also rules out -0.0, which compares equal to 0.
        ASSERT_TRUE(v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0 && bits(v.x) == 0) << i;
    }
    for (int i = 0; i < sharelightvertices; ++i) ASSERT_EQ(0, state->sharelighttags1[i] | state->sharelighttags2[i]) << i;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(state->screenvertices) % 16);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(state->blendheights) % 16);
}

TEST(RenderStateTest, LinkAndUnlinkInAnyOrderKeepTheListWhole) {
    auto context = make<rendercontext>(nullptr, nullptr, nullptr);
    // Each order destroys five states; the list stays a circle through the
    // head after every step, newest first.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        std::vector<owned<renderstate>> states;
        for (int i = 0; i < 5; ++i) {
            states.push_back(make<renderstate>(context.get()));
            ASSERT_TRUE(context->isvalid());
            // Each new state is linked right after the head, so head.next is always the newest and
            // head.prev the oldest.
            ASSERT_EQ(states.back().get(), context->renderstates.next);
        }
        EXPECT_EQ(states.front().get(), context->renderstates.prev);
        for (int i : order) {
            // Unlinking from the front, the back and the middle must each leave the circle valid.
            states[i].reset();
            ASSERT_TRUE(context->isvalid());
        }
        EXPECT_EQ(&context->renderstates, context->renderstates.next);
        EXPECT_EQ(&context->renderstates, context->renderstates.prev);
    }
}

TEST(RenderStateTest, DestroyingTheContextDetachesItsStates) {
    auto context = make<rendercontext>(nullptr, nullptr, nullptr);
    auto other = make<rendercontext>(nullptr, nullptr, nullptr);
    auto a = make<renderstate>(context.get());
    auto b = make<renderstate>(context.get());
    auto kept = make<renderstate>(other.get());
    // Destroying the context sets each of its states' context, next and prev to null.
    context.reset();
    for (renderstate* s : {a.get(), b.get()}) {
        EXPECT_EQ(nullptr, s->context);
        EXPECT_EQ(nullptr, s->next);
        EXPECT_EQ(nullptr, s->prev);
    }
    // The state's destructor must see the null links and skip the freed context.
    a.reset();  // must not touch the freed context (the sanitizer build sees it)
    b.reset();
    // States of another context are untouched, and that list stays whole.
    EXPECT_TRUE(other->isvalid());
    EXPECT_EQ(kept.get(), other->renderstates.next);
    kept.reset();
    EXPECT_TRUE(other->isvalid());
}
