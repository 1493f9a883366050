/*
 * Keeps texture texels in slots cut from one aligned store, and texture descriptions in separate
 * entries, with each kind reused from the head of its own lrulist. Per-id tables map ids to slots
 * and entries, and slotid and infoid map them back. isvalid checks that both directions agree.
 * animate writes scroll offsets for the slots listed in animating, then empties that list. The
 * cache keeps its VM and a weak global reference to the Java texture source, and the destructor
 * releases that reference through the same VM.
 */
#include "rastel/canvas/texturecache/texturecache.h"

#include <cmath>
#include <new>

#include "platform/support/aligned.h"

namespace rastel {

// Weak so that tests can make the allocation fail.
__attribute__((weak)) uint32_t* allocatetexturestore() {
    return static_cast<uint32_t*>(
        platform::alignedalloc(texturecache::storetexels * sizeof(uint32_t), texturecache::storealignment));
}

texturecache::texturecache(JNIEnv* env, jobject texturesource) : store(nullptr), source(nullptr), javavm(nullptr) {
    for (textureslot& slot : slots) slot.reset();
    env->GetJavaVM(&javavm);
    source = env->NewWeakGlobalRef(texturesource);
    store = allocatetexturestore();
    // Example: slot 5 is block 2, right half, at store + 2 * blocktexels + texturesize. A null
    // store leaves every slot's texels as reset left it, and settexture then ignores all textures.
    if (store != nullptr) {
        // Slot k: block k / 2, left half for even k, right half for odd k.
        for (int k = 0; k < slotcount; ++k)
            slots[k].texels = store + (k / 2) * blocktexels + (k % 2) * texturesize;
    }
    slotorder.reset();
    infoorder.reset();
    // noentry and noid mark empty in both directions: at the start no id is mapped and no slot or
    // entry is owned.
    for (int id = 0; id < idcount; ++id) slotbyid[id] = infobyid[id] = noentry;
    for (int k = 0; k < slotcount; ++k) slotid[k] = infoid[k] = noid;
    animatingcount = 0;
}

texturecache::~texturecache() {
    platform::alignedfree(store);
    store = nullptr;
    // The VM this cache's context was made on: the current context may be
    // another one, or none.
    JNIEnv* env = nullptr;
    // GetEnv succeeds only on a thread attached to that VM; otherwise the weak reference is left
    // as it is.
    if (source != nullptr && javavm != nullptr &&
        javavm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_1) == JNI_OK)
        env->DeleteWeakGlobalRef(source);
    source = nullptr;
}

void texturecache::settexture(int16_t id, const uint32_t* texels128x128,
                              const int32_t (&values)[texturedescriptionvalues]) {
    // -1 names no texture, and without a store there is nowhere to put texels.
    if (id == -1 || store == nullptr) return;
    uint8_t k = slotorder.head;
    // The previous owner of the slot loses its mapping, so no id keeps pointing at a slot that now
    // holds another texture.
    if (slotid[k] != noid) slotbyid[slotid[k]] = noentry;
    slotid[k] = static_cast<uint16_t>(id);
    // The unsigned cast maps negative ids to the top of the table, for example id -2 to 65534.
    slotbyid[static_cast<uint16_t>(id)] = k;
    textureslot& slot = slots[k];
    slot.info.set(values);
    // A newly loaded texture starts unscrolled in all four lanes.
    for (int lane = 0; lane < 4; ++lane) slot.uscroll[lane] = slot.vscroll[lane] = 0.0f;
    loadtexels(texels128x128, k, slot.info.wrapu, slot.info.wrapv, slot.info.kind == texturecolourkey);
}

void texturecache::settextureinfo(int16_t id, const int32_t (&values)[texturedescriptionvalues]) {
    if (id == -1) return;
    uint8_t e = infoorder.head;
    if (infoid[e] != noid) infobyid[infoid[e]] = noentry;
    infoid[e] = static_cast<uint16_t>(id);
    infobyid[static_cast<uint16_t>(id)] = e;
    infos[e].set(values);
}

void texturecache::animate(int32_t time) {
    if (animatingcount == 0) return;
    // One turn of the offsets every 128,000 time units at speed 1:
    // speed x t x 0.002 texels, kept within (-128, 128).
    const float t = static_cast<float>(time % 128000);
    // The float 0.002 is widened, so products carry float's rounding of 0.002 and not the exact
    // decimal.
    const double rate = static_cast<double>(0.002f);
    for (int i = 0; i < animatingcount; ++i) {
        textureslot& slot = slots[animating[i]];
        float u = static_cast<float>(std::fmod(static_cast<double>(slot.info.uspeed) * t * rate, 128.0));
        float v = static_cast<float>(std::fmod(static_cast<double>(slot.info.vspeed) * t * rate, 128.0));
        for (int lane = 0; lane < 4; ++lane) {
            slot.uscroll[lane] = u;
            slot.vscroll[lane] = v;
        }
        // Clearing each flag and then zeroing the count keeps the sum of the queued flags equal to
        // animatingcount, as isvalid requires.
        slot.queued = 0;
    }
    animatingcount = 0;
}

bool texturecache::isvalid() const {
    if (!slotorder.isvalid() || !infoorder.isvalid()) return false;
    // A null store passes too, since 0 is a multiple of any alignment.
    if (reinterpret_cast<uintptr_t>(store) % storealignment != 0) return false;
    for (int k = 0; k < slotcount; ++k) {
        const uint32_t* expected = store == nullptr ? nullptr : store + (k / 2) * blocktexels + (k % 2) * texturesize;
        if (slots[k].texels != expected || slots[k].queued > 1) return false;
        if (store == nullptr && slotid[k] != noid) return false;
    }
    for (int id = 0; id < idcount; ++id) {
        uint8_t k = slotbyid[id];
        if (k != noentry && (k >= slotcount || slotid[k] != id)) return false;
        uint8_t e = infobyid[id];
        if (e != noentry && (e >= slotcount || infoid[e] != id)) return false;
    }
    // id -1 is never loaded, so noid in slotid and infoid always means empty.
    if (slotbyid[noid] != noentry || infobyid[noid] != noentry) return false;
    int queuedslots = 0;
    for (const textureslot& slot : slots) queuedslots += slot.queued;
    // Each flag is already known to be 0 or 1, so the sum counts queued slots.
    if (queuedslots != animatingcount) return false;
    bool inqueue[slotcount] = {};
    for (int i = 0; i < animatingcount; ++i) {
        uint8_t k = animating[i];
        if (k >= slotcount || inqueue[k] || slots[k].queued != 1) return false;
        inqueue[k] = true;
    }
    return true;
}

texturecache* createtexturecache(JNIEnv* env, jobject texturesource) {
    // The block has the record's own alignment. When memory is short this answers null, but a
    // failed texel store inside the constructor is not reported here.
    void* block = platform::alignedalloc(sizeof(texturecache), alignof(texturecache));
    if (block == nullptr) return nullptr;
    return new (block) texturecache(env, texturesource);
}

void destroytexturecache(texturecache* cache) {
    if (cache == nullptr) return;
    // Pairs with createtexturecache: the destructor runs explicitly, then the aligned block is
    // freed.
    cache->~texturecache();
    platform::alignedfree(cache);
}

}  // namespace rastel
