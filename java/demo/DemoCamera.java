/**
 * The camera: a slow arc around the middle of the scene. Matrices are 16
 * floats row by row acting on row vectors (translation in elements 12 to 14).
 * World y points down; the eye space has x right, y down and z into the
 * screen, so depth grows with z.
 */
final class DemoCamera {
    static final float NEAR = 50f, FAR = 4000f;

    final float[] view = new float[16];
    final float[] projection = new float[16];
    final float[] eye = new float[3];

    /** Places the camera for frame of frames, looking at the given point from the given distance and height. */
    void place(int frame, int frames, float[] target, float distance, float height, int viewWidth, int viewHeight) {
        double t = frames <= 1 ? 0 : (double) frame / (frames - 1);
        double angle = Math.toRadians(-35 + 55 * t);
        eye[0] = target[0] + (float) (Math.sin(angle) * distance);
        eye[1] = target[1] - height;
        eye[2] = target[2] - (float) (Math.cos(angle) * distance);
        lookAt(eye, target);
        perspective(60f, (float) viewWidth / viewHeight);
    }

    private void lookAt(float[] from, float[] to) {
        float[] f = normalise(new float[] {to[0] - from[0], to[1] - from[1], to[2] - from[2]});
        float[] right = normalise(cross(new float[] {0, 1, 0}, f));
        float[] down = cross(f, right);
        for (int i = 0; i < 3; i++) {
            view[4 * i] = right[i];
            view[4 * i + 1] = down[i];
            view[4 * i + 2] = f[i];
            view[4 * i + 3] = 0;
        }
        view[12] = -dot(from, right);
        view[13] = -dot(from, down);
        view[14] = -dot(from, f);
        view[15] = 1;
    }

    /** Eye depth NEAR maps to -1, FAR to 1; clip w is the eye depth. */
    private void perspective(float fovY, float aspect) {
        float sy = (float) (1 / Math.tan(Math.toRadians(fovY) / 2));
        java.util.Arrays.fill(projection, 0);
        projection[0] = sy / aspect;
        projection[5] = sy;
        projection[10] = (FAR + NEAR) / (FAR - NEAR);
        projection[11] = 1;
        projection[14] = -2 * FAR * NEAR / (FAR - NEAR);
    }

    /** A model transform: turn about the vertical axis by angle (radians), then move to (x, y, z). */
    static float[] placement(double angle, float x, float y, float z) {
        float c = (float) Math.cos(angle), s = (float) Math.sin(angle);
        return new float[] {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1};
    }

    private static float[] cross(float[] a, float[] b) {
        return new float[] {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    }

    private static float dot(float[] a, float[] b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

    private static float[] normalise(float[] v) {
        float l = (float) Math.sqrt(dot(v, v));
        return new float[] {v[0] / l, v[1] / l, v[2] / l};
    }
}
