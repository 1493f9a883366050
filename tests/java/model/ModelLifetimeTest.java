import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;

/** A model's binding to its Java object: made, replaced and destroyed. */
class ModelLifetimeTest {
    @Test
    void emptyModelIsBoundAndDestroyed() {
        j model = new j();
        model.k(0);
        assertNotEquals(0, model.nativeid);
        assertEquals(0, model.nativeid % 16, "the record is 16-byte aligned");
        model.o(0);
        assertEquals(0, model.nativeid);
        model.o(0);
        assertEquals(0, model.nativeid);
    }

    @Test
    void destroyingANeverBuiltModelOnlyStoresZero() {
        j model = new j();
        model.o(0);
        assertEquals(0, model.nativeid);
    }

    @Test
    void makingAgainReplacesTheModel() {
        j model = new j();
        model.k(0);
        model.k(0);
        assertNotEquals(0, model.nativeid);
        model.o(0);
        assertEquals(0, model.nativeid);
    }
}
