
import tavrin.peer.IUnknownReference;
import tavrin.peer.Peer;
import tavrin.peer.PeerReference;

/** Handles the peer tables share: a live COM object, and addresses no live object has. */
final class PeerTables {
    private PeerTables() {}

    static Object[] deadHandles() {
        return SweepValues.box(0, 0x1234, -1, Long.MIN_VALUE, 0x00007FFF_FFFF0000L);
    }

    /** A live COM object (a Direct3D object): previous while it lives, else a new one. */
    static long liveCOMObject(long previous) {
        Libraries.quildx();
        Peer.init(PeerReference.class);
        if (previous != 0) {
            IUnknownReference reference = new IUnknownReference();
            reference.peer = previous;
            try {
                new tavrin.peer.IUnknown(reference).AddRef();
                reference.releasePeer(previous);
                return previous;
            } catch (IllegalStateException released) {
                // gone: make another
            }
        }
        return quildx.IDirect3D.Direct3DCreate();
    }
}
