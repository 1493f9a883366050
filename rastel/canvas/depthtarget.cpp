/*
 * Creates and destroys depth targets; destruction detaches the buffer from caches and from the
 * current context before freeing it.
 */
#include "rastel/canvas/depthtarget.h"

#include <memory>

#include "rastel/canvas/pixelblock.h"
#include "rastel/canvas/rendercontext.h"

namespace rastel {

depthtarget* createdepthtarget(int32_t width, int32_t height) {
    // If the allocation throws, the unique_ptr frees the record, so nothing leaks.
    auto target = std::make_unique<depthtarget>(depthtarget{0, 0, nullptr});
    target->data = static_cast<float*>(allocatepixelblock(width, height, 64, "native(depthtarget)"));
    target->width = width;
    target->height = height;
    return target.release();
}

void destroydepthtarget(depthtarget* target) {
    if (target == nullptr) return;
    forgettargetbuffers(nullptr, target->data);
    if (currentcontext != nullptr && currentcontext->bounddepthtarget == target) currentcontext->bounddepthtarget = nullptr;
    // Freed only after unbinding, so the current context never keeps a pointer to freed memory.
    freepixelblock(target->data);
    delete target;
}

}  // namespace rastel
