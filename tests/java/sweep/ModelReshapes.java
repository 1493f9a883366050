import java.util.Map;

/**
 * Lifetime sequences (PoolLifetimes) in which Java, called back by a native
 * working on a model, copies into that model or drops its arrays.
 */
final class ModelReshapes {
    private ModelReshapes() {}

    static void register(Map<String, PoolLifetimes.Sequence> sequences) {}
}
