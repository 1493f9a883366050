// Row copies between packed memory and locked stand-in resources, checked
// byte by byte against where each row must land (and under ASan, that no copy
// leaves either block).
#include <vector>

#include "devicefixture.h"
#include "quildx/transfers.h"

using namespace quildxtest;
using namespace d3d9;
namespace q = quildx;

namespace {

using Transfers = DeviceFixture;

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

TEST_F(Transfers, RectangleRowsArePackedInMemoryAndAPitchApartInTheTexture) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    std::vector<uint8_t> in = pattern(64);
    RECT r{8, 8, 12, 12};
    auto lock = [&](D3DLOCKED_RECT* l) { return texture->LockRect(0, l, &r, 0); };
    auto unlock = [&] { texture->UnlockRect(0); };
    ASSERT_EQ(q::transferrect(q::direction::upload, 16, 4, in.data(), lock, unlock), S_OK);

    D3DLOCKED_RECT whole{};
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), S_OK);  // the transfer unlocked
    ASSERT_EQ(whole.Pitch, 256);  // 128 bytes a row, rounded up by the stand-in
    const auto* bits = static_cast<const uint8_t*>(whole.pBits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            bool inside = y >= 8 && y < 12 && x >= 32 && x < 48;
            ASSERT_EQ(bits[y * 256 + x], inside ? in[(y - 8) * 16 + x - 32] : 0) << y << "," << x;
        }
    texture->UnlockRect(0);

    std::vector<uint8_t> out(64);
    ASSERT_EQ(q::transferrect(q::direction::download, 16, 4, out.data(), lock, unlock), S_OK);
    EXPECT_EQ(out, in);
    // a row longer than the pitch is refused after the lock, which is undone
    EXPECT_EQ(q::transferrect(q::direction::upload, 257, 1, in.data(), lock, unlock), D3DERR_INVALIDCALL);
    EXPECT_EQ(q::transferrect(q::direction::upload, 16, 0, in.data(), lock, unlock), S_OK);
    EXPECT_EQ(texture->LockRect(0, &whole, nullptr, 0), S_OK);
    texture->UnlockRect(0);
    texture->Release();
}

TEST_F(Transfers, ABoxIsSlicesOfRowsSliceZeroFirst) {
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(device->CreateVolumeTexture(8, 8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), S_OK);
    std::vector<uint8_t> in = pattern(2 * 3 * 16);
    D3DBOX box{4, 5, 8, 8, 1, 3};
    auto lock = [&](D3DLOCKED_BOX* l) { return volume->LockBox(0, l, &box, 0); };
    auto unlock = [&] { volume->UnlockBox(0); };
    standin::clearlog();
    ASSERT_EQ(q::transferbox(q::direction::upload, 16, 3, 2, in.data(), lock, unlock), S_OK);
    EXPECT_EQ(lines(), (std::vector<std::string>{"VolumeTexture.LockBox 0 4 5 8 8 1 3 0", "VolumeTexture.UnlockBox 0"}));

    D3DLOCKED_BOX whole{};
    ASSERT_EQ(volume->LockBox(0, &whole, nullptr, 0), S_OK);
    const auto* bits = static_cast<const uint8_t*>(whole.pBits);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int b = 0; b < 16; ++b)
                ASSERT_EQ(bits[(1 + k) * whole.SlicePitch + (5 + j) * whole.RowPitch + 16 + b],
                          in[(k * 3 + j) * 16 + b]);
    volume->UnlockBox(0);

    std::vector<uint8_t> out(in.size());
    ASSERT_EQ(q::transferbox(q::direction::download, 16, 3, 2, out.data(), lock, unlock), S_OK);
    EXPECT_EQ(out, in);
    volume->Release();
}

}  // namespace
