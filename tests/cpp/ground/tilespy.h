// Tile draw tests: the setup tables of every tile-triangle member replaced
// by spies that keep each record they are handed and which entry took it,
// and a render state over the tile fixture's context.
#pragma once
#include <new>
#include <utility>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/viewport.h"
#include "rastel/ground/tiletriangle.h"
#include "rastel/raster/rendertarget.h"
#include "tilefixture.h"

namespace groundtest {

struct capture {
    rastel::tilekind kind;
    bool heightblend;
    bool gouraud;
    bool fog, shadow, translucent;
    rastel::trianglerecord record;
};

inline std::vector<capture> captured;

// Entry `slot` of table (kind, heightblend) = table / 2, table % 2: the
// textured entries fog * 4 + shadow * 2 + translucent, then Gouraud 8 + fog.
template <int table, int slot>
void spy(const rastel::trianglerecord& t) {
    const bool gouraud = slot >= 8;
    captured.push_back({static_cast<rastel::tilekind>(table / 2), table % 2 != 0, gouraud,
                        gouraud ? slot == 9 : (slot & 4) != 0, !gouraud && (slot & 2) != 0,
                        !gouraud && (slot & 1) != 0, t});
}

template <int table, size_t... slots>
void installspies(rastel::tilesetups& s, std::index_sequence<slots...>) {
    const rastel::trianglesetup entries[] = {&spy<table, static_cast<int>(slots)>...};
    for (int fog = 0; fog < 2; ++fog) {
        s.gouraud[fog] = entries[8 + fog];
        for (int shadow = 0; shadow < 2; ++shadow)
            for (int translucent = 0; translucent < 2; ++translucent)
                s.textured[fog][shadow][translucent] = entries[fog * 4 + shadow * 2 + translucent];
    }
}

// Installs spies in all ten tables for its lifetime.
class spytables {
public:
    spytables() {
        for (int t = 0; t < 10; ++t) saved[t] = table(t);
        install(std::make_index_sequence<10>{});
        captured.clear();
    }
    ~spytables() {
        for (int t = 0; t < 10; ++t) table(t) = saved[t];
        captured.clear();
    }
    spytables(const spytables&) = delete;
    spytables& operator=(const spytables&) = delete;

private:
    static rastel::tilesetups& table(int t) {
        return rastel::tilesetupsfor(static_cast<rastel::tilekind>(t / 2), t % 2 != 0);
    }
    template <size_t... tables>
    static void install(std::index_sequence<tables...>) {
        (installspies<static_cast<int>(tables)>(table(static_cast<int>(tables)), std::make_index_sequence<10>{}), ...);
    }
    rastel::tilesetups saved[10];
};

// A tile fixture with a render state of its context, a 64 x 64 viewport
// (depth 0 to 1), the sun along +x in white, and the process-wide values the
// tile draw reads set to known values.
class tiledrawfixture : public tilefixture {
protected:
    void SetUp() override {
        tilefixture::SetUp();
        void* storage = platform::alignedalloc(sizeof(rastel::renderstate), alignof(rastel::renderstate));
        state = new (storage) rastel::renderstate(textures->context);
        rastel::setviewport({0, 0, 64, 64, 0.0f, 1.0f});
        rastel::fogstart = 0.5f;
        rastel::fogscale = 2.0f;
        rastel::fardistance = 0.0f;
        rastel::heightblendcolourvector = rastel::float4(7.0f, 7.0f, 7.0f, 7.0f);
        rastel::rendercontext& c = *textures->context;
        c.sundirection[0] = 1.0f;
        for (uint8_t& s : c.suncolour) s = 255;
    }
    void TearDown() override {
        state->~renderstate();
        platform::alignedfree(state);
        rastel::currentcolourbuffer = nullptr;
        rastel::currentdepthbuffer = nullptr;
        rastel::setviewport({0, 0, 0, 0, 0.0f, 0.0f});
        tilefixture::TearDown();
    }

    rastel::rendercontext& context() { return *textures->context; }

    rastel::renderstate* state = nullptr;
};

}  // namespace groundtest
