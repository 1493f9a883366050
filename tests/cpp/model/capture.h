// Recorders in place of the setups of every face loop member, so a test
// sees which setup each face reached and the record it was given. A test
// hands a loop its member's entry of capturefamily, or hands the model draw
// the whole family through the render state.
#pragma once
#include <utility>
#include <vector>

#include "rastel/canvas/renderstate.h"
#include "rastel/model/faceloops.h"

namespace modeltest {

// Which setup: gouraud opaque 0, constant alpha 1; textured 2 + 2 x texel
// kind + addressing (wrap 0, clamp 1); depth 12.
struct capturedcall {
    rastel::faceloopmode member;  // a depth-only member's point lights and fog false
    int setup;
    rastel::trianglerecord t;
    // The tests' faces are placed one pixel further right per face number.
    int face() const { return static_cast<int>(t.vertices[0].lane[0]) - 16; }
    rastel::texel kind() const { return static_cast<rastel::texel>((setup - 2) / 2); }
    rastel::addressing address() const { return static_cast<rastel::addressing>((setup - 2) % 2); }
};

inline std::vector<capturedcall> capturedcalls;

template <rastel::faceloopmode member, int setup>
void capturesetup(const rastel::trianglerecord& t) {
    capturedcalls.push_back({member, setup, t});
}

struct capturemembers {
    static constexpr rastel::faceloopmode canonical(rastel::faceloopmode m) {
        if (m.b == rastel::buffers::depthonly) m.pointlights = m.fog = false;
        return m;
    }
    template <rastel::faceloopmode member, int... k>
    static constexpr rastel::facesetups recorders(std::integer_sequence<int, k...>) {
        rastel::facesetups s{};
        s.gouraud[0] = &capturesetup<member, 0>;
        s.gouraud[1] = &capturesetup<member, 1>;
        ((s.textured[k / 2][k % 2] = &capturesetup<member, 2 + k>), ...);
        s.depth = &capturesetup<member, 12>;
        return s;
    }
    template <rastel::faceloopmode m>
    static constexpr rastel::facesetups member() {
        return recorders<canonical(m)>(std::make_integer_sequence<int, 10>{});
    }
};

inline constexpr rastel::facesetupfamily capturefamily{rastel::membertable<rastel::faceloopmode, capturemembers>};

// Clears the captured calls; given a render state, hands its model draws the
// recorders while it lives.
class capturingsetups {
public:
    capturingsetups() { capturedcalls.clear(); }
    explicit capturingsetups(rastel::renderstate& s) : state(&s) {
        capturedcalls.clear();
        s.modelsetups = &capturefamily;
    }
    ~capturingsetups() {
        if (state != nullptr) state->modelsetups = nullptr;
    }
    capturingsetups(const capturingsetups&) = delete;
    capturingsetups& operator=(const capturingsetups&) = delete;

    std::vector<int> faces() const {
        std::vector<int> out;
        for (const capturedcall& c : capturedcalls) out.push_back(c.face());
        return out;
    }

private:
    rastel::renderstate* state = nullptr;
};

}  // namespace modeltest
