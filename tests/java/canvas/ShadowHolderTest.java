import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;

/** The Java holder of a shadow: destroying an empty holder only stores 0 again. */
class ShadowHolderTest {
    @Test
    void destroyingAnUnboundHolderStoresZero() {
        u holder = new u();
        holder.o(0);
        assertEquals(0, holder.nativeid);
        holder.o(0);
        assertEquals(0, holder.nativeid);
    }
}
