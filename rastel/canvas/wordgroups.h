// The walk the word-run routines share (fills, copies, opaque copies): from
// word i on, groups of four words sixteen words at a time while they last,
// then the groups that remain, then the last words one by one. The caller
// handles any alignment first and passes the word it reached.
#pragma once
#include <cstdint>

namespace rastel {

template <class group, class single>
inline void walkwordgroups(int64_t i, int64_t count, group four, single one) {
    for (; i + 16 <= count; i += 16) {
        four(i);
        four(i + 4);
        four(i + 8);
        four(i + 12);
    }
    for (; i + 4 <= count; i += 4) four(i);
    for (; i < count; ++i) one(i);
}

}  // namespace rastel
