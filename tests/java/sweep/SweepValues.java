
import java.util.SplittableRandom;

/**
 * The arguments of the sweep by Java type: the hostile kinds (each tried alone
 * at every position) and ordinary values that keep the rest of a call sane.
 */
final class SweepValues {
    private SweepValues() {}

    static final int[] HOSTILE_INTS = {0, -1, 1, Integer.MIN_VALUE, Integer.MAX_VALUE, 1 << 24, -(1 << 24), 65536, 4097};
    static final float[] HOSTILE_FLOATS = {Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY,
            Float.MAX_VALUE, -Float.MAX_VALUE, 0f, -0f, Float.MIN_VALUE, 1e9f};
    static final short[] HOSTILE_SHORTS = {Short.MIN_VALUE, Short.MAX_VALUE, -1, 0};
    static final byte[] HOSTILE_BYTES = {Byte.MIN_VALUE, Byte.MAX_VALUE, -1, 0};
    /** Lengths of the hostile arrays (null is tried besides). */
    static final int[] HOSTILE_LENGTHS = {0, 1, 3};
    /** Ordinary arrays are long enough for any ordinary size or offset. */
    static final int ORDINARY_LENGTH = 1 << 12;

    /** The built-in hostile kinds of a type; null when the table must supply them. */
    static Object[] hostile(Class<?> type) {
        if (type == int.class) return box(HOSTILE_INTS);
        if (type == float.class) {
            Object[] out = new Object[HOSTILE_FLOATS.length];
            for (int i = 0; i < out.length; i++) out[i] = HOSTILE_FLOATS[i];
            return out;
        }
        if (type == short.class) {
            Object[] out = new Object[HOSTILE_SHORTS.length];
            for (int i = 0; i < out.length; i++) out[i] = HOSTILE_SHORTS[i];
            return out;
        }
        if (type == byte.class) {
            Object[] out = new Object[HOSTILE_BYTES.length];
            for (int i = 0; i < out.length; i++) out[i] = HOSTILE_BYTES[i];
            return out;
        }
        if (type == boolean.class) return new Object[] {true, false};
        if (type.isArray()) {
            Object[] out = new Object[HOSTILE_LENGTHS.length + 1];
            for (int i = 0; i < HOSTILE_LENGTHS.length; i++) out[i] = array(type, HOSTILE_LENGTHS[i], null);
            out[HOSTILE_LENGTHS.length] = null;
            return out;
        }
        if (type == long.class) return new Object[] {0L};
        if (!type.isPrimitive()) return new Object[] {null};
        return null;
    }

    /** An ordinary value of a built-in type; null when the table must supply one. */
    static Object ordinary(Class<?> type, SplittableRandom random) {
        if (type == int.class) return random.nextInt(0, 48);
        if (type == float.class) return (float) random.nextDouble(-64, 64);
        if (type == short.class) return (short) random.nextInt(-1, 200);
        if (type == byte.class) return (byte) random.nextInt(-128, 128);
        if (type == boolean.class) return random.nextBoolean();
        if (type.isArray()) return array(type, ORDINARY_LENGTH, random);
        return null;
    }

    /** A fresh array of the type: zeros, or small random values when random is given. */
    static Object array(Class<?> type, int length, SplittableRandom random) {
        Class<?> element = type.getComponentType();
        Object array = java.lang.reflect.Array.newInstance(element, length);
        if (random == null) return array;
        for (int i = 0; i < length; i++) {
            int value = random.nextInt(0, 64);
            if (element == int.class) ((int[]) array)[i] = value;
            else if (element == short.class) ((short[]) array)[i] = (short) value;
            else if (element == byte.class) ((byte[]) array)[i] = (byte) value;
            else if (element == float.class) ((float[]) array)[i] = value;
        }
        return array;
    }

    static Object[] box(int... values) {
        Object[] out = new Object[values.length];
        for (int i = 0; i < values.length; i++) out[i] = values[i];
        return out;
    }

    static Object[] box(long... values) {
        Object[] out = new Object[values.length];
        for (int i = 0; i < values.length; i++) out[i] = values[i];
        return out;
    }
}
