// Row copies between packed memory and locked stand-in resources, checked
// byte by byte against where each row must land (and under ASan, that no copy
// leaves either block).
#include <climits>
#include <vector>

#include "devicefixture.h"
#include "quildx/transfers.h"

using namespace quildxtest;
using namespace d3d9;
namespace q = quildx;

namespace {

using Transfers = DeviceFixture;

// Byte i is the low byte of i × 7 + 1, giving 1, 8, 15 and so on. Neighbouring bytes differ, so a
// row or byte copied to the wrong place shows up in the comparisons.
std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

// The region starts at texel (8, 8) and is 4 x 4 texels of 4 bytes, 16 bytes a row. In memory
// those rows sit 16 bytes apart, while in the texture they sit one pitch apart.
TEST_F(Transfers, RectangleRowsArePackedInMemoryAndAPitchApartInTheTexture) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    std::vector<uint8_t> in = pattern(64);
    q::region r = q::flatregion(8, 8, 4, 4);
    // transferrect reaches the level only through these three callbacks, first to describe it,
    // then to lock the region, then to unlock it.
    auto describe = [&](D3DSURFACE_DESC* d) { return texture->GetLevelDesc(0, d); };
    auto lock = [&](D3DLOCKED_RECT* l, const RECT* rect) { return texture->LockRect(0, l, rect, 0); };
    auto unlock = [&] { texture->UnlockRect(0); };
    ASSERT_EQ(q::transferrect(q::direction::upload, r, 16, in.data(), describe, lock, unlock), S_OK);

    D3DLOCKED_RECT whole{};
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), S_OK);  // the transfer unlocked
    ASSERT_EQ(whole.Pitch, 256);  // 128 bytes a row, rounded up by the stand-in
    const auto* bits = static_cast<const uint8_t*>(whole.pBits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            // Texel x 8 starts at byte 32 and the 4 texels end at byte 48. Byte (9, 33), for
            // example, must hold in[1 × 16 + 1].
            bool inside = y >= 8 && y < 12 && x >= 32 && x < 48;
            // Everything outside the rectangle is expected to be 0, so a stray write anywhere in
            // the level fails.
            ASSERT_EQ(bits[y * 256 + x], inside ? in[(y - 8) * 16 + x - 32] : 0) << y << "," << x;
        }
    texture->UnlockRect(0);

    std::vector<uint8_t> out(64);
    // Downloading the same region with the same row length must give back exactly the uploaded
    // bytes.
    ASSERT_EQ(q::transferrect(q::direction::download, r, 16, out.data(), describe, lock, unlock), S_OK);
    EXPECT_EQ(out, in);
    texture->Release();
}

// A 64 x 48 surface whose rows fill the 256-byte pitch exactly, so a row
// length past the region's width would run into the next row or off the end.
TEST_F(Transfers, TheLastTexelCopiesAloneAndARefusedRegionLocksNothing) {
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(64, 48, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr), S_OK);
    auto describe = [&](D3DSURFACE_DESC* d) { return surface->GetDesc(d); };
    auto lock = [&](D3DLOCKED_RECT* l, const RECT* rect) { return surface->LockRect(l, rect, 0); };
    auto unlock = [&] { surface->UnlockRect(); };
    std::vector<uint8_t> in = pattern(256);
    auto upload = [&](q::region r, int32_t rowbytes) {
        return q::transferrect(q::direction::upload, r, rowbytes, in.data(), describe, lock, unlock);
    };
    standin::clearlog();
    // A 256-byte row length is longer than the 4-byte region, so this is refused. So is a
    // zero-wide region with a non-zero row length on the next line. A zero-wide region with a zero
    // row length is accepted.
    EXPECT_EQ(upload(q::flatregion(63, 47, 1, 1), 256), D3DERR_INVALIDCALL);
    EXPECT_EQ(upload(q::flatregion(0, 0, 0, 4), 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(upload(q::flatregion(0, 0, 0, 4), 0), S_OK);
    // Only three descriptions appear in the log. None of the three calls locked the surface, not
    // even the empty one that succeeded.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Surface.GetDesc", "Surface.GetDesc", "Surface.GetDesc"}));

    // With its own 4-byte row length, the last texel is accepted.
    ASSERT_EQ(upload(q::flatregion(63, 47, 1, 1), 4), S_OK);
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), S_OK);
    ASSERT_EQ(whole.Pitch, 256);
    const auto* bits = static_cast<const uint8_t*>(whole.pBits);
    // Byte 47 × 256 + 252 = 12284 starts the last texel, and the surface ends at 48 × 256 = 12288.
    // Only those 4 bytes may hold in[0..3], and all the others must still be 0.
    for (int i = 0; i < 48 * 256; ++i) ASSERT_EQ(bits[i], i >= 47 * 256 + 252 ? in[i - (47 * 256 + 252)] : 0) << i;
    surface->UnlockRect();
    surface->Release();
}

struct RegionCase {
    const char* what;
    q::region region;
    q::levelextent level;
    // The length of one row in packed memory. It may be shorter than the region's width in bytes
    // but never longer.
    int32_t rowbytes;
    HRESULT expected;
};

constexpr D3DFORMAT DXT1 = 0x31545844;  // block-compressed: no size per pixel
// 64 x 48 texels, depth 1, 4 bytes a texel, so a full row is 256 bytes.
constexpr q::levelextent SURFACE{64, 48, 1, D3DFMT_A8R8G8B8};
constexpr q::levelextent VOLUME{8, 8, 4, D3DFMT_A8R8G8B8};

// Calls checkregion without any resource. Worked row rules: 8 texels of 2 bytes allow 16 but not
// 17 bytes, and 8 of 1 byte refuse 9. 1 << 30 texels of 4 bytes is 2^32 bytes, yet INT_MAX is
// still accepted, so the width in bytes does not overflow. The DXT1 rows show that an unknown
// format skips the row-length check but not the bounds.
TEST(TransferRegion, RefusesWhatLeavesTheLevelOrRowsPastTheRegionsWidth) {
    const RegionCase cases[] = {
        {"whole level", q::flatregion(0, 0, 64, 48), SURFACE, 256, S_OK},
        {"last texel, its own row length", q::flatregion(63, 47, 1, 1), SURFACE, 4, S_OK},
        {"last texel, the pitch as row length", q::flatregion(63, 47, 1, 1), SURFACE, 256, D3DERR_INVALIDCALL},
        {"shorter rows than the region", q::flatregion(0, 0, 8, 2), SURFACE, 12, S_OK},
        {"0 wide with a row length", q::flatregion(0, 0, 0, 4), SURFACE, 16, D3DERR_INVALIDCALL},
        {"0 wide, 0 row length", q::flatregion(0, 0, 0, 4), SURFACE, 0, S_OK},
        {"0 high", q::flatregion(0, 0, 4, 0), SURFACE, 16, S_OK},
        {"empty, at the far corner", q::flatregion(64, 48, 0, 0), SURFACE, 0, S_OK},
        {"past the right edge", q::flatregion(63, 0, 2, 1), SURFACE, 8, D3DERR_INVALIDCALL},
        {"past the bottom", q::flatregion(0, 47, 1, 2), SURFACE, 4, D3DERR_INVALIDCALL},
        {"negative x", q::flatregion(-1, 0, 1, 1), SURFACE, 4, D3DERR_INVALIDCALL},
        {"negative y", q::flatregion(0, -1, 1, 1), SURFACE, 4, D3DERR_INVALIDCALL},
        {"negative width", q::flatregion(4, 0, -1, 1), SURFACE, 0, D3DERR_INVALIDCALL},
        {"negative height", q::flatregion(0, 4, 1, -3), SURFACE, 4, D3DERR_INVALIDCALL},
        {"x + width past INT_MAX", q::flatregion(INT_MAX, 0, 1, 1), SURFACE, 4, D3DERR_INVALIDCALL},
        {"width in bytes past INT_MAX", q::flatregion(0, 0, 1 << 30, 1), {UINT_MAX, 1, 1, D3DFMT_A8R8G8B8}, INT_MAX,
         S_OK},
        {"negative row length", q::flatregion(0, 0, 4, 4), SURFACE, -1, D3DERR_INVALIDCALL},
        {"two bytes a texel", q::flatregion(0, 0, 8, 1), {16, 16, 1, D3DFMT_R5G6B5}, 16, S_OK},
        {"two bytes a texel, one over", q::flatregion(0, 0, 8, 1), {16, 16, 1, D3DFMT_R5G6B5}, 17,
         D3DERR_INVALIDCALL},
        {"one byte a texel, one over", q::flatregion(0, 0, 8, 1), {16, 16, 1, D3DFMT_L8}, 9, D3DERR_INVALIDCALL},
        {"unknown format: rows left to the pitch", q::flatregion(63, 47, 1, 1), {64, 48, 1, DXT1}, 256, S_OK},
        {"unknown format: region still checked", q::flatregion(63, 47, 2, 1), {64, 48, 1, DXT1}, 0, D3DERR_INVALIDCALL},
        {"box inside", {4, 5, 1, 4, 3, 2}, VOLUME, 16, S_OK},
        {"box past the back", {0, 0, 3, 1, 1, 2}, VOLUME, 4, D3DERR_INVALIDCALL},
        {"box of 0 slices", {0, 0, 4, 1, 1, 0}, VOLUME, 4, S_OK},
        {"negative z", {0, 0, -1, 1, 1, 1}, VOLUME, 4, D3DERR_INVALIDCALL},
    };
    // A box is written as x, y, z, width, height, depth. For example, "box past the back" has z 3
    // and depth 2, which reaches 5, past the volume's 4 slices.
    for (const RegionCase& c : cases) EXPECT_EQ(q::checkregion(c.region, c.level, c.rowbytes), c.expected) << c.what;
}

// Each slice of the box is locked once and copied row by row, with memory holding slice 0's rows
// first.
TEST_F(Transfers, ABoxIsSlicesOfRowsSliceZeroFirst) {
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(device->CreateVolumeTexture(8, 8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), S_OK);
    std::vector<uint8_t> in = pattern(2 * 3 * 16);
    q::region box{4, 5, 1, 4, 3, 2};
    auto describe = [&](D3DVOLUME_DESC* d) { return volume->GetLevelDesc(0, d); };
    auto lock = [&](D3DLOCKED_BOX* l, const D3DBOX* b) { return volume->LockBox(0, l, b, 0); };
    auto unlock = [&] { volume->UnlockBox(0); };
    standin::clearlog();
    // 16 bytes a row is the box's 4 texels of 4 bytes, and the input holds 2 slices of 3 rows.
    ASSERT_EQ(q::transferbox(q::direction::upload, box, 16, in.data(), describe, lock, unlock), S_OK);
    // The box {4, 5, 1, 4, 3, 2} is locked as left 4, top 5, right 8, bottom 8, front 1, back 3.
    // Ends are start plus size, and only the box is locked.
    EXPECT_EQ(lines(), (std::vector<std::string>{"VolumeTexture.GetLevelDesc 0", "VolumeTexture.LockBox 0 4 5 8 8 1 3 0",
                                                 "VolumeTexture.UnlockBox 0"}));

    D3DLOCKED_BOX whole{};
    ASSERT_EQ(volume->LockBox(0, &whole, nullptr, 0), S_OK);
    const auto* bits = static_cast<const uint8_t*>(whole.pBits);
    // Memory slice k lands at z 1 + k, row j at y 5 + j, starting at byte 16 for x 4. In memory,
    // the offset is (k × 3 + j) × 16.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int b = 0; b < 16; ++b)
                ASSERT_EQ(bits[(1 + k) * whole.SlicePitch + (5 + j) * whole.RowPitch + 16 + b],
                          in[(k * 3 + j) * 16 + b]);
    volume->UnlockBox(0);

    std::vector<uint8_t> out(in.size());
    // A download of the same box returns the uploaded bytes in the same slice-then-row order.
    ASSERT_EQ(q::transferbox(q::direction::download, box, 16, out.data(), describe, lock, unlock), S_OK);
    EXPECT_EQ(out, in);
    volume->Release();
}

}  // namespace
