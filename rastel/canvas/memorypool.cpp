/*
 * Keeps every live memory pool on a doubly linked list, so that a context being destroyed can
 * detach its pools. It also routes a pool's out-of-space hook to a Java callback on that context.
 * The callback count marks the call as in progress while Java runs.
 */
#include "rastel/canvas/memorypool.h"

#include "platform/support/jnisupport.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/callbackcount.h"

namespace rastel {
namespace {

memorypool* firstpool = nullptr;

}  // namespace

memorypool::memorypool(rendercontext* context, uint32_t capacity) : memorymanager(capacity), context(context) {
    nextpool = firstpool;
    if (firstpool != nullptr) firstpool->prevpool = this;
    firstpool = this;
}

memorypool::~memorypool() {
    // Both the owning context and the current context drop their reference, so neither points at a
    // freed pool.
    if (context != nullptr && context->pool == this) context->pool = nullptr;
    if (currentcontext != nullptr && currentcontext->pool == this) currentcontext->pool = nullptr;
    if (prevpool != nullptr) prevpool->nextpool = nextpool;
    else firstpool = nextpool;
    if (nextpool != nullptr) nextpool->prevpool = prevpool;
}

void memorypool::outofspace() {
    if (context == nullptr) return;
    // The VM outlives the call; the context may not (Java may destroy it).
    JavaVM* vm = context->javavm;
    {
        // The count stays raised only for the Java call and drops before the pending-exception
        // check.
        callbackcount inprogress(callbacks);
        context->requestspace();
    }
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), jniversion) != JNI_OK) return;
    if (env->ExceptionCheck()) throw jnisupport::javapending{};  // the frame raises nothing over it
}

void detachpools(rendercontext& context) {
    // Pools of other contexts are left as they are.
    for (memorypool* pool = firstpool; pool != nullptr; pool = pool->nextpool)
        if (pool->context == &context) pool->context = nullptr;
}

}  // namespace rastel
