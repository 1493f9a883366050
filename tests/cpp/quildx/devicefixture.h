// A stand-in device with a state cache reset on it, the way the device
// context's creation leaves them, and the call log started afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/standin.h"
#include "quildx/devicecontext.h"

namespace quildxtest {

using namespace d3d9;

inline D3DPRESENT_PARAMETERS windowedparameters(UINT width, UINT height) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = 0x400001;  // never asked for its size: the sizes are given
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

class DeviceFixture : public testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        D3DPRESENT_PARAMETERS p = windowedparameters(640, 480);
        ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow, 0, &p, &device), S_OK);
        context.Device = device;
        quildx::ResetStateCache(context.cache, device, 640, 480);
        standin::startlog();
    }

    void TearDown() override {
        device->Release();
        direct3d->Release();
        standin::reset();
    }

    // The logged calls as "Method a b c" lines.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const standin::call& c : standin::calls()) {
            std::string line = c.method;
            for (uint64_t a : c.args) line += " " + std::to_string(a);
            out.push_back(line);
        }
        return out;
    }

    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    quildx::DeviceContext context{};
};

}  // namespace quildxtest
