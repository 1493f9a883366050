import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import tavrin.peer.IUnknown;
import tavrin.peer.IUnknownReference;
import tavrin.peer.NativeHeapPeerReference;
import tavrin.peer.Peer;
import tavrin.peer.PeerReference;
import testhooks.TavrinHooks;

/** The peer scheme: pointers through "reference"/"peer", releasing through the reference classes. */
class TavrinPeerTest {
    @BeforeAll
    static void init() {
        Libraries.tavrin();
        Peer.init(PeerReference.class);
    }

    /** Whole 64-bit pointers, with bit 31 and with bit 63 set. */
    @ParameterizedTest
    @ValueSource(longs = {0x12345678L, 0x80001000L, 0x00007FFF_F0001234L, 0xFFFF8000_12345678L, 0})
    void pointersCrossWhole(long pointer) {
        Peer peer = new Peer(new PeerReference());
        TavrinHooks.setNativePeer(peer, pointer);
        assertEquals(pointer, peer.reference.peer);
        assertEquals(pointer, TavrinHooks.getNativePeer(peer));
        assertEquals(pointer, TavrinHooks.getCOMPeer(peer));

        Peer com = new Peer(new PeerReference());
        TavrinHooks.setCOMPeer(com, pointer);
        assertEquals(pointer, com.reference.peer);

        class Holder { long nativePointer = 7; }
        Holder holder = new Holder();
        TavrinHooks.setNativePointer(holder, pointer);
        assertEquals(pointer, holder.nativePointer);
    }

    @Test
    void aPeerWithoutReferenceReadsNullAndIgnoresWrites() {
        Peer peer = new Peer(null);
        assertEquals(0, TavrinHooks.getNativePeer(peer));
        TavrinHooks.setNativePeer(peer, 1234);
        assertNull(peer.reference);
    }

    @Test
    void setNativePointerWithoutTheFieldLeavesNoSuchFieldError() {
        assertThrows(NoSuchFieldError.class, () -> TavrinHooks.setNativePointer(new Object(), 5));
    }

    @Test
    void nativeHeapPeersAreDeletedOnceThroughTheirVirtualDestructor() {
        NativeHeapPeerReference reference = new NativeHeapPeerReference();
        int before = TavrinHooks.destroyedNativeHeapPeers();
        long pointer = TavrinHooks.newNativeHeapPeer();
        assertEquals(0, reference.releasePeer(pointer));
        assertEquals(before + 1, TavrinHooks.destroyedNativeHeapPeers());
        // Released already: refused, not deleted twice.
        IllegalStateException e = assertThrows(IllegalStateException.class, () -> reference.releasePeer(pointer));
        assertEquals("Released native peer", e.getMessage());
        assertEquals(before + 1, TavrinHooks.destroyedNativeHeapPeers());
        assertEquals(0, reference.releasePeer(0));
    }

    @Test
    void comPeersCountTheirReferencesUntilTheLastReleaseDestroysThem() {
        long live = TavrinHooks.liveCOMObjects();
        IUnknownReference reference = new IUnknownReference();
        IUnknown peer = new IUnknown(reference);
        long pointer = TavrinHooks.newCOMObject();
        TavrinHooks.setCOMPeer(peer, pointer);
        assertEquals(live + 1, TavrinHooks.liveCOMObjects());

        assertEquals(2, peer.AddRef());
        assertEquals(3, peer.AddRef());
        assertEquals(2, reference.releasePeer(pointer));
        assertEquals(1, reference.releasePeer(pointer));
        assertEquals(0, reference.releasePeer(pointer));
        assertEquals(live, TavrinHooks.liveCOMObjects());

        // The object is gone: its address is refused rather than called through.
        assertEquals("Released COM peer", assertThrows(IllegalStateException.class, peer::AddRef).getMessage());
        assertThrows(IllegalStateException.class, () -> reference.releasePeer(pointer));
        assertEquals("Null COM peer", assertThrows(IllegalStateException.class, () -> reference.releasePeer(0)).getMessage());
        assertThrows(IllegalStateException.class, new IUnknown(null)::AddRef);
        assertThrows(IllegalStateException.class, new IUnknown(new IUnknownReference())::AddRef);
    }

    /** A reference look-alike outside the hierarchy: same field and method, wrong class. */
    static class ForeignReference {
        public long peer;
        public void setPeer(long peer) { this.peer = peer; }
    }

    @Test
    void initRefusesClassesOutsideTheReferenceHierarchyAndKeepsTheEarlierIds() {
        for (Class<?> wrong : new Class<?>[] {ForeignReference.class, int.class, Object.class, Peer.class}) {
            assertThrows(IllegalArgumentException.class, () -> Peer.init(wrong), wrong.getName());
            Peer peer = new Peer(new PeerReference());
            TavrinHooks.setNativePeer(peer, 1234);
            assertEquals(1234, peer.reference.peer);
            assertEquals(1234, TavrinHooks.getNativePeer(peer));
        }
        // A subclass is a reference class: its inherited field serves every reference.
        Peer.init(IUnknownReference.class);
        Peer peer = new Peer(new PeerReference());
        TavrinHooks.setNativePeer(peer, 77);
        assertEquals(77, TavrinHooks.getNativePeer(peer));
        Peer.init(PeerReference.class);
    }

    /**
     * Handles are bare addresses: once a new object takes a released object's
     * address, the stale handle reaches the new object. Shown where the
     * allocator hands the address straight back (not under AddressSanitizer,
     * which holds freed memory back).
     */
    @Test
    void aReleasedHandleWhoseAddressANewObjectTookReachesThatObject() {
        IUnknownReference reference = new IUnknownReference();
        long released = TavrinHooks.newCOMObject();
        assertEquals(0, reference.releasePeer(released));
        long newer = TavrinHooks.newCOMObject();
        assumeTrue(newer == released, "the allocator did not reuse the address");
        assertEquals(2, new IUnknown(referenceTo(released)).AddRef(), "the new object's count, not refused");
        assertEquals(1, reference.releasePeer(newer));
        assertEquals(0, reference.releasePeer(newer));
    }

    static IUnknownReference referenceTo(long pointer) {
        IUnknownReference reference = new IUnknownReference();
        reference.peer = pointer;
        return reference;
    }

    @Test
    void initWithoutAReferenceClassRaises() {
        assertThrows(NullPointerException.class, () -> Peer.init(null));
        // The earlier IDs stay usable.
        Peer peer = new Peer(new PeerReference());
        TavrinHooks.setNativePeer(peer, 99);
        assertEquals(99, TavrinHooks.getNativePeer(peer));
    }
}
