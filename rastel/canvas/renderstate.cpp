/*
 * Keeps each render state in its context's circular list, whose head is the list's own sentinel.
 * Construction zeroes both share-light tag arrays, sets the pass to 1 and links the state in right
 * after the head. Unlink nulls both links, so a second unlink does nothing.
 */
#include "rastel/canvas/renderstate.h"

#include <cstring>

namespace rastel {

renderstate::renderstate(rendercontext* owner) : renderstatelink{nullptr, nullptr}, context(owner) {
    // screenvertices are zeroed by their default construction.
    std::memset(sharelighttags1, 0, sizeof sharelighttags1);
    std::memset(sharelighttags2, 0, sizeof sharelighttags2);
    sharelightpass = 1;
    if (owner == nullptr) return;
    renderstatelink& head = owner->renderstates;
    prev = &head;
    next = head.next;
    head.next->prev = this;
    head.next = this;
}

renderstate::~renderstate() { unlink(); }

void renderstate::unlink() {
    if (next == nullptr) return;
    next->prev = prev;
    prev->next = next;
    next = nullptr;
    prev = nullptr;
}

void detachrenderstates(rendercontext& context) {
    renderstatelink& head = context.renderstates;
    // Each unlink moves head.next on to the following state, so the loop ends once head points
    // back at itself.
    while (head.next != &head) {
        renderstate* state = static_cast<renderstate*>(head.next);
        state->unlink();
        state->context = nullptr;
    }
}

}  // namespace rastel
