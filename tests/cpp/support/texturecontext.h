// A current render context with a texture cache, outside a JVM: the context
// is made without Java (its callbacks ask nobody, so a miss finds nothing)
// unless a test gives it a fake Java side, and the cache over the fake VM of
// the texture-cache tests. Textures are loaded straight into the cache and
// looked up once, as Java loads from inside a callback and the lookup that
// asked then touches the entry (a load takes the least recently used entry).
#pragma once
#include <cstring>
#include <new>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "support/fakejni.h"

// The values Java passes for one texture, by name.
struct texturedescription {
    int32_t colour = 0, kind = 0, type = 0, greyblend = 0, brightness = 0, uspeed = 0, vspeed = 0;
    bool optional = false, hidden = false, wrapu = false, wrapv = false;

    void fill(int32_t (&v)[rastel::texturedescriptionvalues]) const {
        std::memset(v, 0, sizeof v);
        v[0] = colour; v[1] = kind; v[2] = type; v[6] = greyblend; v[7] = brightness;
        v[8] = uspeed; v[9] = vspeed; v[10] = optional; v[11] = hidden; v[13] = wrapu; v[14] = wrapv;
    }
};

class texturecontext {
public:
    // Given a Java side, the context's callbacks go to it (it must outlive
    // the context).
    explicit texturecontext(fakejni* javaside = nullptr) {
        void* storage = platform::alignedalloc(sizeof(rastel::rendercontext), alignof(rastel::rendercontext));
        context = new (storage) rastel::rendercontext(javaside != nullptr ? javaside->jnienv() : nullptr,
                                                      javaside != nullptr ? javaside->object() : nullptr, nullptr);
        context->textures = rastel::createtexturecache(java.jnienv(), java.object());
        rastel::currentcontext = context;
    }
    ~texturecontext() {
        if (rastel::currentcontext == context) rastel::currentcontext = nullptr;
        context->~rendercontext();  // destroys the cache too
        platform::alignedfree(context);
    }
    texturecontext(const texturecontext&) = delete;
    texturecontext& operator=(const texturecontext&) = delete;

    rastel::texturecache& cache() { return *context->textures; }

    // A texture of one colour with its description.
    void load(int16_t id, uint32_t colour, const texturedescription& info = {}) {
        std::vector<uint32_t> texels(rastel::texturesize * rastel::texturesize, colour);
        load(id, texels.data(), info);
    }
    void load(int16_t id, const uint32_t* texels128x128, const texturedescription& info = {}) {
        int32_t v[rastel::texturedescriptionvalues];
        info.fill(v);
        cache().settexture(id, texels128x128, v);
        cache().gettexture(id);
    }
    // A description without texels.
    void describe(int16_t id, const texturedescription& info) {
        int32_t v[rastel::texturedescriptionvalues];
        info.fill(v);
        cache().settextureinfo(id, v);
        cache().gettextureinfo(id);
    }

    fakejni java;  // declared first: the cache's weak reference goes back to it
    rastel::rendercontext* context = nullptr;
};
