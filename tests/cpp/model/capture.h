// Replaces the setups of every face loop member with recorders, so a test
// sees which setup each face reached and the record it was given.
#pragma once
#include <array>
#include <utility>
#include <vector>

#include "rastel/model/faceloops.h"

namespace modeltest {

// Which setup: gouraud opaque 0, constant alpha 1; textured 2 + 2 x texel
// kind + addressing (wrap 0, clamp 1); depth 12.
struct capturedcall {
    int member;  // point lights 1, fog 2, height blend 4, colour only 8; depth only 16, 17
    int setup;
    rastel::trianglerecord t;
    // The tests' faces are placed one pixel further right per face number.
    int face() const { return static_cast<int>(t.vertices[0].lane[0]) - 16; }
    rastel::texel kind() const { return static_cast<rastel::texel>((setup - 2) / 2); }
    rastel::addressing address() const { return static_cast<rastel::addressing>((setup - 2) % 2); }
};

inline std::vector<capturedcall> capturedcalls;

template <int member, int setup>
void capturesetup(const rastel::trianglerecord& t) {
    capturedcalls.push_back({member, setup, t});
}

class capturingsetups {
public:
    capturingsetups() {
        capturedcalls.clear();
        install(std::make_integer_sequence<int, 18>{});
    }
    ~capturingsetups() {
        for (int member = 0; member < 18; ++member) table(member) = saved[member];
    }
    capturingsetups(const capturingsetups&) = delete;
    capturingsetups& operator=(const capturingsetups&) = delete;

    std::vector<int> faces() const {
        std::vector<int> out;
        for (const capturedcall& c : capturedcalls) out.push_back(c.face());
        return out;
    }

private:
    static rastel::facesetups& table(int member) {
        using rastel::buffers;
        if (member >= 16) return rastel::facesetupsfor(false, false, member == 17, buffers::depthonly);
        return rastel::facesetupsfor((member & 1) != 0, (member & 2) != 0, (member & 4) != 0,
                                     (member & 8) != 0 ? buffers::colouronly : buffers::colourdepth);
    }
    template <int member, int... k>
    static void filltextured(rastel::facesetups& s, std::integer_sequence<int, k...>) {
        ((s.textured[k / 2][k % 2] = &capturesetup<member, 2 + k>), ...);
    }
    template <int member>
    void installone() {
        rastel::facesetups& s = table(member);
        saved[member] = s;
        s.gouraud[0] = &capturesetup<member, 0>;
        s.gouraud[1] = &capturesetup<member, 1>;
        filltextured<member>(s, std::make_integer_sequence<int, 10>{});
        s.depth = &capturesetup<member, 12>;
    }
    template <int... member>
    void install(std::integer_sequence<int, member...>) {
        (installone<member>(), ...);
    }
    std::array<rastel::facesetups, 18> saved;
};

}  // namespace modeltest
