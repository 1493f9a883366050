// The textures of the 3D draws: up to 200 filtered 128 x 128 textures and up
// to 200 further descriptions without texels, named by 16-bit ids (-1: none).
// A lookup that misses asks Java through the current context's callbacks;
// Java answers, before the callback returns, by loading through the texture
// natives. Loads always take the least recently used entry and every lookup
// makes its entry the most recently used, so a slot a lookup returned keeps
// its texture until each of the other 199 has been looked up since.
#pragma once
#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "rastel/canvas/texturecache/lrulist.h"
#include "rastel/canvas/texturecache/textureinfo.h"
#include "rastel/canvas/texturecache/textureslot.h"

namespace rastel {

class texturecache {
public:
    static constexpr int slotcount = lrulist::entries;  // also the number of descriptions
    static constexpr int idcount = 65536;
    static constexpr uint8_t noentry = 255;
    static constexpr uint16_t noid = 0xFFFF;  // id -1: no texture
    // 100 blocks of 128 rows x 256 texels, two slots side by side in each.
    static constexpr int blocktexels = texturesize * texturerowpitch;
    static constexpr size_t storetexels = size_t(slotcount / 2) * blocktexels;
    static constexpr size_t storealignment = 64;

    // Keeps a weak reference to the texture source and the Java VM of the
    // creating thread. When the store cannot be allocated the cache holds
    // no texels: loads are dropped and texture lookups find nothing.
    texturecache(JNIEnv* env, jobject texturesource);
    ~texturecache();
    texturecache(const texturecache&) = delete;
    texturecache& operator=(const texturecache&) = delete;

    // The slot holding id, asking Java when none does; null for id -1 or
    // when Java did not supply it. Queues a scrolling slot for animate.
    textureslot* gettexture(int16_t id);
    // The description of id: that of its slot when it has one, else a
    // description-only entry, asking Java when neither exists.
    textureinfo* gettextureinfo(int16_t id);

    // Loads into the least recently used slot, without moving it: the
    // lookup that asked touches it once the callback returns.
    void settexture(int16_t id, const uint32_t* texels128x128,
                    const int32_t (&values)[texturedescriptionvalues]);
    void settextureinfo(int16_t id, const int32_t (&values)[texturedescriptionvalues]);
    // Filters source (128 x 128, row by row) into slot k.
    void loadtexels(const uint32_t* source, int k, bool wrapu, bool wrapv, bool colourkey);
    // Sets the scroll offsets of every slot looked up since the last call.
    void animate(int32_t time);

    // Walks every invariant of the cache; for tests.
    bool isvalid() const;

    uint32_t* store;                 // storetexels, 64-byte aligned; null without memory
    textureslot slots[slotcount];
    textureinfo infos[slotcount];    // descriptions held without texels
    uint8_t slotbyid[idcount];       // slotid[slotbyid[id]] == id unless noentry
    uint16_t slotid[slotcount];      // noid when the slot holds nothing
    uint8_t infobyid[idcount];       // infoid[infobyid[id]] == id unless noentry
    uint16_t infoid[slotcount];
    lrulist slotorder;
    lrulist infoorder;
    uint8_t animatingcount;          // slots[k].queued == 1 exactly for the queued k
    uint8_t animating[slotcount];    // in the order they were queued
    jweak source;                    // never called; kept until destruction
    JavaVM* javavm;                  // of the context that made the cache

private:
    // Misses: ask Java through the current context, then look again.
    uint8_t requestslot(int16_t id);
    uint8_t requestinfo(int16_t id);
    bool stillcurrent() const;
    void queueanimation(uint8_t k) {
        animating[animatingcount++] = k;
        slots[k].queued = 1;
    }
};

inline textureslot* texturecache::gettexture(int16_t id) {
    if (id == -1) return nullptr;
    uint8_t k = slotbyid[static_cast<uint16_t>(id)];
    if (k == noentry) [[unlikely]] {
        k = requestslot(id);
        if (k == noentry) return nullptr;
    }
    slotorder.touch(k);
    textureslot& slot = slots[k];
    if (slot.queued == 0 && slot.info.scrolls()) queueanimation(k);
    return &slot;
}

inline textureinfo* texturecache::gettextureinfo(int16_t id) {
    if (id == -1) return nullptr;
    if (slotbyid[static_cast<uint16_t>(id)] != noentry) return &gettexture(id)->info;
    uint8_t e = infobyid[static_cast<uint16_t>(id)];
    if (e == noentry) [[unlikely]] {
        e = requestinfo(id);
        if (e == noentry) return nullptr;
    }
    infoorder.touch(e);
    return &infos[e];
}

// The context's seam: a new cache in its own 16-byte-aligned block, null
// when there is no memory for it; and its destruction.
texturecache* createtexturecache(JNIEnv* env, jobject texturesource);
void destroytexturecache(texturecache* cache);

// Allocates the texel store (storetexels, 64-byte aligned), null on failure.
uint32_t* allocatetexturestore();

}  // namespace rastel
