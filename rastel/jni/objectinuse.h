// The lifetime rules of objects whose arrays live in a memory pool (models,
// grounds, glyph sets, span masks, shadows: each has a pooluse `pool`), of
// render states (a pooluse whose storage stays empty), and of the pools
// themselves.
//
// A native that needs such an object's data looks it up through needsdata,
// which the nativeid and handle lookups of binding.h call for these types:
// once the pool's storage was released the native raises
// IllegalStateException before anything changes; otherwise the object
// counts as in use until the native returns. Java called back meanwhile may
// not destroy or rebuild the object (refuseinuse) nor release its pool. A
// pool a native builds in is held the same way, so that Java cannot let it
// go under the build.
#pragma once
#include <concepts>
#include <type_traits>

#include "rastel/jni/nativeframe.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

template <class T>
concept pooledobject = std::same_as<decltype(std::remove_cv_t<T>::pool), pooluse>;

// The message of every refusal to destroy or rebuild an object in use.
inline constexpr const char objectinusetext[] = "object is in use by a native in progress";

// A memory manager: its storage record.
template <class T>
concept storageowner = std::same_as<decltype(std::remove_cv_t<T>::storage), storageref>;

// Looked up by the nativeid and handle lookups.
template <class T>
concept heldbynatives = pooledobject<T> || storageowner<T>;

template <pooledobject T>
T& needsdata(T& object) {
    if (!object.pool.hasdata()) [[unlikely]]
        throw new IllegalStateException(storagereleasedtext);
    if (innermostscope != nullptr) innermostscope->hold(object.pool);
    return object;
}

template <storageowner T>
T& needsdata(T& manager) {
    if (manager.storage->released) [[unlikely]]
        throw new IllegalStateException(storagereleasedtext);
    if (innermostscope != nullptr) innermostscope->hold(manager.storage);
    return manager;
}

// The same for an object Java may leave out (null passes).
template <pooledobject T>
T* needsdata(T* object) {
    return object != nullptr ? &needsdata(*object) : nullptr;
}

// Destroy and rebuild natives call this on the object they would replace
// (null: none) before anything changes.
template <pooledobject T>
void refuseinuse(const T* object) {
    if (object != nullptr && object->pool.busy()) [[unlikely]]
        throw new IllegalStateException(objectinusetext);
}

// Natives that reshape an object they hold themselves (replace its tiles or
// lights, copy into it, drop its arrays) call this before anything changes:
// another native in progress holding it reads that shape across its callback.
template <pooledobject T>
void refusereshape(const T& object) {
    const int32_t own = innermostscope != nullptr ? innermostscope->holds(object.pool) : 0;
    if (object.pool.natives > own) [[unlikely]]
        throw new IllegalStateException(objectinusetext);
}

}  // namespace rastel
