import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.function.Supplier;
import quildx.D3DLIGHT;
import quildx.D3DPRESENT_PARAMETERS;
import quildx.IDirect3D;
import quildx.IDirect3DDevice;
import quildx.IDirect3DIndexBuffer;
import quildx.IDirect3DVertexBuffer;
import quildx.IUnknown;
import tavrin.memory.DirectBufferHelper;

/**
 * Base of the Direct3D binding's tables. Its handles are trusted (README): a
 * handle argument is 0 or a live object of the kind the native takes, so rows
 * name that kind per position (at) and 0 is the hostile value. The binding
 * raises no Java exception; a value object lacking a field leaves
 * NoSuchFieldError pending. Native memory named by address is a direct
 * buffer large enough for any region of these resources, with guard bytes
 * after it that no call may change.
 */
abstract class QuildxTable extends SweepTable {
    static final int A8R8G8B8 = 21, D24S8 = 75, INDEX16 = 101, MANAGED = 1, SYSTEMMEM = 2, DEFAULT = 0;
    static final int MEMORY = 1 << 16, GUARD = 256;

    static Frame frame;
    static Canvas window;
    long d3d, context, texture, sysTexture, cube, surface, volume, vertices, indices, renderTarget, depth,
            declaration, vertexShader, pixelShader, query, chain, light;
    ByteBuffer memory;
    long data, elements;

    QuildxTable(Class<?> swept) {
        super(swept);
    }

    @Override
    protected void setUp() throws Exception {
        Libraries.quildx();
        EventQueue.invokeAndWait(() -> {
            frame = new Frame("sweep");
            window = new Canvas();
            window.setSize(64, 48);
            frame.add(window);
            frame.pack();
            frame.setVisible(true);
        });
        for (int i = 0; i < 100 && !window.isShowing(); i++) Thread.sleep(20);
        memory = ByteBuffer.allocateDirect(MEMORY + GUARD).order(ByteOrder.nativeOrder());
        data = DirectBufferHelper.getDirectBufferAddress(memory);
        // elements: position (float3) then the end marker
        ByteBuffer declared = ByteBuffer.allocateDirect(16).order(ByteOrder.nativeOrder());
        declared.putShort((short) 0).putShort((short) 0).put((byte) 2).put((byte) 0).put((byte) 0).put((byte) 0);
        declared.putShort((short) 0xFF).putShort((short) 0).put((byte) 17).put((byte) 0).put((byte) 0).put((byte) 0);
        elements = DirectBufferHelper.getDirectBufferAddress(declared);
        keep.add(declared);
        d3d = IDirect3D.Direct3DCreate();
        context = newContext();
        texture = IDirect3DDevice.CreateTexture(context, 16, 16, 0, 0, A8R8G8B8, MANAGED);
        sysTexture = IDirect3DDevice.CreateTexture(context, 16, 16, 0, 0, A8R8G8B8, SYSTEMMEM);
        cube = IDirect3DDevice.CreateCubeTexture(context, 16, 0, 0, A8R8G8B8, MANAGED);
        surface = IDirect3DDevice.CreateOffscreenPlainSurface(context, 16, 16, A8R8G8B8, SYSTEMMEM);
        volume = IDirect3DDevice.CreateVolumeTexture(context, 16, 16, 4, 0, 0, A8R8G8B8, MANAGED);
        vertices = IDirect3DDevice.CreateVertexBuffer(context, 256, 0, 0, MANAGED);
        indices = IDirect3DDevice.CreateIndexBuffer(context, 256, 0, INDEX16, MANAGED);
        renderTarget = IDirect3DDevice.CreateRenderTarget(context, 16, 16, A8R8G8B8, 0, 0, true);
        depth = IDirect3DDevice.CreateDepthStencilSurface(context, 16, 16, D24S8, 0, 0, false);
        declaration = IDirect3DDevice.CreateVertexDeclaration(context, elements);
        vertexShader = IDirect3DDevice.CreateVertexShader(context, new int[] {0xFFFE0200, 0xFFFF});
        pixelShader = IDirect3DDevice.CreatePixelShader(context, new int[] {0xFFFF0200, 0xFFFF});
        query = IDirect3DDevice.CreateEventQuery(context);
        chain = IDirect3DDevice.GetSwapChain(context, 0);
        light = D3DLIGHT.Create();
        for (long made : new long[] {d3d, context, texture, sysTexture, cube, surface, volume, vertices, indices,
                renderTarget, depth, declaration, vertexShader, pixelShader, query, chain, light})
            if (made == 0 || made == E_FAIL) throw new IllegalStateException("a sweep object was not made");
    }

    private final java.util.List<Object> keep = new java.util.ArrayList<>();
    static final long E_FAIL = -2147467259L;

    /** A windowed device context with a 64 x 48 back buffer; Destroy it. */
    long newContext() throws Exception {
        return IDirect3D.CreateDeviceContext(d3d, 0, 1, frame, 0, parameters());
    }

    static D3DPRESENT_PARAMETERS parameters() {
        D3DPRESENT_PARAMETERS p = new D3DPRESENT_PARAMETERS();
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 48;
        p.SwapEffect = 1;
        p.Windowed = true;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = D24S8;
        p.DeviceWindow = window;
        return p;
    }

    @Override
    protected void restore() throws Exception {
        // A hostile Lock may have left a buffer locked.
        IDirect3DVertexBuffer.Unlock(vertices);
        IDirect3DIndexBuffer.Unlock(indices);
    }

    /** Handle kinds for at(): the table's live objects. */
    Supplier<Object[]> kind(long... handles) {
        return () -> SweepValues.box(handles);
    }

    Supplier<Object[]> textures() {
        return kind(texture, sysTexture, cube, volume);
    }

    Supplier<Object[]> surfaces() {
        return kind(surface, renderTarget, depth);
    }

    /** Value objects: the right class, or an object lacking its fields. */
    Supplier<Object[]> values(Supplier<Object> right) {
        return () -> new Object[] {right.get(), right.get(), new Object()};
    }

    /** A handle a call made: released again, so the sweep does not pile objects up. */
    static SweepRow.Outcome releasesWhatItMade() {
        return (args, result, thrown) -> {
            if (result instanceof Long handle && handle != 0 && handle != E_FAIL) IUnknown.Release(handle);
            return null;
        };
    }

    /** The guard bytes after the native memory stay as they were. */
    SweepRow.Guard memoryGuarded() {
        return SweepGuards.tailUnchanged(memory, MEMORY, GUARD);
    }
}
