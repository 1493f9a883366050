// What the state cache saves: a render-state request equal to the cached value
// (a comparison) against one that reaches the device each time (a virtual
// call into the stand-in driver, which stores the value), and a whole
// ApplyStateCache (385 setter calls) as after a device reset.
#include <benchmark/benchmark.h>

#include "platform/d3d9/standin.h"
#include "quildx/devicecontext.h"

using namespace d3d9;

namespace {

struct device {
    device() {
        standin::reset();
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = 1;
        p.Windowed = 1;
        direct3d->CreateDevice(0, D3DDEVTYPE_HAL, 1, 0, &p, &context.Device);
        quildx::ResetStateCache(context.cache, context.Device, 640, 480);
    }
    ~device() {
        context.Device->Release();
        direct3d->Release();
    }
    IDirect3D9* direct3d = nullptr;
    quildx::DeviceContext context{};
};

void CachedRenderStateUnchanged(benchmark::State& state) {
    device d;
    for (auto _ : state) benchmark::DoNotOptimize(quildx::SetRenderState(d.context, 137, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CachedRenderStateUnchanged);

void CachedRenderStateChanging(benchmark::State& state) {
    device d;
    DWORD value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(quildx::SetRenderState(d.context, 137, value ^= 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CachedRenderStateChanging);

void DeviceRenderStateDirect(benchmark::State& state) {
    device d;
    for (auto _ : state) benchmark::DoNotOptimize(d.context.Device->SetRenderState(137, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DeviceRenderStateDirect);

void ApplyWholeCache(benchmark::State& state) {
    device d;
    for (auto _ : state) quildx::ApplyStateCache(d.context.Device, d.context.cache);
    state.SetItemsProcessed(state.iterations() * 385);
}
BENCHMARK(ApplyWholeCache);

}  // namespace

BENCHMARK_MAIN();
