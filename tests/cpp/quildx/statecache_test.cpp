// The state cache: its start values, the fixed sequence that pushes them, and
// the rule of the cached setters, read from the stand-in's call log.
#include <bit>
#include <functional>

#include "devicefixture.h"

using namespace quildxtest;
using namespace d3d9;
namespace q = quildx;

namespace {

// Builds expected log lines from pointers: a pointer argument shows up in the call log as its
// integer value, and a null pointer as 0.
uint64_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Float-valued states are stored and logged as their raw bits, so 1.0f becomes 1065353216 and
// -0.0f becomes 2147483648, as the viewport lines below show.
constexpr DWORD bits(float f) { return std::bit_cast<DWORD>(f); }

// The render states the cache pushes, ascending.
const std::vector<DWORD> RENDERSTATE_IDS = {
    7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,  36,  37,  38,
    48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 139,
    140, 141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165,
    166, 167, 168, 170, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188,
    189, 190, 191, 192, 193, 194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209};

using DeviceStateCache = DeviceFixture;

// Checks the cache as ResetStateCache left it in SetUp for a 640 x 480 device, before any setter
// has run.
TEST_F(DeviceStateCache, StartsAtItsOwnValuesAndReadsBackTargets) {
    const q::StateCache& c = context.cache;
    const standin::devicestate& d = standin::state(device);
    // Ids 0 and 1 are not in RENDERSTATE_IDS. Expecting 0 for them checks that entries the cache
    // never pushes still start at zero.
    struct { DWORD id, value; } renderstates[] = {
        {7, 1}, {137, 0}, {154, bits(64.0f)}, {37, bits(1.0f)}, {193, 0xFFFFFFFF}, {22, 3}, {0, 0}, {1, 0}};
    for (auto r : renderstates) EXPECT_EQ(c.RenderStates[r.id], r.value) << "render state " << r.id;
    // Stage 0 differs from the other seven stages in types 1 and 4. Type 11 holds the stage's own
    // number, so stage 5 expects 5.
    for (DWORD stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(c.TextureStageStates[stage][1], stage == 0 ? 4u : 1u);
        EXPECT_EQ(c.TextureStageStates[stage][4], stage == 0 ? 2u : 1u);
        EXPECT_EQ(c.TextureStageStates[stage][11], stage);
        EXPECT_EQ(c.TextureStageStates[stage][28], 1u);
        EXPECT_EQ(c.SamplerStates[stage][1], 1u);
        EXPECT_EQ(c.SamplerStates[stage][7], 0u);
        EXPECT_EQ(c.SamplerStates[stage][10], 1u);
    }
    // The viewport's size comes from the width and height given to ResetStateCache, not from
    // asking the device.
    EXPECT_EQ(c.Viewport.Width, 640u);
    EXPECT_EQ(c.Viewport.Height, 480u);
    EXPECT_EQ(c.Viewport.MaxZ, 1.0f);

    // The targets read back are the device's, with no reference kept.
    EXPECT_EQ(c.RenderTargets[0], d.rendertargets[0]);
    // Only slot 0 gets a surface from the read-back. The other slots stay null and are later
    // pushed as 0.
    EXPECT_NE(c.RenderTargets[0], nullptr);
    EXPECT_EQ(c.RenderTargets[1], nullptr);
    EXPECT_EQ(c.DepthStencilSurface, d.depthstencil);
    EXPECT_EQ(standin::refcount(c.RenderTargets[0]), 2u);  // the swap chain and the device's binding
    // The depth-stencil surface's count matches the target's, so reading it back left no extra
    // reference either.
    EXPECT_EQ(standin::refcount(c.DepthStencilSurface), 2u);

    // The device took every pushed value, driver defaults replaced.
    for (DWORD id : RENDERSTATE_IDS) EXPECT_EQ(d.renderstates[id], c.RenderStates[id]) << "render state " << id;
    // The device holds the 640 x 480 viewport only because the cache pushed it.
    EXPECT_EQ(d.viewport.Width, 640u);
    // Compares the whole stage-state array byte for byte. Entries the push never touches must
    // therefore also agree between the cache and the device.
    EXPECT_EQ(std::memcmp(d.stagestates, c.TextureStageStates, sizeof c.TextureStageStates), 0);
}

// The log starts after the reset in SetUp, so it holds only this apply's calls. Every one is
// compared in order, so a reordered, extra or missing call fails the test.
TEST_F(DeviceStateCache, ApplyMakesTheFixedSequence) {
    q::ApplyStateCache(device, context.cache);
    const q::StateCache& c = context.cache;
    std::vector<std::string> expected;
    // Builds lines in the same "Method a b c" form that lines() makes from the log, with the
    // "Device." prefix the log uses.
    auto add = [&](std::string method, std::vector<uint64_t> args) {
        for (uint64_t a : args) method += " " + std::to_string(a);
        expected.push_back("Device." + method);
    };
    add("SetIndices", {0});
    add("SetPixelShader", {0});
    for (DWORD id : RENDERSTATE_IDS) add("SetRenderState", {id, c.RenderStates[id]});
    // All four target slots are pushed, including the null ones, which log as 0.
    for (DWORD i = 0; i < 4; ++i) add("SetRenderTarget", {i, address(c.RenderTargets[i])});
    for (DWORD s = 0; s < 8; ++s)
        for (DWORD type = 1; type <= 13; ++type) add("SetSamplerState", {s, type, c.SamplerStates[s][type]});
    // The scissor rectangle is pushed as all zeros, not as the viewport's size.
    add("SetScissorRect", {0, 0, 0, 0});
    for (DWORD s = 0; s < 8; ++s) add("SetStreamSource", {s, 0, 0, 0});
    for (DWORD s = 0; s < 8; ++s) add("SetTexture", {s, 0});
    for (DWORD s = 0; s < 8; ++s)
        for (DWORD type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32})
            add("SetTextureStageState", {s, type, c.TextureStageStates[s][type]});
    add("SetVertexDeclaration", {0});
    add("SetVertexShader", {0});
    // MinZ 0.0f logs as 0 and MaxZ as the bits of 1.0f.
    add("SetViewport", {0, 0, 640, 480, 0, bits(1.0f)});
    // Lights 0 to 7 are all pushed as disabled, last in the sequence.
    for (DWORD i = 0; i < 8; ++i) add("LightEnable", {i, 0});
    EXPECT_EQ(lines(), expected);
}

// Every cached setter, as a request equal to its start value and as one that
// changes it, with the device call the change makes.
struct settercase {
    // Used as the failure message, so a failing case can be told apart inside the loops.
    const char* name;
    // same asks for the value the cache already holds, and change asks for a different one. A null
    // change means the list has no change case for that setter.
    std::function<HRESULT(q::DeviceContext&)> same, change;
    // The one line a change must log. Its first word, such as "Device.SetRenderTarget", is the
    // method that the rejection test arms to fail.
    std::string call;
};

std::vector<settercase> settercases(q::DeviceContext& c) {
    // Read before any case runs. The SetRenderTarget line therefore carries the address that the
    // start cache read back, the same surface the change binds to slot 1.
    IDirect3DSurface9* target = c.cache.RenderTargets[0];
    // Worked cases: the viewport change differs only in MinZ, -0.0f against 0.0f. Those are equal
    // as floats, so it logs a call only because the comparison is by bits (2147483648).
    // LightEnable 7 with 5 logs as 1, so any non-zero value is sent as 1. Render state 154 with
    // bits(64.0f) and sampler 7, type 13 with 0 repeat their start values.
    return {
        {"SetRenderTarget", [=](auto& x) { return q::SetRenderTarget(x, 0, target); },
         [](auto& x) { return q::SetRenderTarget(x, 1, x.cache.RenderTargets[0]); },
         "Device.SetRenderTarget 1 " + std::to_string(address(target))},
        {"SetDepthStencilSurface", [](auto& x) { return q::SetDepthStencilSurface(x, x.cache.DepthStencilSurface); },
         [](auto& x) { return q::SetDepthStencilSurface(x, nullptr); }, "Device.SetDepthStencilSurface 0"},
        {"SetStreamSource", [](auto& x) { return q::SetStreamSource(x, 3, nullptr, 0, 0); },
         [](auto& x) { return q::SetStreamSource(x, 3, nullptr, 0, 12); }, "Device.SetStreamSource 3 0 0 12"},
        {"SetTextureStageState", [](auto& x) { return q::SetTextureStageState(x, 2, 11, 2); },
         [](auto& x) { return q::SetTextureStageState(x, 2, 11, 0); }, "Device.SetTextureStageState 2 11 0"},
        {"SetScissorRect", [](auto& x) { return q::SetScissorRect(x, RECT{0, 0, 0, 0}); },
         [](auto& x) { return q::SetScissorRect(x, RECT{1, 2, 30, 40}); }, "Device.SetScissorRect 1 2 30 40"},
        {"SetViewport", [](auto& x) { return q::SetViewport(x, D3DVIEWPORT9{0, 0, 640, 480, 0.0f, 1.0f}); },
         [](auto& x) { return q::SetViewport(x, D3DVIEWPORT9{0, 0, 640, 480, -0.0f, 1.0f}); },
         "Device.SetViewport 0 0 640 480 2147483648 1065353216"},
        {"SetRenderState", [](auto& x) { return q::SetRenderState(x, 154, bits(64.0f)); },
         [](auto& x) { return q::SetRenderState(x, 137, 1); }, "Device.SetRenderState 137 1"},
        {"SetSamplerState", [](auto& x) { return q::SetSamplerState(x, 7, 13, 0); },
         [](auto& x) { return q::SetSamplerState(x, 7, 5, 2); }, "Device.SetSamplerState 7 5 2"},
        {"LightEnable", [](auto& x) { return q::LightEnable(x, 7, 0); },
         [](auto& x) { return q::LightEnable(x, 7, 5); }, "Device.LightEnable 7 1"},
        // null to null changes nothing; the pointer setters change with a real object below
        {"SetIndices", [](auto& x) { return q::SetIndices(x, nullptr); }, nullptr, ""},
        {"SetVertexDeclaration", [](auto& x) { return q::SetVertexDeclaration(x, nullptr); }, nullptr, ""},
        {"SetTexture", [](auto& x) { return q::SetTexture(x, 7, nullptr); }, nullptr, ""},
        {"SetPixelShader", [](auto& x) { return q::SetPixelShader(x, nullptr); }, nullptr, ""},
        {"SetVertexShader", [](auto& x) { return q::SetVertexShader(x, nullptr); }, nullptr, ""},
    };
}

// Each case runs on the fresh cache from SetUp. Clearing the log first means any device call made
// by the request itself would be caught.
TEST_F(DeviceStateCache, AnUnchangedRequestMakesNoDeviceCall) {
    for (const settercase& s : settercases(context)) {
        standin::clearlog();
        EXPECT_EQ(s.same(context), S_OK) << s.name;
        EXPECT_TRUE(standin::calls().empty()) << s.name;
    }
}

// Cases share one context, so each change stays cached for the cases that follow. The second
// identical request must log nothing, because the first one stored the value.
TEST_F(DeviceStateCache, AChangeCallsTheDeviceOnceAndIsCached) {
    for (const settercase& s : settercases(context)) {
        if (!s.change) continue;
        standin::clearlog();
        EXPECT_EQ(s.change(context), S_OK) << s.name;
        EXPECT_EQ(lines(), std::vector<std::string>{s.call}) << s.name;
        standin::clearlog();
        EXPECT_EQ(s.change(context), S_OK) << s.name;
        EXPECT_TRUE(standin::calls().empty()) << s.name << " twice";
    }
}

TEST_F(DeviceStateCache, ARejectedRequestLeavesTheCacheAndIsTriedAgain) {
    for (const settercase& s : settercases(context)) {
        if (!s.change) continue;
        // The method is everything before the first space, so "Device.SetStreamSource 3 0 0 12"
        // yields "Device.SetStreamSource".
        std::string method = s.call.substr(0, s.call.find(' '));
        // Snapshot of the cache, compared bytewise after the failed call.
        q::StateCache before = context.cache;
        // Armed before the log is cleared. The retry below succeeding shows that only the next
        // call of that method fails.
        standin::failnext(method, D3DERR_INVALIDCALL);
        standin::clearlog();
        EXPECT_EQ(s.change(context), D3DERR_INVALIDCALL) << s.name;
        // The rejected value must not appear in the cache. The cache is written only after the
        // device accepts, so the next request is not mistaken for a repeat.
        EXPECT_EQ(std::memcmp(&before, &context.cache, sizeof before), 0) << s.name;
        EXPECT_EQ(s.change(context), S_OK) << s.name;
        // Two lines means both the failed attempt and the retry reached the device. The failure
        // left nothing cached that would let the retry be skipped.
        EXPECT_EQ(lines().size(), 2u) << s.name;
    }
}

// Pointer setters compare the address they are given with the cached one. A repeated object makes
// no call, and the cache keeps the object the device accepted.
TEST_F(DeviceStateCache, ObjectSettersCompareByAddressAndStoreWhatTheDeviceTook) {
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DTexture9* texture = nullptr;
    // Created directly on the device, not through the cache. The log is cleared afterwards, so the
    // expected lines hold only the setters' calls.
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), S_OK);
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr), S_OK);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    standin::clearlog();

    EXPECT_EQ(q::SetIndices(context, indices), S_OK);
    EXPECT_EQ(q::SetIndices(context, indices), S_OK);
    EXPECT_EQ(q::SetTexture(context, 5, texture), S_OK);
    EXPECT_EQ(q::SetTexture(context, 5, texture), S_OK);
    // a stream source is all three words: another stride alone is a change
    EXPECT_EQ(q::SetStreamSource(context, 0, vertices, 16, 20), S_OK);
    // Same buffer and offset with stride 24 instead of 20 still logs a call. The repeat on the
    // next line logs none.
    EXPECT_EQ(q::SetStreamSource(context, 0, vertices, 16, 24), S_OK);
    EXPECT_EQ(q::SetStreamSource(context, 0, vertices, 16, 24), S_OK);
    std::vector<std::string> expected = {
        "Device.SetIndices " + std::to_string(address(indices)),
        "Device.SetTexture 5 " + std::to_string(address(texture)),
        "Device.SetStreamSource 0 " + std::to_string(address(vertices)) + " 16 20",
        "Device.SetStreamSource 0 " + std::to_string(address(vertices)) + " 16 24",
    };
    EXPECT_EQ(lines(), expected);
    // The cache holds the last stride the device took, 24, not the first one.
    EXPECT_EQ(context.cache.StreamSources[0].Stride, 24u);
    EXPECT_EQ(context.cache.Textures[5], texture);

    // Released by the test, which created all three objects.
    indices->Release();
    vertices->Release();
    texture->Release();
}

// Indices past the cache's ranges: render state 210 and 0xFFFFFFFF, target 4, sampler 8 or type
// 14, stage 8 or type 33, stream, texture and light 8. Each is passed to the device as given.
TEST_F(DeviceStateCache, IndicesOutsideTheCacheGoStraightToTheDevice) {
    q::StateCache before = context.cache;
    struct { std::function<HRESULT()> set; std::string call; HRESULT result; } cases[] = {
        {[&] { return q::SetRenderState(context, 210, 5); }, "Device.SetRenderState 210 5", D3DERR_INVALIDCALL},
        {[&] { return q::SetRenderState(context, 0xFFFFFFFF, 5); }, "Device.SetRenderState 4294967295 5",
         D3DERR_INVALIDCALL},
        {[&] { return q::SetRenderTarget(context, 4, nullptr); }, "Device.SetRenderTarget 4 0", D3DERR_INVALIDCALL},
        {[&] { return q::SetSamplerState(context, 8, 1, 3); }, "Device.SetSamplerState 8 1 3", S_OK},
        {[&] { return q::SetSamplerState(context, 0, 14, 3); }, "Device.SetSamplerState 0 14 3", D3DERR_INVALIDCALL},
        {[&] { return q::SetTextureStageState(context, 8, 1, 3); }, "Device.SetTextureStageState 8 1 3",
         D3DERR_INVALIDCALL},
        {[&] { return q::SetTextureStageState(context, 0, 33, 3); }, "Device.SetTextureStageState 0 33 3",
         D3DERR_INVALIDCALL},
        {[&] { return q::SetStreamSource(context, 8, nullptr, 0, 0); }, "Device.SetStreamSource 8 0 0 0", S_OK},
        {[&] { return q::SetTexture(context, 8, nullptr); }, "Device.SetTexture 8 0", S_OK},
        {[&] { return q::LightEnable(context, 8, 0); }, "Device.LightEnable 8 0", S_OK},
    };
    for (auto& c : cases) {
        standin::clearlog();
        EXPECT_EQ(c.set(), c.result) << c.call;
        EXPECT_EQ(lines(), std::vector<std::string>{c.call});
        // repeated, it still reaches the device: nothing was cached
        EXPECT_EQ(c.set(), c.result) << c.call;
        // Two lines after two identical requests show that nothing was cached for these indices.
        EXPECT_EQ(lines().size(), 2u) << c.call;
    }
    // After all the cases, the cache is byte-for-byte what it was, so no index outside its ranges
    // wrote into it.
    EXPECT_EQ(std::memcmp(&before, &context.cache, sizeof before), 0);
}

TEST_F(DeviceStateCache, ResetAfterChangesBringsStartValuesBack) {
    EXPECT_EQ(q::SetRenderState(context, 137, 1), S_OK);
    EXPECT_EQ(q::LightEnable(context, 2, 1), S_OK);
    D3DPRESENT_PARAMETERS p = windowedparameters(320, 200);
    // The device is reset to 320 x 200. The cache still holds the earlier changes, so it must be
    // reset too before its setters can be trusted.
    ASSERT_EQ(device->Reset(&p), S_OK);
    // Pushes the start values again and reads back the new targets, undoing both changes made
    // above.
    q::ResetStateCache(context.cache, device, 320, 200);
    const standin::devicestate& d = standin::state(device);
    EXPECT_EQ(d.renderstates[137], 0u);
    // Light 2, enabled before the reset, is disabled again on the device.
    EXPECT_EQ(d.lightenables.at(2), 0);
    EXPECT_EQ(d.viewport.Width, 320u);
    EXPECT_EQ(d.viewport.Height, 200u);
    // The target is read back again after the reset, so the cache holds the device's current
    // surface.
    EXPECT_EQ(context.cache.RenderTargets[0], d.rendertargets[0]);
    standin::clearlog();
    // Render state 137 is back at 0 in the cache as well. Asking for 0 therefore logs no call.
    EXPECT_EQ(q::SetRenderState(context, 137, 0), S_OK);
    EXPECT_TRUE(standin::calls().empty());
}

}  // namespace
