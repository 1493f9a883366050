import java.lang.reflect.Method;

/** The exported names the JVM looks up for a native method. */
final class JniNames {
    private JniNames() {}

    static String shortName(Method m) {
        return "Java_" + mangle(m.getDeclaringClass().getName()) + "_" + mangle(m.getName());
    }

    static String longName(Method m) {
        StringBuilder sig = new StringBuilder();
        for (Class<?> p : m.getParameterTypes()) sig.append(descriptor(p));
        return shortName(m) + "__" + mangle(sig.toString());
    }

    private static String descriptor(Class<?> c) {
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == short.class) return "S";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == boolean.class) return "Z";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        return "L" + c.getName().replace('.', '/') + ";";
    }

    static String mangle(String s) {
        StringBuilder b = new StringBuilder();
        for (char ch : s.toCharArray()) {
            if (ch == '.' || ch == '/') b.append('_');
            else if (ch == '_') b.append("_1");
            else if (ch == ';') b.append("_2");
            else if (ch == '[') b.append("_3");
            else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) b.append(ch);
            else b.append(String.format("_0%04x", (int) ch));
        }
        return b.toString();
    }
}
