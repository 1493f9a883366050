// A render context of a benchmark's own, current while it lives, with what
// its draws need: a texture cache (made outside a JVM), a render state for
// the 3D draws, a canvas bound as the target. Made and torn down in one
// place, in the order the library expects: state, binding, context (which
// destroys its cache and leaves nothing current).
#pragma once
#include "bench/nojava.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/texturecache.h"

struct benchcontext {
    enum part : unsigned { textures = 1, drawstate = 2 };

    explicit benchcontext(unsigned parts = 0, rastel::canvas* target = nullptr) : bound(target) {
        context = platform::alignednew<rastel::rendercontext>(nullptr, nullptr, nullptr);
        if ((parts & textures) != 0) context->textures = rastel::createtexturecache(&java.env, nullptr);
        rastel::currentcontext = context;
        if (bound != nullptr) context->bindcanvas(bound);
        if ((parts & drawstate) != 0) state = platform::alignednew<rastel::renderstate>(context);
    }
    ~benchcontext() {
        if (state != nullptr) platform::aligneddelete(state);
        if (bound != nullptr) context->bindcanvas(nullptr);
        platform::aligneddelete(context);  // also leaves nothing current
    }
    benchcontext(const benchcontext&) = delete;
    benchcontext& operator=(const benchcontext&) = delete;

    nojava java;
    rastel::rendercontext* context = nullptr;
    rastel::renderstate* state = nullptr;

private:
    rastel::canvas* bound;
};
