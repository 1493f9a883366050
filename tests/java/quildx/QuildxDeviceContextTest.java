import static org.junit.jupiter.api.Assertions.*;

import java.awt.Canvas;
import java.awt.Frame;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quildx.D3DPRESENT_PARAMETERS;
import quildx.IDirect3D;
import quildx.IDirect3DDevice;
import quildx.IUnknown;
import testhooks.QuildxHooks;

/** Device contexts on a real AWT window: creation, reset, swap chains and the cached setters. */
class QuildxDeviceContextTest {
    static final long E_FAIL_LONG = -2147467259L;
    static final int POINTSIZE = 154, LIGHTING = 137, FOGSTART = 36;

    static Frame frame;
    static Canvas canvas;
    long d3d, context;

    @BeforeAll
    static void showWindow() throws Exception {
        canvas = QuildxWindow.canvas();
        frame = QuildxWindow.focus();
    }

    @BeforeEach
    void direct3d() {
        QuildxHooks.reset();
        d3d = IDirect3D.Direct3DCreate();
    }

    @AfterEach
    void release() {
        if (context != 0) IDirect3DDevice.Destroy(context);
        assertEquals(0, IUnknown.Release(d3d));
        QuildxHooks.reset();
    }

    static D3DPRESENT_PARAMETERS windowed(int width, int height) {
        D3DPRESENT_PARAMETERS p = new D3DPRESENT_PARAMETERS();
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.SwapEffect = 1;
        p.Windowed = true;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = 75;
        p.PresentationInterval = 0x80000000;
        p.DeviceWindow = canvas;
        return p;
    }

    long create(Object parameters) {
        return IDirect3D.CreateDeviceContext(d3d, 0, 1, frame, 0x40, parameters);
    }

    @Test
    void createsOnACanvasAndWritesTheParametersBack() {
        D3DPRESENT_PARAMETERS p = windowed(0, 0);
        QuildxHooks.startLog();
        context = create(p);
        assertTrue(context > 0, "context " + context);
        assertEquals(canvas.getWidth(), p.BackBufferWidth);
        assertEquals(canvas.getHeight(), p.BackBufferHeight);
        assertEquals(22, p.BackBufferFormat);  // the desktop's
        assertEquals(1, p.BackBufferCount);
        assertTrue(p.Windowed && p.EnableAutoDepthStencil);
        assertEquals(0x80000000, p.PresentationInterval);

        // adapter, type, focus window, flags, then the parameters as read, device window included
        String[] created = QuildxHooks.calls()[0].split(" ");
        assertEquals("Direct3D.CreateDevice", created[0]);
        assertEquals(Arrays.asList("0", "1"), Arrays.asList(created[1], created[2]));
        assertEquals("64", created[4]);
        assertEquals(Arrays.asList("0", "0", "0", "0", "0", "0", "1"), Arrays.asList(created).subList(5, 12));
        assertEquals(Arrays.asList("1", "1", "75", "0", "0", "2147483648"), Arrays.asList(created).subList(13, 19));
        assertNotEquals("0", created[3]);
        assertNotEquals("0", created[12]);
        assertNotEquals(created[3], created[12], "the frame and the canvas are different windows");

        long device = QuildxHooks.deviceOf(context);
        assertArrayEquals(new int[] {0, 0, canvas.getWidth(), canvas.getHeight(), 0, 0x3F800000},
                QuildxHooks.viewport(device));
        assertEquals(0, QuildxHooks.renderState(device, LIGHTING));  // the driver's default was on
    }

    @Test
    void theThreeRenderStateSettersShareOneCache() {
        context = create(windowed(64, 48));
        QuildxHooks.startLog();
        assertEquals(0, IDirect3DDevice.SetRenderStatef(context, POINTSIZE, 64.0f));
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 0));
        assertEquals(0, IDirect3DDevice.SetRenderStateb(context, LIGHTING, false));
        assertEquals(0, IDirect3DDevice.SetRenderStateb(context, LIGHTING, true));
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        assertEquals(0, IDirect3DDevice.SetRenderStatef(context, FOGSTART, 2.5f));
        assertEquals(0, IDirect3DDevice.SetRenderState(context, FOGSTART, Float.floatToIntBits(2.5f)));
        assertEquals(0, IDirect3DDevice.LightEnable(context, 0, true));
        assertEquals(0, IDirect3DDevice.LightEnable(context, 0, true));
        assertEquals(0, IDirect3DDevice.SetViewport(context, 0, 0, 64, 48, 0.0f, 1.0f));
        assertEquals(0, IDirect3DDevice.SetViewport(context, 0, 0, 64, 48, -0.0f, 1.0f));
        assertEquals(0, IDirect3DDevice.SetScissorRect(context, 1, 2, 3, 4));
        assertEquals(0, IDirect3DDevice.SetSamplerState(context, 2, 5, 2));
        assertEquals(0, IDirect3DDevice.SetTextureStageState(context, 1, 1, 4));
        assertEquals(QuildxHooks.D3DERR_INVALIDCALL, IDirect3DDevice.SetRenderState(context, 300, 1));
        assertArrayEquals(new String[] {
                "Device.SetRenderState 137 1",
                "Device.SetRenderState 36 " + Float.floatToIntBits(2.5f),
                "Device.LightEnable 0 1",
                "Device.SetViewport 0 0 64 48 2147483648 1065353216",
                "Device.SetScissorRect 1 2 3 4",
                "Device.SetSamplerState 2 5 2",
                "Device.SetTextureStageState 1 1 4",
                "Device.SetRenderState 300 1",
        }, QuildxHooks.calls());
    }

    @Test
    void aRejectedSetterIsRetried() {
        context = create(windowed(64, 48));
        QuildxHooks.failNext("Device.SetRenderState", QuildxHooks.D3DERR_INVALIDCALL, 1);
        QuildxHooks.startLog();
        assertEquals(QuildxHooks.D3DERR_INVALIDCALL, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        assertEquals(2, QuildxHooks.calls().length);
    }

    @Test
    void resetToAnotherSizeRestoresTheStartValues() {
        context = create(windowed(64, 48));
        long device = QuildxHooks.deviceOf(context);
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        assertEquals(0, IDirect3DDevice.SetViewport(context, 1, 1, 10, 10, 0.5f, 1.0f));
        D3DPRESENT_PARAMETERS p = windowed(320, 200);
        assertEquals(0, IDirect3DDevice.Reset(context, p));
        assertArrayEquals(new int[] {0, 0, 320, 200, 0, 0x3F800000}, QuildxHooks.viewport(device));
        assertEquals(0, QuildxHooks.renderState(device, LIGHTING));
        QuildxHooks.startLog();
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 0));
        assertEquals(0, IDirect3DDevice.SetViewport(context, 0, 0, 320, 200, 0.0f, 1.0f));
        assertEquals(0, QuildxHooks.calls().length);

        // a failed reset leaves the cache as it was
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        QuildxHooks.failNext("Device.Reset", 0x88760868, 1);
        assertEquals(0x88760868, IDirect3DDevice.Reset(context, windowed(100, 100)));
        QuildxHooks.startLog();
        assertEquals(0, IDirect3DDevice.SetRenderState(context, LIGHTING, 1));
        assertEquals(0, QuildxHooks.calls().length);
    }

    @Test
    void aMissingDeviceWindowIsAFailure() {
        D3DPRESENT_PARAMETERS none = windowed(64, 48);
        none.DeviceWindow = null;
        assertEquals(E_FAIL_LONG, create(none));
        assertEquals(E_FAIL_LONG, create(null));
        assertEquals(E_FAIL_LONG, IDirect3D.CreateDeviceContext(d3d, 0, 1, null, 0, windowed(64, 48)));
        context = create(windowed(64, 48));
        assertEquals(QuildxHooks.E_FAIL, IDirect3DDevice.Reset(context, none));
        assertEquals(E_FAIL_LONG, IDirect3DDevice.CreateAdditionalSwapChain(context, none));
        Canvas undisplayed = new Canvas();
        none.DeviceWindow = undisplayed;  // no window behind it yet
        assertEquals(E_FAIL_LONG, create(none));
    }

    /** Present parameters without "Flags". */
    static class PartialParameters {
        public java.awt.Component DeviceWindow = canvas;
        public int BackBufferWidth = 64, BackBufferHeight = 48, BackBufferFormat, BackBufferCount, MultiSampleType,
                MultiSampleQuality, SwapEffect = 1;
        public boolean Windowed = true, EnableAutoDepthStencil;
        public int AutoDepthStencilFormat;
    }

    @Test
    void aMissingFieldFailsWithItsErrorPending() {
        assertThrows(NoSuchFieldError.class, () -> create(new PartialParameters()));
        context = create(windowed(64, 48));
        assertThrows(NoSuchFieldError.class, () -> IDirect3DDevice.Reset(context, new PartialParameters()));
        assertThrows(NoSuchFieldError.class,
                () -> IDirect3DDevice.CreateAdditionalSwapChain(context, new PartialParameters()));
    }

    @Test
    void aDeviceDirect3DRefusesGivesZero() {
        QuildxHooks.failNext("Direct3D.CreateDevice", QuildxHooks.D3DERR_NOTAVAILABLE, 1);
        assertEquals(0, create(windowed(64, 48)));
        D3DPRESENT_PARAMETERS bad = windowed(64, 48);
        bad.SwapEffect = 9;
        assertEquals(0, create(bad));
    }

    @Test
    void additionalSwapChainsWriteTheirParametersBack() {
        context = create(windowed(64, 48));
        D3DPRESENT_PARAMETERS p = windowed(0, 0);
        p.EnableAutoDepthStencil = false;
        long chain = IDirect3DDevice.CreateAdditionalSwapChain(context, p);
        assertTrue(chain > 0);
        assertEquals(canvas.getWidth(), p.BackBufferWidth);
        assertEquals(1, p.BackBufferCount);
        assertEquals(0, IUnknown.Release(chain));
        QuildxHooks.failNext("Device.CreateAdditionalSwapChain", QuildxHooks.D3DERR_INVALIDCALL, 1);
        assertEquals(0, IDirect3DDevice.CreateAdditionalSwapChain(context, windowed(8, 8)));
    }

    @Test
    void indexedDrawsSetTheIndicesThroughTheCache() {
        context = create(windowed(64, 48));
        long device = QuildxHooks.deviceOf(context);
        long first = QuildxHooks.createIndexBuffer(device), second = QuildxHooks.createIndexBuffer(device);
        String draw = "Device.DrawIndexedPrimitive 4 " + Long.toUnsignedString(-2L) + " 1 3 6 2";
        QuildxHooks.startLog();
        assertEquals(0, IDirect3DDevice.DrawIndexedPrimitiveIB(context, first, 4, -2, 1, 3, 6, 2));
        assertEquals(0, IDirect3DDevice.DrawIndexedPrimitiveIB(context, first, 4, -2, 1, 3, 6, 2));
        QuildxHooks.failNext("Device.SetIndices", QuildxHooks.D3DERR_INVALIDCALL, 1);
        assertEquals(0, IDirect3DDevice.DrawIndexedPrimitiveIB(context, second, 4, -2, 1, 3, 6, 2));
        assertArrayEquals(new String[] {
                "Device.SetIndices " + first, draw, draw, "Device.SetIndices " + second, draw,
        }, QuildxHooks.calls());
        QuildxHooks.failNext("Device.DrawIndexedPrimitive", 0x8876017C, 1);
        assertEquals(0x8876017C, IDirect3DDevice.DrawIndexedPrimitiveIB(context, first, 4, 0, 0, 3, 0, 1));
        assertEquals(0, IUnknown.Release(second));
        assertEquals(1, IUnknown.Release(first));  // the device still holds the one it was given
    }
}
