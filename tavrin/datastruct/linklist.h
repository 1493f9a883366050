// A doubly linked list threaded through the Linkable<N> bases of its
// elements, with a sentinel head: never allocates, never owns an element.
#pragma once
#include "tavrin/datastruct/linkable.h"

namespace tavrin::datastruct {

template <class T, int N>
class TAVRIN_EXPORT LinkList {
public:
    using Link = Linkable<N>;

    // Walks the list from the first element; element() is null at the end.
    class __attribute__((visibility("hidden"))) Iterator {
    public:
        Iterator(Link* current, const LinkList* list) : current(current), list(list) {}

        T* element() const { return current == nullptr ? nullptr : static_cast<T*>(current); }

        void next() {
            Link* following = list->getNext(current);
            current = following == &list->sentinel ? nullptr : following;
        }

        Link* current;
        const LinkList* list;
    };

    LinkList() {
        sentinel.next = &sentinel;
        sentinel.prev = &sentinel;
    }
    LinkList(const LinkList&) = delete;  // the elements point at this sentinel
    LinkList& operator=(const LinkList&) = delete;

    // Appends the element, first taking it out of any list of tag N it is in
    // (this one included: it moves to the end).
    void addToEnd(T* element) {
        Link* link = static_cast<Link*>(element);
        link->unlink();
        link->prev = sentinel.prev;
        link->next = &sentinel;
        sentinel.prev->next = link;
        sentinel.prev = link;
    }

    T* start() const { return isEmpty() ? nullptr : static_cast<T*>(sentinel.next); }

    // The last element, or null; before() walks back from it.
    T* last() const { return isEmpty() ? nullptr : static_cast<T*>(sentinel.prev); }

    // The element in front of this one (which must be in this list), or null.
    T* before(T* element) const {
        const Link* previous = static_cast<Link*>(element)->prev;
        return previous == &sentinel ? nullptr : static_cast<T*>(const_cast<Link*>(previous));
    }

    bool isEmpty() const { return sentinel.next == &sentinel; }

    Iterator iterator() const { return Iterator(isEmpty() ? nullptr : sentinel.next, this); }

private:
    // The sentinel after the last element.
    Link* getNext(Link* link) const { return link->next; }

    // Only next and prev are used; the sentinel itself is never an element.
    Link sentinel;
};

}  // namespace tavrin::datastruct
