// The texture cache outside a JVM: slots and their place in the store, the
// use order, descriptions, scroll offsets and the Java reference it keeps.
// Lookups that miss find no current context here and return null; the
// callbacks into Java are covered by the Java tests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/fakejni.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"

using namespace rastel;

// Lets one test make the store allocation fail.
static bool failstore = false;
uint32_t* rastel::allocatetexturestore() {
    if (failstore) return nullptr;
    return static_cast<uint32_t*>(std::aligned_alloc(64, texturecache::storetexels * sizeof(uint32_t)));
}

namespace {

using values19 = int32_t[texturedescriptionvalues];

struct description {
    int32_t colour = 0, kind = 0, type = 0, greyblend = 0, brightness = 0, uspeed = 0, vspeed = 0;
    bool optional = false, hidden = false, wrapu = false, wrapv = false;

    void fill(values19& v) const {
        std::memset(v, 0, sizeof v);
        v[0] = colour; v[1] = kind; v[2] = type; v[6] = greyblend; v[7] = brightness;
        v[8] = uspeed; v[9] = vspeed; v[10] = optional; v[11] = hidden; v[13] = wrapu; v[14] = wrapv;
    }
};

class cachetest : public ::testing::Test {
protected:
    void SetUp() override {
        currentcontext = nullptr;
        cache = createtexturecache(java.jnienv(), java.object());
        ASSERT_NE(nullptr, cache);
        ASSERT_TRUE(cache->isvalid());
    }
    void TearDown() override {
        destroytexturecache(cache);
        EXPECT_TRUE(java.liveweak.empty()) << "the weak reference to the source must go";
        EXPECT_EQ(0, java.baddeletes);
    }

    // Loads a texture of one colour; the filter keeps uniform colours whose
    // channels are not 15 (15 becomes 14, see the filter tests).
    void load(int16_t id, uint32_t colour, const description& info = {}) {
        std::vector<uint32_t> texels(texturesize * texturesize, colour);
        values19 v;
        info.fill(v);
        cache->settexture(id, texels.data(), v);
        ASSERT_TRUE(cache->isvalid());
    }
    void describe(int16_t id, const description& info) {
        values19 v;
        info.fill(v);
        cache->settextureinfo(id, v);
        ASSERT_TRUE(cache->isvalid());
    }
    // A load as Java makes it inside a callback: the lookup that asked
    // touches the slot right after. Returns the slot.
    int put(int16_t id, uint32_t colour, const description& info = {}) {
        load(id, colour, info);
        return slotof(id);
    }
    int slotof(int16_t id) {
        textureslot* slot = cache->gettexture(id);
        EXPECT_TRUE(cache->isvalid());
        return slot == nullptr ? -1 : int(slot - cache->slots);
    }
    uint32_t texel(int16_t id, int u, int v) { return cache->gettexture(id)->texels[v * 256 + u]; }

    fakejni java;
    texturecache* cache = nullptr;
};

TEST_F(cachetest, SlotsSitSideBySideInRowsOf256Texels) {
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(cache->store) % 64);
    for (int k : {0, 1, 2, 3, 198, 199}) {
        // even slots the left 128 texels of their block's rows, odd the right
        ptrdiff_t expected = (k / 2) * 128 * 256 + (k % 2) * 128;
        EXPECT_EQ(expected, cache->slots[k].texels - cache->store) << "slot " << k;
    }
    // Two textures loaded into slots 0 and 1 share rows without overlapping.
    ASSERT_EQ(0, put(10, 0x11223344));
    ASSERT_EQ(1, put(11, 0x55667788));
    for (int v : {0, 64, 127}) {
        const uint32_t* row = cache->store + v * 256;
        for (int u : {0, 127}) EXPECT_EQ(0x11223344u, row[u]);
        for (int u : {128, 255}) EXPECT_EQ(0x55667788u, row[u]);
        EXPECT_EQ(0x55667788u, texel(11, 127, v));
    }
    EXPECT_EQ(0x11223344u, cache->store[127 * 256 + 127]);
}

TEST_F(cachetest, LoadsTakeTheLeastRecentlyUsedSlotWithoutMovingIt) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i, put(int16_t(100 + i), 0x01010101u * (i + 1)));
    EXPECT_EQ(0x03030303u, texel(102, 5, 9));
    // Loads nobody looks up keep taking the same slot, unmapping each other.
    load(110, 0x00000001);
    load(111, 0x00000002);
    EXPECT_EQ(5, slotof(111));
    EXPECT_EQ(-1, slotof(110));
    EXPECT_EQ(3, slotof(103)) << "hits find their slot";
    EXPECT_EQ(-1, slotof(999)) << "a miss without a context finds nothing";
    EXPECT_EQ(-1, slotof(-1));
    // Every id but -1 is a texture id, the negative ones included.
    EXPECT_EQ(6, put(-2, 0x0A0B0C0D));
    EXPECT_EQ(6, cache->slotbyid[0xFFFE]);
}

TEST_F(cachetest, TheLeastRecentlyUsedSlotIsReused) {
    // 200 loads, each looked up once in load order: the next load replaces the first.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(i, put(int16_t(i), 0x01000000u * i));
    EXPECT_EQ(0, put(500, 0x00ABCDEF));
    EXPECT_EQ(-1, slotof(0)) << "reuse unmaps the id the slot held";
    EXPECT_EQ(0x00ABCDEFu, texel(500, 0, 0));
    // Looking up 1 again makes 2 the least recently used.
    EXPECT_EQ(1, slotof(1));
    EXPECT_EQ(2, put(501, 0x00123456));
    EXPECT_EQ(1, slotof(1));
    EXPECT_EQ(0x01000000u, texel(1, 3, 3));
}

TEST_F(cachetest, AnIdLoadedTwiceHoldsTwoSlotsUntilTheFirstIsReused) {
    EXPECT_EQ(0, put(7, 0x00000010));
    EXPECT_EQ(1, put(7, 0x00000020)) << "the newer load answers";
    EXPECT_EQ(7, cache->slotid[0]) << "the first slot keeps its id";
    EXPECT_EQ(0x10u, cache->slots[0].texels[0]);
    for (int k = 2; k < 200; ++k) ASSERT_EQ(k, put(int16_t(1000 + k), 0));
    // Slot 0 is least recently used: reusing it unmaps 7, though slot 1 holds it.
    EXPECT_EQ(0, put(8, 0x00000030));
    EXPECT_EQ(-1, slotof(7));
    EXPECT_EQ(7, cache->slotid[1]);
}

TEST_F(cachetest, LoadingIdMinusOneChangesNothing) {
    load(-1, 0x00FF00FF);
    EXPECT_EQ(0xFFFF, cache->slotid[0]);
    EXPECT_EQ(nullptr, cache->gettextureinfo(-1));
    describe(-1, {});
    EXPECT_EQ(0xFFFF, cache->infoid[0]);
}

TEST_F(cachetest, DescriptionsComeFromTheSlotFirst) {
    description alone;
    alone.type = 4;
    describe(30, alone);
    textureinfo* info = cache->gettextureinfo(30);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(&cache->infos[0], info);
    EXPECT_EQ(4, info->type);
    description withtexels;
    withtexels.type = 9;
    withtexels.uspeed = 3;
    load(30, 0x00000001, withtexels);  // looked up only through its description
    info = cache->gettextureinfo(30);
    EXPECT_EQ(&cache->slots[0].info, info);
    EXPECT_EQ(9, info->type);
    EXPECT_EQ(1, cache->animatingcount) << "the slot lookup queued the scrolling slot";
    EXPECT_EQ(nullptr, cache->gettextureinfo(31));
    EXPECT_TRUE(cache->isvalid());
}

TEST_F(cachetest, DescriptionEntriesAreReusedLeastRecentlyUsedFirst) {
    for (int i = 0; i < 200; ++i) {
        description d;
        d.colour = i;
        describe(int16_t(1000 + i), d);
        ASSERT_EQ(&cache->infos[i], cache->gettextureinfo(int16_t(1000 + i)));
    }
    ASSERT_NE(nullptr, cache->gettextureinfo(1000));  // 1001 is now the oldest
    describe(2000, {});
    EXPECT_EQ(&cache->infos[1], cache->gettextureinfo(2000));
    EXPECT_EQ(nullptr, cache->gettextureinfo(1001));
    EXPECT_EQ(0, cache->gettextureinfo(1000)->colour);
    EXPECT_TRUE(cache->isvalid());
}

TEST(textureinfo, KeepsTheLowBitsOfElevenValues) {
    values19 v;
    for (int i = 0; i < texturedescriptionvalues; ++i) v[i] = 0x7777 + i;  // ignored values stay so
    v[0] = 0x12345;      // colour: low 16 bits
    v[1] = 0x10001;      // kind: the whole value (any unknown kind draws opaque)
    v[2] = 0x1FE;        // type: low byte
    v[6] = 0x180;        // greyblend
    v[7] = -1;           // brightness 255
    v[8] = 0xFE;         // uspeed -2
    v[9] = 0x17F;        // vspeed 127
    v[10] = 0x100;       // booleans: the low byte decides
    v[11] = 1;
    v[13] = 0x2;
    v[14] = 0;
    textureinfo info;
    info.set(v);
    EXPECT_EQ(0x2345, info.colour);
    EXPECT_EQ(0x10001, info.kind);
    EXPECT_EQ(0xFE, info.type);
    EXPECT_EQ(0x80, info.greyblend);
    EXPECT_EQ(255, info.brightness);
    EXPECT_EQ(-2, info.uspeed);
    EXPECT_EQ(127, info.vspeed);
    EXPECT_FALSE(info.optional);
    EXPECT_TRUE(info.hidden);
    EXPECT_TRUE(info.wrapu);
    EXPECT_FALSE(info.wrapv);
    EXPECT_TRUE(info.wraps());
    EXPECT_TRUE(info.scrolls());
}

TEST(lrulist, TouchMovesOneEntryToTheTailAndKeepsTheLinksMirrored) {
    lrulist list;
    list.reset();
    ASSERT_TRUE(list.isvalid());
    auto order = [&] {
        std::vector<int> seen;
        for (uint8_t e = list.head; e != lrulist::none; e = list.next[e]) seen.push_back(e);
        return seen;
    };
    for (uint8_t e : {0, 5, 199, 199, 1, 5}) {
        list.touch(e);
        ASSERT_TRUE(list.isvalid());
        EXPECT_EQ(e, list.tail);
    }
    std::vector<int> seen = order();
    ASSERT_EQ(200u, seen.size());
    EXPECT_EQ((std::vector<int>{2, 3, 4, 6}), std::vector<int>(seen.begin(), seen.begin() + 4));
    EXPECT_EQ((std::vector<int>{0, 199, 1, 5}), std::vector<int>(seen.end() - 4, seen.end()));
    list.next[3] = 3;  // a broken link is caught
    EXPECT_FALSE(list.isvalid());
}

// Offsets worked by hand: speed x (time mod 128000) x 0.002, modulo 128.
// 0.002f is a little above 0.002, so large products carry a trace of it.
struct scrollcase { int speed; int32_t time; float offset; };
const scrollcase scrollcases[] = {
    {1, 1000, 2.0f},
    {100, 1000, 72.00000762939453f},       // 200 less one turn
    {-3, 50000, -44.00001525878906f},      // -300: the remainder keeps the sign
    {5, -1000, -10.0f},                    // a negative time reverses the sign
    {2, 128500, 2.0f},                     // time 128500 is time 500
    {127, 2147483647, 110.33833312988281f},  // t = 27647
    {-128, -127999, 127.74555969238281f},
    {9, 0, 0.0f},
};

TEST_F(cachetest, ScrollOffsetsFollowSpeedAndTime) {
    for (const scrollcase& c : scrollcases) {
        description d;
        d.uspeed = c.speed;
        d.vspeed = c.speed;
        load(40, 0, d);
        textureslot* slot = cache->gettexture(40);
        ASSERT_EQ(1, cache->animatingcount);
        cache->animate(c.time);
        ASSERT_TRUE(cache->isvalid());
        EXPECT_EQ(0, cache->animatingcount);
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_EQ(c.offset, slot->uscroll[lane]) << c.speed << " " << c.time;
            EXPECT_EQ(c.offset, slot->vscroll[lane]) << c.speed << " " << c.time;
        }
    }
}

TEST_F(cachetest, OnlySlotsLookedUpSinceTheLastAnimateMove) {
    description scrolling;
    scrolling.uspeed = 1;
    textureslot* a = &cache->slots[put(50, 0, scrolling)];
    cache->gettexture(50);
    textureslot* b = &cache->slots[put(51, 0, scrolling)];
    put(52, 0);  // does not scroll: never queued
    EXPECT_EQ(2, cache->animatingcount) << "each scrolling slot is queued once";
    EXPECT_EQ(0, a->uscroll[0]) << "a new texture starts at offset 0";
    cache->animate(1000);
    EXPECT_EQ(2.0f, a->uscroll[0]);
    EXPECT_EQ(2.0f, b->uscroll[3]);
    EXPECT_EQ(0.0f, b->vscroll[0]) << "v has its own speed, 0 here";
    // Only 51 is looked up before the next time step: 50 keeps its offset.
    cache->gettexture(51);
    cache->animate(2000);
    EXPECT_EQ(2.0f, a->uscroll[0]);
    EXPECT_EQ(4.0f, b->uscroll[0]);
    cache->animate(3000);  // nothing queued: nothing changes
    EXPECT_EQ(4.0f, b->uscroll[0]);
    EXPECT_TRUE(cache->isvalid());
}

TEST_F(cachetest, ReloadingAQueuedSlotStartsItsOffsetsAtZero) {
    description scrolling;
    scrolling.vspeed = 2;
    ASSERT_EQ(0, put(60, 0, scrolling));
    cache->animate(1000);
    EXPECT_EQ(4.0f, cache->slots[0].vscroll[0]);
    cache->gettexture(60);  // queued again
    for (int k = 1; k < 200; ++k) ASSERT_EQ(k, put(int16_t(1000 + k), 0));  // slot 0 is oldest now
    load(300, 0);
    textureslot* reused = &cache->slots[0];
    EXPECT_EQ(300, cache->slotid[0]);
    EXPECT_EQ(0.0f, reused->vscroll[0]);
    EXPECT_EQ(1, reused->queued) << "the queue entry stays; the next animate uses the new speeds";
    cache->animate(1000);
    EXPECT_EQ(0.0f, reused->vscroll[0]);
    EXPECT_TRUE(cache->isvalid());
}

TEST(texturecachelife, TheDestructorUsesTheVmTheCacheWasMadeOn) {
    fakejni maker, other;
    texturecache* cache = createtexturecache(maker.jnienv(), maker.object());
    ASSERT_EQ(1u, maker.liveweak.size());
    currentcontext = nullptr;  // no context is current when the cache goes
    destroytexturecache(cache);
    EXPECT_TRUE(maker.liveweak.empty());
    EXPECT_EQ(1, maker.getenvcalls);
    EXPECT_EQ(0, other.getenvcalls);
}

TEST(texturecachelife, WithoutAStoreTheCacheHoldsDescriptionsButNoTexels) {
    fakejni java;
    failstore = true;
    texturecache* cache = createtexturecache(java.jnienv(), java.object());
    failstore = false;
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(nullptr, cache->store);
    for (const textureslot& slot : cache->slots) EXPECT_EQ(nullptr, slot.texels);
    std::vector<uint32_t> texels(texturesize * texturesize, 0x00FFFFFF);
    values19 v = {};
    cache->settexture(5, texels.data(), v);
    EXPECT_EQ(nullptr, cache->gettexture(5));
    EXPECT_EQ(0xFFFF, cache->slotid[0]);
    cache->settextureinfo(5, v);
    EXPECT_NE(nullptr, cache->gettextureinfo(5));
    EXPECT_TRUE(cache->isvalid());
    destroytexturecache(cache);
    EXPECT_TRUE(java.liveweak.empty());
}

}  // namespace

namespace {

TEST_F(cachetest, LoadsFilterWithTheirOwnWrapFlagsAndColourKey) {
    // Only column 127 is white; worked by hand: 255 w1 / W = 62.3 where a tap
    // wraps onto it, and a lonely texel under colour key keeps its value.
    std::vector<uint32_t> column(texturesize * texturesize, 0);
    for (int v = 0; v < texturesize; ++v) column[v * texturesize + 127] = 0xFFFFFFFF;
    struct Case { int kind; bool wrapu, wrapv; uint32_t at0, at126, at127; };
    const Case cases[] = {
        // 76 and 178: taps past the edge repeat column 127
        {0, false, false, 0, 0x4C4C4C4C, 0xB2B2B2B2},
        {0, true, false, 0x3E3E3E3E, 0x3E3E3E3E, 0x66666666},  // 62 and 102
        {0, false, true, 0, 0x4C4C4C4C, 0xB2B2B2B2},           // v wraps, u still clamps
        {1, true, true, 0, 0, 0xFFFFFFFF},                     // colour key: holes stay holes
        {2, true, true, 0x3E3E3E3E, 0x3E3E3E3E, 0x66666666},   // per-texel alpha filters like opaque
    };
    int16_t id = 70;
    for (const Case& c : cases) {
        description d;
        d.kind = c.kind;
        d.wrapu = c.wrapu;
        d.wrapv = c.wrapv;
        values19 v;
        d.fill(v);
        cache->settexture(id, column.data(), v);
        textureslot* slot = cache->gettexture(id++);
        ASSERT_NE(nullptr, slot);
        EXPECT_EQ(c.at0, slot->texels[40 * 256 + 0]) << "kind " << c.kind;
        EXPECT_EQ(c.at126, slot->texels[40 * 256 + 126]) << "kind " << c.kind;
        EXPECT_EQ(c.at127, slot->texels[40 * 256 + 127]) << "kind " << c.kind;
    }
}

}  // namespace
