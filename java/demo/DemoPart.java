/** One piece of the demo scene: built once, drawn every frame, released at the end. */
interface DemoPart extends AutoCloseable {
    /** The share of the frame a part's time counts toward. */
    enum Stage {
        GROUND("ground"), MODELS("models"), OVERLAY("2D");

        final String label;

        Stage(String label) { this.label = label; }
    }

    String name();

    Stage stage();

    /**
     * The rectangles (x, y, width, height) outside which the part changes no
     * pixel: the 3D view for the 3D parts.
     */
    default java.util.List<int[]> areas() { return java.util.List.of(DemoScene.VIEWPORT); }

    /** Draws the part into the scene's bound canvas for the given frame. */
    void draw(DemoScene scene, int frame);

    @Override
    void close();
}
