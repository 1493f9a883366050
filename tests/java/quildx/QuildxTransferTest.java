import static org.junit.jupiter.api.Assertions.*;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quildx.IDirect3D;
import quildx.IDirect3DCubeTexture;
import quildx.IDirect3DDevice;
import quildx.IDirect3DIndexBuffer;
import quildx.IDirect3DSurface;
import quildx.IDirect3DTexture;
import quildx.IDirect3DVertexBuffer;
import quildx.IDirect3DVolumeTexture;
import quildx.IUnknown;
import testhooks.QuildxHooks;

/** Uploads and downloads between Java-owned native memory and locked resources. */
class QuildxTransferTest {
    static final int A8R8G8B8 = 21, MANAGED = 1, SYSTEMMEM = 2, INDEX16 = 101;

    long d3d, context;
    final List<Long> objects = new ArrayList<>();

    /** Native memory with 16 guard bytes on each side that no transfer may touch. */
    static final class Memory {
        final ByteBuffer buffer;
        final long address;
        final int size;

        Memory(int size) {
            this.size = size;
            buffer = ByteBuffer.allocateDirect(size + 32);
            for (int i = 0; i < size + 32; i++) buffer.put(i, (byte) 0xA5);
            for (int i = 0; i < size; i++) buffer.put(16 + i, (byte) 0);
            address = QuildxHooks.address(buffer) + 16;
        }

        static Memory pattern(int size, int seed) {
            Memory m = new Memory(size);
            for (int i = 0; i < size; i++) m.buffer.put(16 + i, (byte) (seed + 7 * i + 1));
            return m;
        }

        byte get(int i) { return buffer.get(16 + i); }

        byte[] bytes() {
            byte[] out = new byte[size];
            for (int i = 0; i < size; i++) out[i] = get(i);
            return out;
        }

        void assertGuardsIntact() {
            for (int i = 0; i < 16; i++) {
                assertEquals((byte) 0xA5, buffer.get(i), "guard before, byte " + i);
                assertEquals((byte) 0xA5, buffer.get(16 + size + i), "guard after, byte " + i);
            }
        }
    }

    @BeforeEach
    void device() throws Exception {
        QuildxHooks.reset();
        d3d = IDirect3D.Direct3DCreate();
        context = QuildxWindow.context(d3d);
    }

    @AfterEach
    void release() {
        for (long o : objects) assertEquals(0, IUnknown.Release(o));
        IDirect3DDevice.Destroy(context);
        assertEquals(0, IUnknown.Release(d3d));
        QuildxHooks.reset();
    }

    long keep(long object) {
        assertNotEquals(0, object);
        objects.add(object);
        return object;
    }

    @Test
    void textureRowsLandAPitchApartAndComeBack() {
        // 16 texels of 4 bytes: a 64-byte row in a lock pitch of 256
        long texture = keep(IDirect3DDevice.CreateTexture(context, 16, 16, 1, 0, A8R8G8B8, MANAGED));
        Memory in = Memory.pattern(4 * 16, 1);
        assertEquals(0, IDirect3DTexture.Upload(texture, 0, 8, 8, 4, 4, 16, 0, in.address));
        Memory whole = new Memory(16 * 64);
        assertEquals(0, IDirect3DTexture.Download(texture, 0, 0, 0, 16, 16, 64, 0, whole.address));
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 64; x++) {
                boolean inside = y >= 8 && y < 12 && x >= 32 && x < 48;
                byte expected = inside ? in.get((y - 8) * 16 + x - 32) : 0;
                assertEquals(expected, whole.get(y * 64 + x), "row " + y + " byte " + x);
            }
        Memory out = new Memory(4 * 16);
        assertEquals(0, IDirect3DTexture.Download(texture, 0, 8, 8, 4, 4, 16, 0, out.address));
        assertArrayEquals(in.bytes(), out.bytes());
        in.assertGuardsIntact();
        whole.assertGuardsIntact();
        out.assertGuardsIntact();
    }

    @Test
    void everyResourceKindRoundTrips() {
        long cube = keep(IDirect3DDevice.CreateCubeTexture(context, 32, 2, 0, A8R8G8B8, MANAGED));
        long surface = keep(IDirect3DDevice.CreateOffscreenPlainSurface(context, 20, 10, A8R8G8B8, SYSTEMMEM));
        long volume = keep(IDirect3DDevice.CreateVolumeTexture(context, 8, 8, 4, 1, 0, A8R8G8B8, MANAGED));

        Memory in = Memory.pattern(6 * 5 * 12, 3), out = new Memory(6 * 5 * 12);
        assertEquals(0, IDirect3DCubeTexture.Upload(cube, 3, 1, 2, 3, 6, 5, 24, 0, in.address));
        assertEquals(0, IDirect3DCubeTexture.Download(cube, 3, 1, 2, 3, 6, 5, 24, 0, out.address));
        assertArrayEquals(Arrays.copyOf(in.bytes(), 120), Arrays.copyOf(out.bytes(), 120));
        Memory otherFace = new Memory(120);
        assertEquals(0, IDirect3DCubeTexture.Download(cube, 2, 1, 2, 3, 6, 5, 24, 0, otherFace.address));
        assertArrayEquals(new byte[120], otherFace.bytes());

        out = new Memory(120);
        assertEquals(0, IDirect3DSurface.Upload(surface, 14, 5, 6, 5, 24, 0, in.address));
        assertEquals(0, IDirect3DSurface.Download(surface, 14, 5, 6, 5, 24, 0, out.address));
        assertArrayEquals(Arrays.copyOf(in.bytes(), 120), Arrays.copyOf(out.bytes(), 120));

        // two slices of three rows of 16 bytes
        out = new Memory(96);
        assertEquals(0, IDirect3DVolumeTexture.Upload(volume, 0, 4, 5, 1, 4, 3, 2, 16, 0, in.address));
        assertEquals(0, IDirect3DVolumeTexture.Download(volume, 0, 4, 5, 1, 4, 3, 2, 16, 0, out.address));
        assertArrayEquals(Arrays.copyOf(in.bytes(), 96), out.bytes());
        Memory slice2 = new Memory(96);  // row 0 of the second slice sits a slice pitch after the first's
        assertEquals(0, IDirect3DVolumeTexture.Download(volume, 0, 4, 5, 2, 4, 1, 1, 16, 0, slice2.address));
        assertArrayEquals(Arrays.copyOfRange(in.bytes(), 48, 64), Arrays.copyOf(slice2.bytes(), 16));
        in.assertGuardsIntact();
        out.assertGuardsIntact();
        slice2.assertGuardsIntact();
    }

    @Test
    void buffersCopyTheirByteRange() {
        long vertices = keep(IDirect3DDevice.CreateVertexBuffer(context, 128, 0, 0, MANAGED));
        long indices = keep(IDirect3DDevice.CreateIndexBuffer(context, 128, 0, INDEX16, MANAGED));
        for (long b : new long[] {vertices, indices}) {
            boolean vertex = b == vertices;
            Memory in = Memory.pattern(32, vertex ? 5 : 9), whole = new Memory(128);
            assertEquals(0, vertex ? IDirect3DVertexBuffer.Upload(b, 64, 32, 0, in.address)
                    : IDirect3DIndexBuffer.Upload(b, 64, 32, 0, in.address));
            assertEquals(0, vertex ? IDirect3DVertexBuffer.Download(b, 0, 128, 0, whole.address)
                    : IDirect3DIndexBuffer.Download(b, 0, 128, 0, whole.address));
            byte[] expected = new byte[128];
            System.arraycopy(in.bytes(), 0, expected, 64, 32);
            assertArrayEquals(expected, whole.bytes());
            whole.assertGuardsIntact();
        }
        long start = IDirect3DVertexBuffer.Lock(vertices, 0, 0, 0);
        assertNotEquals(0, start);
        assertEquals(0, IDirect3DVertexBuffer.Lock(vertices, 0, 0, 0), "already locked");
        assertEquals(0, IDirect3DVertexBuffer.Unlock(vertices));
        assertEquals(start + 64, IDirect3DIndexBuffer.Lock(vertices, 64, 16, 0), "one routine serves both classes");
        assertEquals(0, IDirect3DIndexBuffer.Unlock(vertices));
        assertEquals(QuildxHooks.D3DERR_INVALIDCALL, IDirect3DVertexBuffer.Unlock(vertices));
        assertEquals(0, IDirect3DVertexBuffer.Lock(vertices, 120, 16, 0), "past the end");
    }

    @Test
    void refusedTransfersCopyNothingAndLeaveNothingLocked() {
        long texture = keep(IDirect3DDevice.CreateTexture(context, 16, 16, 1, 0, A8R8G8B8, MANAGED));
        long vertices = keep(IDirect3DDevice.CreateVertexBuffer(context, 64, 0, 0, MANAGED));
        Memory in = Memory.pattern(2048, 2), out = new Memory(2048);
        int invalid = QuildxHooks.D3DERR_INVALIDCALL;

        QuildxHooks.startLog();
        assertEquals(invalid, IDirect3DTexture.Upload(texture, 0, 0, 0, 16, 2, 257, 0, in.address), "row past the region");
        assertEquals(invalid, IDirect3DTexture.Upload(texture, 0, 0, 0, 16, 2, -1, 0, in.address), "negative row");
        assertEquals(invalid, IDirect3DTexture.Upload(texture, 0, 0, 0, 16, 2, 64, 0, 0), "no memory");
        assertEquals(invalid, IDirect3DTexture.Upload(0, 0, 0, 0, 16, 2, 64, 0, in.address), "no texture");
        assertEquals(invalid, IDirect3DVertexBuffer.Upload(vertices, 0, -4, 0, in.address), "negative size");
        assertEquals(invalid, IDirect3DVertexBuffer.Upload(vertices, -4, 4, 0, in.address), "negative offset");
        assertEquals(invalid, IDirect3DVertexBuffer.Upload(vertices, 60, 8, 0, in.address), "past the end");
        assertEquals(0, IDirect3DTexture.Upload(texture, 0, 0, 0, 16, 0, 64, 0, in.address), "no rows");
        assertEquals(invalid, IDirect3DTexture.Upload(texture, 0, 0, 0, 16, -3, 64, 0, in.address), "negative rows");
        assertArrayEquals(new String[] {
                "Texture.GetLevelDesc 0", "Texture.GetLevelDesc 0",
                "VertexBuffer.Lock 60 8 0",
                "Texture.GetLevelDesc 0", "Texture.GetLevelDesc 0",
        }, QuildxHooks.calls(), "only the buffer, which has no description, is locked");

        QuildxHooks.failNext("Texture.LockRect", 0x8876021C, 1);
        assertEquals(0x8876021C, IDirect3DTexture.Download(texture, 0, 0, 0, 16, 16, 64, 0, out.address));
        assertArrayEquals(new byte[2048], out.bytes(), "a refused lock leaves the memory alone");
        assertEquals(0, IDirect3DTexture.Download(texture, 0, 0, 0, 16, 16, 64, 0, out.address));
        assertArrayEquals(new byte[2048], out.bytes(), "nothing reached the texture");
        in.assertGuardsIntact();
        out.assertGuardsIntact();
    }

    /** One resource kind's transfer over its level 0 (face 1, slice 1 of a volume). */
    interface Transfer {
        int call(boolean upload, int x, int y, int width, int height, int rowBytes, long data);
    }

    record Kind(String name, int width, int height, Transfer transfer) {}

    record RegionCase(String what, int x, int y, int width, int height, int rowBytes, int expected, int copied) {}

    @Test
    void regionsOutsideTheLevelAndRowsPastTheRegionAreRefusedBeforeLocking() {
        int invalid = QuildxHooks.D3DERR_INVALIDCALL;
        long texture = keep(IDirect3DDevice.CreateTexture(context, 64, 48, 1, 0, A8R8G8B8, MANAGED));
        long cube = keep(IDirect3DDevice.CreateCubeTexture(context, 64, 1, 0, A8R8G8B8, MANAGED));
        long surface = keep(IDirect3DDevice.CreateOffscreenPlainSurface(context, 64, 48, A8R8G8B8, SYSTEMMEM));
        long volume = keep(IDirect3DDevice.CreateVolumeTexture(context, 64, 48, 2, 1, 0, A8R8G8B8, MANAGED));
        // Every level's rows fill the 256-byte pitch exactly: a row past the
        // region's width runs into the next row, or off the last one.
        List<Kind> kinds = List.of(
                new Kind("texture", 64, 48, (up, x, y, w, h, row, data) -> up
                        ? IDirect3DTexture.Upload(texture, 0, x, y, w, h, row, 0, data)
                        : IDirect3DTexture.Download(texture, 0, x, y, w, h, row, 0, data)),
                new Kind("cube", 64, 64, (up, x, y, w, h, row, data) -> up
                        ? IDirect3DCubeTexture.Upload(cube, 1, 0, x, y, w, h, row, 0, data)
                        : IDirect3DCubeTexture.Download(cube, 1, 0, x, y, w, h, row, 0, data)),
                new Kind("surface", 64, 48, (up, x, y, w, h, row, data) -> up
                        ? IDirect3DSurface.Upload(surface, x, y, w, h, row, 0, data)
                        : IDirect3DSurface.Download(surface, x, y, w, h, row, 0, data)),
                new Kind("volume", 64, 48, (up, x, y, w, h, row, data) -> up
                        ? IDirect3DVolumeTexture.Upload(volume, 0, x, y, 1, w, h, 1, row, 0, data)
                        : IDirect3DVolumeTexture.Download(volume, 0, x, y, 1, w, h, 1, row, 0, data)));
        for (Kind k : kinds) {
            int w = k.width(), h = k.height();
            RegionCase[] cases = {
                    new RegionCase("last texel, the pitch as row length", w - 1, h - 1, 1, 1, 256, invalid, 0),
                    new RegionCase("0 wide, 16-byte rows", 0, 0, 0, 4, 16, invalid, 0),
                    new RegionCase("0 wide, 32-byte rows", 5, 5, 0, 1, 32, invalid, 0),
                    new RegionCase("0 wide, no row length: nothing", 0, 0, 0, 4, 0, 0, 0),
                    new RegionCase("0 high: nothing", 0, 0, 4, 0, 16, 0, 0),
                    new RegionCase("past the right edge", w - 1, 0, 2, 1, 8, invalid, 0),
                    new RegionCase("past the bottom", 0, h - 1, 1, 2, 4, invalid, 0),
                    new RegionCase("x + width wraps", Integer.MAX_VALUE, 0, 1, 1, 4, invalid, 0),
                    new RegionCase("negative y", 0, -1, 1, 1, 4, invalid, 0),
                    new RegionCase("last texel alone", w - 1, h - 1, 1, 1, 4, 0, 4),
            };
            for (RegionCase c : cases) {
                String what = k.name() + ", " + c.what();
                // as much memory as the largest region that copies anything needs
                Memory in = Memory.pattern(4, 11), out = new Memory(4);
                QuildxHooks.startLog();
                assertEquals(c.expected(), k.transfer().call(true, c.x(), c.y(), c.width(), c.height(), c.rowBytes(),
                        in.address), what + ", upload");
                assertEquals(c.expected(), k.transfer().call(false, c.x(), c.y(), c.width(), c.height(), c.rowBytes(),
                        out.address), what + ", download");
                boolean locked = Arrays.stream(QuildxHooks.calls()).anyMatch(call -> call.contains("Lock"));
                assertEquals(c.copied() > 0, locked, what + ": locked " + Arrays.toString(QuildxHooks.calls()));
                byte[] expected = new byte[4];
                System.arraycopy(in.bytes(), 0, expected, 0, c.copied());
                assertArrayEquals(expected, out.bytes(), what + ": what came back");
                out.assertGuardsIntact();
            }
        }
    }
}
