import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quildx.D3DLIGHT;
import quildx.IDirect3D;
import quildx.IDirect3DDevice;
import quildx.IDirect3DEventQuery;
import quildx.IDirect3DSwapChain;
import quildx.IUnknown;
import testhooks.QuildxHooks;

/** Event queries, swap chains, reference counts and light records. */
class QuildxObjectTest {
    long d3d, context;

    @BeforeEach
    void device() throws Exception {
        QuildxHooks.reset();
        d3d = IDirect3D.Direct3DCreate();
        context = QuildxWindow.context(d3d);
    }

    @AfterEach
    void release() {
        IDirect3DDevice.Destroy(context);
        assertEquals(0, IUnknown.Release(d3d));
        QuildxHooks.reset();
    }

    @Test
    void anEventQueryIsNotYetReachedTwiceThenDone() {
        QuildxHooks.setQueryRounds(2);
        long query = IDirect3DDevice.CreateEventQuery(context);
        assertEquals(0, IDirect3DEventQuery.Issue(query));
        assertEquals(1, IDirect3DEventQuery.IsSignaled(query));
        assertEquals(1, IDirect3DEventQuery.IsSignaled(query));
        assertEquals(0, IDirect3DEventQuery.IsSignaled(query));
        assertEquals(0, IDirect3DEventQuery.IsSignaled(query));
        QuildxHooks.failNext("Query.GetData", QuildxHooks.D3DERR_DEVICELOST, 1);
        assertEquals(QuildxHooks.D3DERR_DEVICELOST, IDirect3DEventQuery.IsSignaled(query));
        assertEquals(0, IUnknown.Release(query));
    }

    @Test
    void referenceCountsRiseAndFall() {
        long texture = IDirect3DDevice.CreateTexture(context, 8, 8, 1, 0, 21, 1);
        assertEquals(2, IUnknown.AddRef(texture));
        assertEquals(3, IUnknown.AddRef(texture));
        assertEquals(2, IUnknown.Release(texture));
        assertEquals(0, IDirect3DDevice.SetTexture(context, 0, texture));
        assertEquals(3, QuildxHooks.refcount(texture), "the device holds what it is given");
        assertEquals(0, IDirect3DDevice.SetTexture(context, 0, 0));
        assertEquals(1, IUnknown.Release(texture));
        assertEquals(0, IUnknown.Release(texture));
        assertEquals(3, IUnknown.AddRef(d3d), "the Direct3D object counts too, the device holding one");
        assertEquals(2, IUnknown.Release(d3d));
    }

    @Test
    void aSwapChainPresentsAndHandsOutItsBackBuffer() {
        long chain = IDirect3DDevice.CreateAdditionalSwapChain(context, windowed());
        long back = IDirect3DSwapChain.GetBackBuffer(chain, 0, 0);
        assertNotEquals(0, back);
        assertEquals(0, IDirect3DSwapChain.Present(chain, 0));
        assertEquals(0, IDirect3DSwapChain.Present(chain, 0));
        assertEquals(2, QuildxHooks.presents(chain));
        assertEquals(0, IUnknown.Release(chain));
        assertEquals(0, IUnknown.Release(back), "the back buffer outlives its chain while Java holds it");
    }

    private static quildx.D3DPRESENT_PARAMETERS windowed() {
        try {
            return QuildxWindow.windowed(32, 16);
        } catch (Exception e) {
            throw new AssertionError(e);
        }
    }

    @Test
    void aLightIsBuiltMemberByMemberAndReachesTheDevice() {
        long light = D3DLIGHT.Create();
        assertArrayEquals(new int[26], QuildxHooks.lightRecord(light), "a new light is all zero, Type included");
        D3DLIGHT.SetType(light, 2);
        D3DLIGHT.SetDiffuse(light, 1, 2, 3, 4);
        D3DLIGHT.SetSpecular(light, 5, 6, 7, 8);
        D3DLIGHT.SetAmbient(light, 9, 10, 11, 12);
        D3DLIGHT.SetPosition(light, 13, 14, 15);
        D3DLIGHT.SetDirection(light, 16, 17, 18);
        D3DLIGHT.SetRange(light, 19);
        D3DLIGHT.SetAttenuation(light, 21, 22, 23);
        D3DLIGHT.SetSpotParams(light, 20, 24, 25);
        // Type, Diffuse, Specular, Ambient, Position, Direction, Range, Falloff, Attenuation0-2, Theta, Phi
        int[] expected = new int[26];
        expected[0] = 2;
        for (int i = 1; i < 26; i++) expected[i] = Float.floatToRawIntBits(i);
        assertArrayEquals(expected, QuildxHooks.lightRecord(light));

        assertEquals(0, IDirect3DDevice.SetLight(context, 5, light));
        D3DLIGHT.SetRange(light, 99);  // the device keeps its own copy
        assertArrayEquals(expected, QuildxHooks.deviceLight(QuildxHooks.deviceOf(context), 5));
        D3DLIGHT.Destroy(light);
    }
}
