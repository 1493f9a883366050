// Counts the calls into Java in progress on one native object (they may
// nest), so that natives Java calls meanwhile can refuse to destroy it.
#pragma once
#include <cstdint>

namespace rastel {

class callbackcount {
public:
    explicit callbackcount(int32_t& count) : count(count) { ++count; }
    ~callbackcount() { --count; }
    callbackcount(const callbackcount&) = delete;
    callbackcount& operator=(const callbackcount&) = delete;

private:
    int32_t& count;
};

}  // namespace rastel
