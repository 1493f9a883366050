// Replaces the setups of every face loop member with recorders, so a test
// sees which setup each face reached and the record it was given.
#pragma once
#include <array>
#include <vector>

#include "rastel/model/faceloops.h"

namespace modeltest {

// Which setup: gouraud opaque 0, constant alpha 1; textured 2 + 2 x texel
// kind + addressing (wrap 0, clamp 1); depth 12.
struct capturedcall {
    int setup;
    rastel::trianglerecord t;
    // The tests' faces are placed one pixel further right per face number.
    int face() const { return static_cast<int>(t.vertices[0].lane[0]) - 16; }
    rastel::texel kind() const { return static_cast<rastel::texel>((setup - 2) / 2); }
    rastel::addressing address() const { return static_cast<rastel::addressing>((setup - 2) % 2); }
};

inline std::vector<capturedcall> capturedcalls;

template <int setup>
void capturesetup(const rastel::trianglerecord& t) {
    capturedcalls.push_back({setup, t});
}

class capturingsetups {
public:
    capturingsetups() {
        capturedcalls.clear();
        int n = 0;
        foreachmember([&](rastel::facesetups& s) {
            saved[n++] = s;
            s.gouraud[0] = &capturesetup<0>;
            s.gouraud[1] = &capturesetup<1>;
            filltextured(s, std::make_integer_sequence<int, 10>{});
            s.depth = &capturesetup<12>;
        });
    }
    ~capturingsetups() {
        int n = 0;
        foreachmember([&](rastel::facesetups& s) { s = saved[n++]; });
    }
    capturingsetups(const capturingsetups&) = delete;
    capturingsetups& operator=(const capturingsetups&) = delete;

    std::vector<int> faces() const {
        std::vector<int> out;
        for (const capturedcall& c : capturedcalls) out.push_back(c.face());
        return out;
    }

private:
    template <class F>
    static void foreachmember(F&& f) {
        for (int mode = 0; mode < 16; ++mode)
            f(rastel::facesetupsfor((mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0,
                                    (mode & 8) != 0 ? rastel::buffers::colouronly : rastel::buffers::colourdepth));
        f(rastel::facesetupsfor(false, false, false, rastel::buffers::depthonly));
        f(rastel::facesetupsfor(false, false, true, rastel::buffers::depthonly));
    }
    template <int... k>
    static void filltextured(rastel::facesetups& s, std::integer_sequence<int, k...>) {
        ((s.textured[k / 2][k % 2] = &capturesetup<2 + k>), ...);
    }
    std::array<rastel::facesetups, 18> saved;
};

}  // namespace modeltest
