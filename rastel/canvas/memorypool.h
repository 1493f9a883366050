// The arena Java creates and owns (Java class `fa`). It differs from a plain
// memorymanager in one hook: when compaction cannot make room, it asks the
// Java object of its render context (ia.l()V) to release native objects
// before the arena grows.
#pragma once
#include <cstdint>

#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

struct rendercontext;

class memorypool : public memorymanager {
public:
    // Raises what memorymanager(capacity) raises. `context` may be null: the
    // pool then has nobody to ask and simply grows.
    memorypool(rendercontext* context, uint32_t capacity);
    // Clears the references the contexts hold to this pool.
    ~memorypool() override;

    // ia.l()V on the context's Java object. A Java exception left pending by
    // the callback ends the allocation: it reaches Java when the native returns.
    void outofspace() override;

    bool incallback() const { return callbacks != 0; }

    rendercontext* context;  // current when the pool was made; null once it is gone
    int32_t callbacks = 0;   // outofspace calls in progress (they may nest)

    // Every live pool, so that a context being destroyed can detach its pools.
    memorypool* prevpool = nullptr;
    memorypool* nextpool = nullptr;
};

// Called by a context that is being destroyed: its pools keep working but
// ask nobody for room from now on.
void detachpools(rendercontext& context);

}  // namespace rastel
