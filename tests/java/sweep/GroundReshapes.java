import java.util.Map;

/**
 * Lifetime sequences (PoolLifetimes) in which Java, called back by a native
 * working on a ground, changes that ground's tiles or lights.
 */
final class GroundReshapes {
    private GroundReshapes() {}

    static void register(Map<String, PoolLifetimes.Sequence> sequences) {}
}
