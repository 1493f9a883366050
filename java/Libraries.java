/** Loads the project's libraries by the absolute paths the launcher passes as system properties. */
public final class Libraries {
    private Libraries() {}

    private static boolean rastel, tavrin, quildx, gorvin;

    public static synchronized void rastel() {
        if (!rastel) { System.load(path("rastel")); rastel = true; }
    }

    public static synchronized void tavrin() {
        if (!tavrin) { System.load(path("tavrin")); tavrin = true; }
    }

    public static synchronized void quildx() {
        tavrin();
        if (!quildx) { System.load(path("quildx")); quildx = true; }
    }

    public static synchronized void gorvin() {
        tavrin();
        if (!gorvin) { System.load(path("gorvin")); gorvin = true; }
    }

    public static String path(String name) {
        String p = System.getProperty(name + ".lib");
        if (p == null) throw new IllegalStateException("system property " + name + ".lib is not set");
        return p;
    }
}
