// Runs f and reports whether it threw a renderer Exception* of class E; the
// caught object is deleted either way, as the native frame would.
#pragma once
#include <string>

#include "rastel/util/exception/exception.h"

template <class E, class F>
bool throwsnative(F&& f, std::string* message = nullptr) {
    try {
        f();
    } catch (Exception* caught) {
        bool matches = dynamic_cast<E*>(caught) != nullptr;
        if (message != nullptr) *message = caught->getmessage();
        delete caught;
        return matches;
    }
    return false;
}
