import static org.junit.jupiter.api.Assertions.*;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.ArrayList;
import java.util.List;
import java.util.function.LongSupplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quildx.D3DLIGHT;
import quildx.IDirect3D;
import quildx.IDirect3DCubeTexture;
import quildx.IDirect3DDevice;
import quildx.IDirect3DEventQuery;
import quildx.IDirect3DIndexBuffer;
import quildx.IDirect3DSurface;
import quildx.IDirect3DSwapChain;
import quildx.IDirect3DTexture;
import quildx.IDirect3DVertexBuffer;
import quildx.IDirect3DVolumeTexture;
import quildx.IUnknown;
import testhooks.QuildxHooks;

/** Every pass-through native reaches Direct3D with its arguments in order, read from the stand-in's log. */
class QuildxDeviceCallTest {
    static final int A8R8G8B8 = 21, MANAGED = 1, SYSTEMMEM = 2, DEFAULT = 0, INVALID = QuildxHooks.D3DERR_INVALIDCALL;
    static final long HANDLE = Long.MIN_VALUE;  // expected result: a new reference, released afterwards
    static final long ADDRESS = Long.MIN_VALUE + 1;  // expected result: any non-zero address

    long d3d, context, target, system, sysTexture, texture, cube, volume, vertices, indices, chain, query, light;
    ByteBuffer memory;
    long address;
    final List<Long> handles = new ArrayList<>();

    static String u(long value) { return Long.toUnsignedString(value); }
    static String bits(float f) { return u(Float.floatToRawIntBits(f) & 0xFFFFFFFFL); }

    long keep(long handle) {
        assertNotEquals(0, handle);
        handles.add(handle);
        return handle;
    }

    @BeforeEach
    void objects() throws Exception {
        QuildxHooks.reset();
        d3d = IDirect3D.Direct3DCreate();
        context = QuildxWindow.context(d3d);
        target = keep(IDirect3DDevice.CreateRenderTarget(context, 64, 48, A8R8G8B8, 0, 0, true));
        system = keep(IDirect3DDevice.CreateOffscreenPlainSurface(context, 64, 48, A8R8G8B8, SYSTEMMEM));
        sysTexture = keep(IDirect3DDevice.CreateTexture(context, 32, 32, 0, 0, A8R8G8B8, SYSTEMMEM));
        texture = keep(IDirect3DDevice.CreateTexture(context, 16, 16, 0, 0, A8R8G8B8, DEFAULT));
        cube = keep(IDirect3DDevice.CreateCubeTexture(context, 8, 1, 0, A8R8G8B8, MANAGED));
        volume = keep(IDirect3DDevice.CreateVolumeTexture(context, 4, 4, 4, 1, 0, A8R8G8B8, MANAGED));
        vertices = keep(IDirect3DDevice.CreateVertexBuffer(context, 64, 0, 0, MANAGED));
        indices = keep(IDirect3DDevice.CreateIndexBuffer(context, 64, 0, 101, MANAGED));
        chain = keep(IDirect3DDevice.GetSwapChain(context, 0));
        query = keep(IDirect3DDevice.CreateEventQuery(context));
        light = D3DLIGHT.Create();
        memory = ByteBuffer.allocateDirect(4096).order(ByteOrder.LITTLE_ENDIAN);
        address = QuildxHooks.address(memory);
    }

    @AfterEach
    void release() {
        for (long h : handles) IUnknown.Release(h);
        D3DLIGHT.Destroy(light);
        IDirect3DDevice.Destroy(context);
        assertEquals(0, IUnknown.Release(d3d), "every object released");
        QuildxHooks.reset();
    }

    record Call(String name, LongSupplier call, long result, String... log) {}

    void check(List<Call> calls) {
        for (Call c : calls) {
            QuildxHooks.startLog();
            long result = c.call.getAsLong();
            if (c.result == HANDLE) keep(result);
            else if (c.result == ADDRESS) assertNotEquals(0, result, c.name);
            else assertEquals(c.result, result, c.name);
            assertArrayEquals(c.log, QuildxHooks.calls(), c.name);
        }
    }

    @Test
    void deviceCallsPassTheirArguments() {
        // a declaration of two elements and the end marker, in native memory
        memory.putShort(0, (short) 0).putShort(2, (short) 0).put(4, (byte) 2).put(5, (byte) 0).put(6, (byte) 0);
        memory.putShort(8, (short) 0).putShort(10, (short) 12).put(12, (byte) 4).put(14, (byte) 10);
        memory.putShort(16, (short) 0xFF).putShort(18, (short) 0).put(20, (byte) 17);
        long constants = address + 64;
        for (int i = 0; i < 8; i++) memory.putFloat(64 + 4 * i, 0.5f * i);
        float[] matrix = new float[16];
        StringBuilder matrixBits = new StringBuilder();
        for (int i = 0; i < 16; i++) {
            matrix[i] = i - 3.25f;
            matrixBits.append(' ').append(bits(matrix[i]));
        }
        D3DLIGHT.SetType(light, 1);
        String lightWords = " 1" + " 0".repeat(25);

        check(List.of(
                new Call("TestCooperativeLevel", () -> IDirect3DDevice.TestCooperativeLevel(context), 0,
                        "Device.TestCooperativeLevel"),
                new Call("GetSwapChain", () -> IDirect3DDevice.GetSwapChain(context, 0), HANDLE, "Device.GetSwapChain 0"),
                new Call("GetRenderTarget", () -> IDirect3DDevice.GetRenderTarget(context, 0), HANDLE,
                        "Device.GetRenderTarget 0"),
                new Call("GetRenderTarget without one", () -> IDirect3DDevice.GetRenderTarget(context, 2), 0,
                        "Device.GetRenderTarget 2"),
                new Call("CreateRenderTarget",
                        () -> IDirect3DDevice.CreateRenderTarget(context, 32, 16, A8R8G8B8, 2, 1, true), HANDLE,
                        "Device.CreateRenderTarget 32 16 21 2 1 1 0"),
                new Call("GetRenderTargetData", () -> IDirect3DDevice.GetRenderTargetData(context, target, system), 0,
                        "Device.GetRenderTargetData " + u(target) + " " + u(system)),
                new Call("CreateDepthStencilSurface",
                        () -> IDirect3DDevice.CreateDepthStencilSurface(context, 32, 16, 75, 0, 3, true), HANDLE,
                        "Device.CreateDepthStencilSurface 32 16 75 0 3 1 0"),
                new Call("GetBackBuffer", () -> IDirect3DDevice.GetBackBuffer(context, 0, 0, 0), HANDLE,
                        "Device.GetBackBuffer 0 0 0", "SwapChain.GetBackBuffer 0 0"),
                new Call("GetDepthStencilSurface", () -> IDirect3DDevice.GetDepthStencilSurface(context), HANDLE,
                        "Device.GetDepthStencilSurface"),
                new Call("CreateOffscreenPlainSurface",
                        () -> IDirect3DDevice.CreateOffscreenPlainSurface(context, 8, 4, A8R8G8B8, SYSTEMMEM), HANDLE,
                        "Device.CreateOffscreenPlainSurface 8 4 21 2 0"),
                new Call("StretchRect",
                        () -> IDirect3DDevice.StretchRect(context, target, 1, 2, 3, 4, system, 5, 6, 7, 8, 2), 0,
                        "Device.StretchRect " + u(target) + " 1 2 4 6 " + u(system) + " 5 6 12 14 2"),
                new Call("StretchRect of an empty source",
                        () -> IDirect3DDevice.StretchRect(context, target, 1, 2, 0, 4, system, 5, 6, 7, 8, 0), INVALID,
                        "Device.StretchRect " + u(target) + " 1 2 1 6 " + u(system) + " 5 6 12 14 0"),
                // An edge past 2^31 - 1 lies outside every surface: refused before the device.
                new Call("StretchRect of a source right edge past 2^31 - 1",
                        () -> IDirect3DDevice.StretchRect(context, target, 1, 2, Integer.MAX_VALUE, 4, system, 5, 6, 7,
                                8, 0), INVALID),
                new Call("StretchRect of a destination bottom edge below -2^31",
                        () -> IDirect3DDevice.StretchRect(context, target, 1, 2, 3, 4, system, 5, -2, 7,
                                Integer.MIN_VALUE, 0), INVALID),
                new Call("CreateVertexBuffer", () -> IDirect3DDevice.CreateVertexBuffer(context, 256, 8, 0x142, MANAGED),
                        HANDLE, "Device.CreateVertexBuffer 256 8 322 1 0"),
                new Call("CreateVertexDeclaration", () -> IDirect3DDevice.CreateVertexDeclaration(context, address),
                        HANDLE, "Device.CreateVertexDeclaration " + u(address) + " 3"),
                new Call("CreateIndexBuffer", () -> IDirect3DDevice.CreateIndexBuffer(context, 128, 0, 102, MANAGED),
                        HANDLE, "Device.CreateIndexBuffer 128 0 102 1 0"),
                new Call("DrawPrimitive", () -> IDirect3DDevice.DrawPrimitive(context, 4, 3, 2), 0,
                        "Device.DrawPrimitive 4 3 2"),
                new Call("DrawIndexedPrimitive", () -> IDirect3DDevice.DrawIndexedPrimitive(context, 4, -1, 2, 3, 4, 5),
                        INVALID, "Device.DrawIndexedPrimitive 4 " + u(-1) + " 2 3 4 5"),
                new Call("CreateTexture", () -> IDirect3DDevice.CreateTexture(context, 16, 8, 0, 0, A8R8G8B8, MANAGED),
                        HANDLE, "Device.CreateTexture 16 8 0 0 21 1 0"),
                new Call("CreateTexture of a refused format",
                        () -> IDirect3DDevice.CreateTexture(context, 16, 8, 1, 0, 0x35545844, MANAGED), 0,
                        "Device.CreateTexture 16 8 1 0 894720068 1 0"),
                new Call("CreateCubeTexture", () -> IDirect3DDevice.CreateCubeTexture(context, 16, 1, 0, A8R8G8B8, 1),
                        HANDLE, "Device.CreateCubeTexture 16 1 0 21 1 0"),
                new Call("CreateVolumeTexture",
                        () -> IDirect3DDevice.CreateVolumeTexture(context, 8, 4, 2, 1, 0, A8R8G8B8, 1), HANDLE,
                        "Device.CreateVolumeTexture 8 4 2 1 0 21 1 0"),
                new Call("UpdateTexture", () -> IDirect3DDevice.UpdateTexture(context, sysTexture, texture), 0,
                        "Device.UpdateTexture " + u(sysTexture) + " " + u(texture)),
                new Call("UpdateTexture refused, sign-extended",
                        () -> IDirect3DDevice.UpdateTexture(context, texture, sysTexture), INVALID,
                        "Device.UpdateTexture " + u(texture) + " " + u(sysTexture)),
                new Call("CreateVertexShader",
                        () -> IDirect3DDevice.CreateVertexShader(context, new int[] {0xFFFE0200, 7, 0xFFFF, 9}), HANDLE,
                        "Device.CreateVertexShader " + u(0xFFFE0200L) + " 3"),
                new Call("CreatePixelShader",
                        () -> IDirect3DDevice.CreatePixelShader(context, new int[] {0xFFFF0200, 0xFFFF}), HANDLE,
                        "Device.CreatePixelShader " + u(0xFFFF0200L) + " 2"),
                new Call("SetPixelShaderConstantF", () -> IDirect3DDevice.SetPixelShaderConstantF(context, 2, constants, 1),
                        0, "Device.SetPixelShaderConstantF 2 " + u(constants) + " 1"),
                new Call("SetVertexShaderConstantF",
                        () -> IDirect3DDevice.SetVertexShaderConstantF(context, 4, constants, 2), 0,
                        "Device.SetVertexShaderConstantF 4 " + u(constants) + " 2"),
                new Call("CreateEventQuery", () -> IDirect3DDevice.CreateEventQuery(context), HANDLE, "Device.CreateQuery 8"),
                new Call("Clear", () -> IDirect3DDevice.Clear(context, 3, 0xFF112233, 0.5f, 7), 0,
                        "Device.Clear 0 0 3 4279312947 " + bits(0.5f) + " 7"),
                new Call("BeginScene", () -> IDirect3DDevice.BeginScene(context), 0, "Device.BeginScene"),
                new Call("EndScene", () -> IDirect3DDevice.EndScene(context), 0, "Device.EndScene"),
                new Call("SetTransform", () -> IDirect3DDevice.SetTransform(context, 256, matrix), 0,
                        "Device.SetTransform 256" + matrixBits),
                new Call("SetLight", () -> IDirect3DDevice.SetLight(context, 3, light), 0, "Device.SetLight 3" + lightWords),

                new Call("Texture.Upload", () -> IDirect3DTexture.Upload(texture, 1, 1, 2, 3, 4, 0, 16, address), INVALID,
                        "Texture.GetLevelDesc 1", "Texture.LockRect 1 1 2 4 6 16"),  // a default-pool texture cannot be locked
                new Call("Texture.Download", () -> IDirect3DTexture.Download(sysTexture, 2, 1, 2, 3, 4, 12, 16, address),
                        0, "Texture.GetLevelDesc 2", "Texture.LockRect 2 1 2 4 6 16", "Texture.UnlockRect 2"),
                new Call("CubeTexture.Upload", () -> IDirect3DCubeTexture.Upload(cube, 5, 0, 1, 2, 3, 4, 12, 32, address),
                        0, "CubeTexture.GetLevelDesc 0", "CubeTexture.LockRect 5 0 1 2 4 6 32", "CubeTexture.UnlockRect 5 0"),
                new Call("Surface.Download", () -> IDirect3DSurface.Download(system, 1, 2, 3, 4, 12, 16, address), 0,
                        "Surface.GetDesc", "Surface.LockRect 1 2 4 6 16", "Surface.UnlockRect"),
                new Call("VolumeTexture.Upload",
                        () -> IDirect3DVolumeTexture.Upload(volume, 0, 1, 2, 0, 3, 2, 4, 12, 16, address), 0,
                        "VolumeTexture.GetLevelDesc 0", "VolumeTexture.LockBox 0 1 2 4 4 0 4 16",
                        "VolumeTexture.UnlockBox 0"),
                new Call("VertexBuffer.Upload", () -> IDirect3DVertexBuffer.Upload(vertices, 8, 16, 0x2000, address), 0,
                        "VertexBuffer.Lock 8 16 8192", "VertexBuffer.Unlock"),
                new Call("IndexBuffer.Download", () -> IDirect3DIndexBuffer.Download(indices, 4, 8, 16, address), 0,
                        "IndexBuffer.Lock 4 8 16", "IndexBuffer.Unlock"),
                new Call("IndexBuffer.Lock", () -> IDirect3DIndexBuffer.Lock(indices, 2, 6, 0x800), ADDRESS,
                        "IndexBuffer.Lock 2 6 2048"),
                new Call("IndexBuffer.Unlock", () -> IDirect3DIndexBuffer.Unlock(indices), 0, "IndexBuffer.Unlock"),

                new Call("EventQuery.Issue", () -> IDirect3DEventQuery.Issue(query), 0, "Query.Issue 1"),
                new Call("EventQuery.IsSignaled", () -> IDirect3DEventQuery.IsSignaled(query), 1, "Query.GetData 0 0 1"),
                new Call("SwapChain.GetBackBuffer", () -> IDirect3DSwapChain.GetBackBuffer(chain, 0, 0), HANDLE,
                        "SwapChain.GetBackBuffer 0 0"),
                new Call("SwapChain.GetBackBuffer past the last", () -> IDirect3DSwapChain.GetBackBuffer(chain, 1, 0), 0,
                        "SwapChain.GetBackBuffer 1 0"),
                new Call("SwapChain.Present", () -> IDirect3DSwapChain.Present(chain, 0x10), 0,
                        "SwapChain.Present 0 0 0 0 16"),
                new Call("Texture.GetSurfaceLevel", () -> IDirect3DTexture.GetSurfaceLevel(sysTexture, 5), HANDLE,
                        "Texture.GetSurfaceLevel 5"),
                new Call("Texture.GetSurfaceLevel past the last", () -> IDirect3DTexture.GetSurfaceLevel(sysTexture, 6), 0,
                        "Texture.GetSurfaceLevel 6"),
                new Call("Texture.GenerateMipSubLevels", () -> {
                    IDirect3DTexture.GenerateMipSubLevels(texture);
                    return 0;
                }, 0, "Texture.GenerateMipSubLevels")));

        long device = QuildxHooks.deviceOf(context);
        assertArrayEquals(new float[] {0, 0.5f, 1, 1.5f}, QuildxHooks.shaderConstants(device, true, 2, 1));
        assertArrayEquals(new float[] {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f},
                QuildxHooks.shaderConstants(device, false, 4, 2));
    }

    @Test
    void arraysAndAddressesAreCheckedBeforeTheDevice() {
        float[] fifteen = new float[15];
        QuildxHooks.startLog();
        assertEquals(0, IDirect3DDevice.CreateVertexShader(context, null));
        assertEquals(0, IDirect3DDevice.CreateVertexShader(context, new int[] {0xFFFE0200, 1, 2}), "no end token");
        assertEquals(0, IDirect3DDevice.CreatePixelShader(context, new int[0]));
        assertEquals(INVALID, IDirect3DDevice.SetTransform(context, 256, null));
        assertEquals(INVALID, IDirect3DDevice.SetTransform(context, 256, fifteen));
        assertEquals(0, IDirect3DDevice.CreateVertexDeclaration(context, 0));
        assertEquals(INVALID, IDirect3DDevice.SetVertexShaderConstantF(context, 0, 0, 1));
        assertEquals(INVALID, IDirect3DDevice.SetLight(context, 0, 0));
        assertEquals(INVALID, IDirect3DDevice.GetRenderTargetData(context, 0, system));
        assertEquals(INVALID, IDirect3DDevice.UpdateTexture(context, texture, 0));
        assertEquals(INVALID, IDirect3DDevice.StretchRect(context, 0, 0, 0, 1, 1, system, 0, 0, 1, 1, 0));
        assertEquals(INVALID, IDirect3DDevice.Clear(0, 1, 0, 1.0f, 0));
        assertEquals(0, IDirect3DDevice.CreateTexture(0, 4, 4, 1, 0, A8R8G8B8, MANAGED));
        assertEquals(INVALID, IDirect3DEventQuery.Issue(0));
        assertEquals(0, IDirect3DSwapChain.GetBackBuffer(0, 0, 0));
        assertEquals(0, IUnknown.Release(0));
        assertArrayEquals(new String[0], QuildxHooks.calls(), "nothing reached the device");
    }
}
