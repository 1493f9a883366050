import static org.junit.jupiter.api.Assertions.*;

import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quildx.D3DADAPTER_IDENTIFIER9;
import quildx.D3DCAPS9;
import quildx.D3DDISPLAYMODE;
import quildx.D3DPSHADERCAPS2_0;
import quildx.D3DVSHADERCAPS2_0;
import quildx.IDirect3D;
import quildx.IUnknown;
import testhooks.QuildxHooks;

/** The Direct3D object's natives and the value objects they fill. */
class QuildxAdapterTest {
    long d3d;

    @BeforeEach
    void create() {
        Libraries.quildx();
        QuildxHooks.reset();
    }

    @AfterEach
    void release() {
        if (d3d != 0) assertEquals(0, IUnknown.Release(d3d));
        QuildxHooks.reset();
    }

    long direct3d() {
        d3d = IDirect3D.Direct3DCreate();
        assertNotEquals(0, d3d);
        return d3d;
    }

    @Test
    void creationAndAdapterCount() {
        QuildxHooks.setAvailable(false);
        assertEquals(0, IDirect3D.Direct3DCreate());
        QuildxHooks.setAvailable(true);
        QuildxHooks.addAdapter();
        assertEquals(2, IDirect3D.GetAdapterCount(direct3d()));
        assertEquals(0, IDirect3D.GetAdapterCount(0));
    }

    @Test
    void identifierAndDisplayModeArriveFieldByField() {
        D3DADAPTER_IDENTIFIER9 id = new D3DADAPTER_IDENTIFIER9();
        assertEquals(0, IDirect3D.GetAdapterIdentifier(direct3d(), 0, 0, id));
        assertEquals("standin.so", id.Driver);
        assertEquals("Stand-in Direct3D 9 adapter", id.Description);
        assertEquals("display0", id.DeviceName);
        assertEquals(0x0009000100020003L, id.DriverVersion);
        assertEquals(0x1234, id.VendorID);
        assertEquals(0x5678, id.DeviceID);
        assertEquals(0x9ABC0001, id.SubSysID);
        assertEquals(2, id.Revision);
        assertEquals(1, id.WHQLLevel);

        D3DDISPLAYMODE mode = new D3DDISPLAYMODE();
        assertEquals(0, IDirect3D.GetAdapterDisplayMode(d3d, 0, mode));
        assertArrayEquals(new int[] {1280, 1024, 60, 22}, new int[] {mode.Width, mode.Height, mode.RefreshRate, mode.Format});
    }

    @Test
    void aFailedQueryWritesNothing() {
        D3DADAPTER_IDENTIFIER9 id = new D3DADAPTER_IDENTIFIER9();
        id.Driver = "untouched";
        id.VendorID = 77;
        assertEquals(QuildxHooks.D3DERR_INVALIDCALL, IDirect3D.GetAdapterIdentifier(direct3d(), 1, 0, id));
        assertEquals("untouched", id.Driver);
        assertEquals(77, id.VendorID);
        D3DDISPLAYMODE mode = new D3DDISPLAYMODE();
        QuildxHooks.failNext("Direct3D.GetAdapterDisplayMode", QuildxHooks.D3DERR_NOTAVAILABLE, 1);
        assertEquals(QuildxHooks.D3DERR_NOTAVAILABLE, IDirect3D.GetAdapterDisplayMode(d3d, 0, mode));
        assertEquals(0, mode.Width);
    }

    @Test
    void adapterStringsArriveWhateverTheirBytes() {
        byte[] latin1 = "Caf\u00e9 \u00ae driver".getBytes(StandardCharsets.ISO_8859_1);  // not UTF-8
        byte[] utf8 = "Gr\u00e4fik \u20ac \ud83d\ude00 and NUL-free".getBytes(StandardCharsets.UTF_8);
        byte[] full = new byte[32];  // fills DeviceName with no terminating NUL
        Arrays.fill(full, (byte) 'x');
        full[5] = (byte) 0xC0;  // an overlong lead byte: not UTF-8
        QuildxHooks.setAdapterStrings(latin1, utf8, full);
        D3DADAPTER_IDENTIFIER9 id = new D3DADAPTER_IDENTIFIER9();
        assertEquals(0, IDirect3D.GetAdapterIdentifier(direct3d(), 0, 0, id));
        assertEquals("Caf\u00e9 \u00ae driver", id.Driver);
        assertEquals("Gr\u00e4fik \u20ac \ud83d\ude00 and NUL-free", id.Description);
        assertEquals(32, id.DeviceName.length());
        assertEquals('\u00c0', id.DeviceName.charAt(5));
        QuildxHooks.setAdapterStrings(new byte[0], new byte[] {(byte) 0xED, (byte) 0xA0, (byte) 0x80}, new byte[0]);
        assertEquals(0, IUnknown.Release(d3d));  // a Direct3D object keeps the adapters it was made with
        assertEquals(0, IDirect3D.GetAdapterIdentifier(direct3d(), 0, 0, id));  // a UTF-8 surrogate is not UTF-8
        assertEquals("", id.Driver);
        assertEquals("\u00ed\u00a0\u0080", id.Description);
    }

    @Test
    void everyCapabilityFieldIsMapped() throws Exception {
        QuildxHooks.fillCapsByName();
        D3DCAPS9 caps = new D3DCAPS9();
        assertEquals(0, IDirect3D.GetDeviceCaps(direct3d(), 0, 1, caps));
        int checked = checkByName(caps, "") + checkByName(caps.VS20Caps, "VS20Caps.")
                + checkByName(caps.PS20Caps, "PS20Caps.");
        assertEquals(65 + 4 + 5, checked);
    }

    private static int checkByName(Object o, String prefix) throws Exception {
        int checked = 0;
        for (Field f : o.getClass().getDeclaredFields()) {
            if (Modifier.isStatic(f.getModifiers())) continue;
            String name = prefix + f.getName();
            if (f.getType() == int.class) assertEquals(QuildxHooks.nameHash(name), f.getInt(o), name);
            else if (f.getType() == float.class) assertEquals(QuildxHooks.nameFloat(name), f.getFloat(o), name);
            else continue;
            checked++;
        }
        return checked;
    }

    @Test
    void capsNeedBothShaderObjectsBeforeWritingAnything() {
        D3DCAPS9 caps = new D3DCAPS9();
        caps.PS20Caps = null;
        caps.DeviceType = -1;
        assertEquals(QuildxHooks.E_FAIL, IDirect3D.GetDeviceCaps(direct3d(), 0, 1, caps));
        assertEquals(-1, caps.DeviceType);
        assertEquals(QuildxHooks.E_FAIL, IDirect3D.GetDeviceCaps(d3d, 0, 1, null));
        assertEquals(QuildxHooks.D3DERR_INVALIDCALL, IDirect3D.GetDeviceCaps(d3d, 0, 9, new D3DCAPS9()));
    }

    /** A value class that lacks most of the listed fields. */
    static class PartialMode {
        public int Width;
        public int Height;
    }

    static class WrongSubobject {
        public D3DVSHADERCAPS2_0 VS20Caps = new D3DVSHADERCAPS2_0();
        public D3DVSHADERCAPS2_0 PS20Caps = new D3DVSHADERCAPS2_0();  // the wrong class for the signature
    }

    @Test
    void aMissingFieldEndsTheTransferWithItsErrorPending() {
        PartialMode mode = new PartialMode();
        assertThrows(NoSuchFieldError.class, () -> IDirect3D.GetAdapterDisplayMode(direct3d(), 0, mode));
        assertEquals(1280, mode.Width);  // written before the missing field
        assertThrows(NoSuchFieldError.class, () -> IDirect3D.GetDeviceCaps(d3d, 0, 1, new WrongSubobject()));
        assertThrows(NoSuchFieldError.class, () -> IDirect3D.GetAdapterIdentifier(d3d, 0, 0, mode));
    }

    @Test
    void checksPassTheirArgumentsThrough() {
        long h = direct3d();
        QuildxHooks.startLog();
        assertEquals(0, IDirect3D.CheckDeviceType(h, 0, 1, 22, 21, true));
        assertEquals(QuildxHooks.D3DERR_NOTAVAILABLE, IDirect3D.CheckDeviceFormat(h, 0, 1, 22, 2, 1, 21));
        assertEquals(0, IDirect3D.CheckDepthStencilMatch(h, 0, 2, 22, 22, 75));
        assertEquals(0, IDirect3D.CheckDeviceMultiSampleType(h, 0, 1, 21, false, 4));
        assertEquals(QuildxHooks.D3DERR_NOTAVAILABLE, IDirect3D.CheckDeviceMultiSampleType(h, 0, 1, 21, true, 3));
        assertArrayEquals(new String[] {
                "Direct3D.CheckDeviceType 0 1 22 21 1",
                "Direct3D.CheckDeviceFormat 0 1 22 2 1 21",
                "Direct3D.CheckDepthStencilMatch 0 2 22 22 75",
                "Direct3D.CheckDeviceMultiSampleType 0 1 21 0 4 0",  // no quality levels asked for
                "Direct3D.CheckDeviceMultiSampleType 0 1 21 1 3 0",
        }, QuildxHooks.calls());
    }
}
