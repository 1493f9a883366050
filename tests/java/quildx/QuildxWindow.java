import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Toolkit;
import quildx.D3DPRESENT_PARAMETERS;
import quildx.IDirect3D;

/** One shown window for the device tests: a frame (the focus window) holding a 300 x 200 canvas. */
final class QuildxWindow {
    private QuildxWindow() {}

    private static Frame frame;
    private static Canvas canvas;

    static synchronized Canvas canvas() throws Exception {
        if (canvas == null) {
            Libraries.quildx();
            EventQueue.invokeAndWait(() -> {
                frame = new Frame("quildx devices");
                canvas = new Canvas();
                canvas.setSize(300, 200);
                frame.add(canvas);
                frame.pack();
                frame.setVisible(true);
            });
            for (int i = 0; i < 100 && !canvas.isShowing(); i++) Thread.sleep(20);
            Toolkit.getDefaultToolkit().sync();
        }
        return canvas;
    }

    static Frame focus() throws Exception {
        canvas();
        return frame;
    }

    static D3DPRESENT_PARAMETERS windowed(int width, int height) throws Exception {
        D3DPRESENT_PARAMETERS p = new D3DPRESENT_PARAMETERS();
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.SwapEffect = 1;
        p.Windowed = true;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = 75;
        p.DeviceWindow = canvas();
        return p;
    }

    /** A device context with a 64 x 48 back buffer and a D24S8 depth buffer. */
    static long context(long d3d) throws Exception {
        long context = IDirect3D.CreateDeviceContext(d3d, 0, 1, focus(), 0, windowed(64, 48));
        if (context <= 0) throw new AssertionError("no device context: " + context);
        return context;
    }
}
