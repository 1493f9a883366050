/**
 * The demo scene for the frame benchmark in bench/, which starts a JVM in its
 * own process and calls these methods through JNI: the scene is built and
 * drawn from Java exactly as the demo draws it, without a window.
 */
final class DemoBench {
    private DemoBench() {}

    private static DemoScene scene;

    /** Builds the standard scene for a camera path of frames. */
    static void open(int frames) { scene = DemoScene.standard(null, frames); }

    /** Draws one frame; returns the nanoseconds its ground and model parts took. */
    static long draw(int frame) {
        long[] stages = scene.stageNanos;
        long before = stages[DemoPart.Stage.GROUND.ordinal()] + stages[DemoPart.Stage.MODELS.ordinal()];
        scene.draw(frame);
        return stages[DemoPart.Stage.GROUND.ordinal()] + stages[DemoPart.Stage.MODELS.ordinal()] - before;
    }

    /** Nanoseconds per stage (ground, models, 2D) over every frame drawn so far. */
    static long[] stageNanos() { return scene.stageNanos.clone(); }

    static void close() {
        if (scene != null) scene.close();
        scene = null;
    }
}
