import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Runs in a child JVM started by CrashDumpTest. Faults inside the renderer by
 * handing a depth target's destroy native a bogus handle, and prints one line
 * per outcome: "caught CLASS MESSAGE".
 */
public final class CrashChild {
    private CrashChild() {}

    static final long BOGUS_HANDLE = 16;

    static void fault() {
        try {
            new o().UA(BOGUS_HANDLE, 0);
            System.out.println("no fault");
        } catch (Throwable t) {
            System.out.println("caught " + t.getClass().getName() + " " + t.getMessage());
        }
    }

    static void faultOnAnotherThread(int times) throws InterruptedException {
        Thread t = new Thread(() -> { for (int i = 0; i < times; i++) fault(); });
        t.start();
        t.join();
    }

    static ia context() {
        ia context = new ia();
        context.q(null, 0, 0);
        return context;
    }

    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "dump" -> {
                ia context = context();
                fault();
                context.o(0);
            }
            case "otherthread" -> {
                ia context = context();
                faultOnAnotherThread(1);
                context.o(0);
            }
            case "jvmworks" -> {
                ia context = context();
                javaFaultsStillWork();
                faultOnAnotherThread(100);
                fault();
                javaFaultsStillWork();
                context.o(0);
            }
            case "busy" -> {
                ia context = context();
                AtomicBoolean stop = new AtomicBoolean();
                Thread[] busy = {new Thread(() -> allocateAndThrow(stop)), new Thread(() -> allocateAndThrow(stop))};
                for (Thread t : busy) t.start();
                Thread.sleep(200);
                for (int i = 0; i < 3; i++) fault();
                stop.set(true);
                for (Thread t : busy) t.join();
                context.o(0);
            }
            case "lifecycle" -> {
                ia first = context();
                ia second = context();
                first.o(0);
                fault();  // one context still lives
                second.o(0);
                fault();  // none lives: no dump
                System.setProperty("java.io.tmpdir", args[1]);
                ia third = context();
                fault();  // the folder read the first time
                third.o(0);
            }
            default -> throw new IllegalArgumentException(args[0]);
        }
        System.out.println("done");
    }

    static volatile Object nothing;
    static volatile int zero;

    static int nullCheck(Object o) { return o.hashCode(); }

    static int divide(int a, int b) { return a / b; }

    static int recurse(int n) { return recurse(n + 1) + 1; }

    /** Compiled Java code still gets its null checks, divisions by zero and stack overflows. */
    static void javaFaultsStillWork() {
        int npes = 0, divisions = 0;
        for (int i = 0; i < 50_000; i++) {
            try { nullCheck(nothing); } catch (NullPointerException e) { npes++; }
            try { divide(i, zero); } catch (ArithmeticException e) { divisions++; }
        }
        boolean overflowed = false;
        try { recurse(0); } catch (StackOverflowError e) { overflowed = true; }
        System.out.println("java " + npes + " " + divisions + " " + overflowed);
    }

    static void allocateAndThrow(AtomicBoolean stop) {
        long n = 0;
        while (!stop.get()) {
            int[][] garbage = new int[64][];
            for (int i = 0; i < garbage.length; i++) garbage[i] = new int[256];
            try { nullCheck(nothing); } catch (NullPointerException e) { n += garbage.length; }
        }
        System.out.println("busy " + (n > 0));
    }
}
