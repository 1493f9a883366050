// A random walk of copies and edits over a few models sharing one arena,
// against a plain reference: each model's positions, colour codes and
// alphas are shared reference arrays, which a copy shares or takes through
// the spare by the mask's rules, and an edit changes for every holder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "modelfixture.h"
#include "rastel/model/functionmask.h"
#include "rastel/util/memorymanager/memoryblock.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

// One array's contents; models holding the same pointer share one block.
template <class T>
using refarray = std::shared_ptr<std::vector<T>>;

// Reference twin of one model: the three arrays the walk tracks, the function mask it was last
// copied with, and whether it has arrays at all.
struct refmodel {
    refarray<float> positions;  // four floats per vertex
    // One 16-bit colour code per face, seeded from the fourth value of each face in base().
    refarray<uint16_t> fhsl;
    // One alpha byte per face.
    refarray<uint8_t> alphas;
    // The mask of the last copy; it decides which edits the walk may apply to this model and
    // bounds the mask of any copy taken from it.
    uint32_t mask = 0;
    bool built = false;  // has arrays (an empty model has none)
};

// Sizes of base(), used as the element counts for every reference array and comparison.
constexpr int32_t vertices = 8, faces = 4;
// Vertex label groups, which cover each of the 8 vertices once; kind 3 edits move the group whose
// index is the label.
const std::vector<std::vector<uint16_t>> vertexlabels = {{0, 1, 2}, {3, 4}, {5, 6, 7}};
// Face label groups for the alpha animation of kind 5 edits.
const std::vector<std::vector<uint16_t>> facelabels = {{0, 1}, {2, 3}};

// The spare's array is reused when it holds enough and is not the source's;
// else a new one. Spare and target then hold it, with the source's contents.
template <class T>
void makeprivate(refarray<T>& target, refarray<T>& spare, const refarray<T>& source, size_t n) {
    // The source's contents are read before the spare may be replaced; a source without this array
    // yields n zeros.
    const std::vector<T> contents = source ? *source : std::vector<T>(n, T(0));
    // The spare's array is not reused when it is the source's: writing into it would change the
    // source too. For example, a spare that took the base's block through an earlier share gets a
    // new array here.
    if (!spare || spare->size() < n || spare == source) spare = std::make_shared<std::vector<T>>(n);
    // Target and spare both end up holding the array, so the sharing checks expect their blocks to
    // be one.
    target = spare;
    std::copy(contents.begin(), contents.begin() + ptrdiff_t(n), target->begin());
}

// Mirrors model::copy on the reference: an array whose private bit is set goes through
// makeprivate, and any other array is shared with the source by pointer.
void copyreference(refmodel& source, refmodel& target, refmodel& spare, uint32_t mask) {
    // Without this snapshot, a spare that is also the source would have its pointer replaced by
    // makeprivate while the source's pointer is still being read and compared.
    const refmodel from = source;  // source, target and spare may be one model
    // 4 * vertices = 32 floats.
    if (mask & FM_PRIVATE_POSITIONS) makeprivate(target.positions, spare.positions, from.positions, 4 * vertices);
    else target.positions = from.positions;
    if (mask & FM_PRIVATE_FHSL) makeprivate(target.fhsl, spare.fhsl, from.fhsl, faces);
    else target.fhsl = from.fhsl;
    if (mask & FM_PRIVATE_ALPHAS) makeprivate(target.alphas, spare.alphas, from.alphas, faces);
    else target.alphas = from.alphas;
    // Recorded so that later edits and copies from this model follow the same mask.
    target.mask = mask;
    target.built = true;
}

// Checks that a handle is null exactly when the reference has no array, then compares the first n
// elements. The ASSERTs return from this void helper at the first mismatch.
template <class T>
void expectarray(const allocatedmemory& actual, const refarray<T>& expected, size_t n, const char* what, int step) {
    ASSERT_EQ(actual.isnull(), !expected) << what << " at step " << step;
    if (!expected) return;
    const T* data = actual.as<T>();
    for (size_t i = 0; i < n; ++i) ASSERT_EQ((*expected)[i], data[i]) << what << "[" << i << "] at step " << step;
}

class copywalk : public ::testing::Test {
protected:
    texturecontext context;  // the tables
    // One 64 KiB arena for every model and label group made by base().
    memorymanager arena{1 << 16};

    // Builds the walk's model 0: eight vertices at (v, 2v - 5, v squared, 1), for example v = 3
    // gives (3, 1, 9, 1), four faces with their codes and alphas, and both label groups.
    ownedmodel base() {
        meshspec spec;
        for (int v = 0; v < vertices; ++v) spec.positions.push_back({float(v), float(2 * v - 5), float(v * v), 1});
        spec.faces = {{0, 1, 2, 0x1040}, {2, 3, 4, 0x2050}, {4, 5, 6, 0x1040}, {5, 6, 7, 0x3060}};
        spec.facealphas = true;
        // A full mask, so any mask narrowed to the base's mask is accepted by model::copy.
        spec.functionmask = 0xFFFFFFFFu;
        ownedmodel m = buildmesh(arena, spec);
        // Face alphas 0, 40, 80 and 120.
        for (int f = 0; f < faces; ++f) m->facealphadata()[f] = uint8_t(40 * f);
        m->vertexlabels = group(vertexlabels);
        m->facelabels = group(facelabels);
        return m;
    }
    labelgroup group(const std::vector<std::vector<uint16_t>>& labels) { return buildlabels(arena, labels); }
};

TEST_F(copywalk, copiesandeditsfollowtheshareandprivaterules) {
    // Compared at the end, so every block taken during the walk must be freed once its last holder
    // is gone.
    const int32_t startallocated = totalallocated;
    // A fixed seed makes every run take the same walk.
    std::mt19937 random(20261217);
    // pick(n) is uniform on 0..n-1; chance(p) is true with p percent probability.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    // Model 0 is the base: it is never a copy target and never reset, so a built source always
    // exists.
    constexpr int models = 5;
    std::vector<ownedmodel> actual;
    std::vector<refmodel> expected(models);
    actual.push_back(base());
    // The reference takes its own copies of the base's arrays, read straight from the model after
    // buildmesh.
    expected[0] = {std::make_shared<std::vector<float>>(actual[0]->positions.as<float>(),
                                                        actual[0]->positions.as<float>() + 4 * vertices),
                   std::make_shared<std::vector<uint16_t>>(actual[0]->fhsldata(), actual[0]->fhsldata() + faces),
                   std::make_shared<std::vector<uint8_t>>(actual[0]->facealphadata(), actual[0]->facealphadata() + faces),
                   0xFFFFFFFFu, true};
    // Models 1 to 4 start empty; their default references have no arrays and built false.
    for (int i = 1; i < models; ++i) actual.emplace_back(createmodel());

    // Copy masks are drawn only from these bits; copyreference then tests them against
    // FM_PRIVATE_POSITIONS, FM_PRIVATE_FHSL and FM_PRIVATE_ALPHAS.
    const uint32_t bits[] = {FM_CHANGE_X, FM_CHANGE_Y, FM_CHANGE_Z, FM_MIRROR, FM_ANIMATE_VERTICES,
                             FM_ANIMATE_COLOURS, FM_ANIMATE_ALPHA, FM_RECOLOUR, FM_ANIMATE_NORMALS, FM_GETSHADOW};
    // Counted to check at the end that both kinds of step happened often.
    int copies = 0, edits = 0;
    for (int step = 0; step < 3000; ++step) {
        const int m = pick(models);
        refmodel& r = expected[size_t(m)];
        model& a = *actual[size_t(m)];
        // Steps 96, 193, 290 and so on reset the chosen model, unless it is the base.
        if (step % 97 == 96 && m != 0) {
            // Now and then a model is destroyed and made empty again.
            actual[size_t(m)].reset(createmodel());
            // The reference drops its pointers as well, so arrays shared with other models stay
            // alive only through those models.
            r = refmodel();
        } else if (m != 0 && (chance(40) || !r.built)) {
            // m is the target; the source has arrays (the base, model 0,
            // keeps its full mask), the spare is any model.
            int s = chance(40) ? 0 : pick(models);
            while (!expected[size_t(s)].built) s = pick(models);
            // The spare is the source 30% of the time, the target 28% (0.7 times 0.4), and
            // otherwise any model, including the base or an empty one.
            const int spare = chance(30) ? s : chance(40) ? m : pick(models);
            uint32_t mask = 0;
            for (uint32_t bit : bits)
                if (chance(70)) mask |= bit;
            // Narrowed to the source's mask because model::copy refuses a mask with bits the
            // source lacks, as copywideningtherefusesandleavesthetarget shows.
            mask &= expected[size_t(s)].mask;
            // The fifth argument varies at random; lighting is not prepared.
            model::copy(*actual[size_t(s)], a, *actual[size_t(spare)], mask, chance(50), false);
            copyreference(expected[size_t(s)], r, expected[size_t(spare)], mask);
            ++copies;
        } else {
            // An edit the model's mask allows.
            const int kind = pick(6);
            // Offsets in -3..3.
            const int32_t dx = pick(7) - 3, dy = pick(7) - 3, dz = pick(7) - 3;
            // Writes go into the shared reference array, so every model holding it sees the edit,
            // just as a shared block would in the real models.
            std::vector<float>& p = *r.positions;
            // Translation needs all three change bits, because it moves x, y and z.
            if (kind == 0 && (r.mask & (FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z)) ==
                                 (FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z)) {
                a.translate(dx, dy, dz);
                for (int v = 0; v < vertices; ++v) {
                    p[4 * v] = p[4 * v] + float(dx), p[4 * v + 1] = p[4 * v + 1] + float(dy);
                    p[4 * v + 2] = p[4 * v + 2] + float(dz);
                }
            } else if (kind == 1 && (r.mask & FM_CHANGE_Y) != 0) {
                // factor is in 64..255, against the neutral 128 passed for x and z.
                const int32_t factor = 64 + pick(192);
                a.scale(128, factor, 128);
                // 0.0078125 is 1/128. For factor 192, f is 1.5, and y = -5 becomes floor(-7.5) =
                // -8.
                const float f = float(factor) * 0.0078125f;
                for (int v = 0; v < vertices; ++v) p[4 * v + 1] = std::floor(p[4 * v + 1] * f);
            } else if (kind == 2 && (r.mask & FM_MIRROR) != 0) {
                a.mirror();
                for (int v = 0; v < vertices; ++v) p[4 * v + 2] = -p[4 * v + 2];
            } else if (kind == 3 && (r.mask & FM_ANIMATE_VERTICES) != 0) {
                // Animation type 1 moves the vertices of one label by (dx, dy, dz).
                const int32_t label = pick(3);
                a.animate(1, &label, 1, dx, dy, dz, 0, false);
                for (uint16_t v : vertexlabels[size_t(label)]) {
                    p[4 * v] = p[4 * v] + float(dx), p[4 * v + 1] = p[4 * v + 1] + float(dy);
                    p[4 * v + 2] = p[4 * v + 2] + float(dz);
                }
            } else if (kind == 4 && (r.mask & FM_RECOLOUR) != 0) {
                // from is taken from an existing face, so at least one face matches; to is the low
                // 16 bits of the generator's next value.
                const uint16_t from = (*r.fhsl)[size_t(pick(faces))], to = uint16_t(random() & 0xFFFF);
                a.recolour(from, to);
                for (uint16_t& h : *r.fhsl)
                    if (h == from) h = to;
            } else if (kind == 5 && (r.mask & FM_ANIMATE_ALPHA) != 0) {
                const int32_t label = pick(2);
                // Animation type 5 adds 8 * dx to the label's face alphas, clamped to 0..255; for
                // example 120 with dx = 3 gives 144, and 0 with dx = -2 gives 0.
                a.animate(5, &label, 1, dx, 0, 0, 0, false);
                for (uint16_t f : facelabels[size_t(label)]) {
                    int32_t value = (*r.alphas)[f] + 8 * dx;
                    (*r.alphas)[f] = uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
                }
            } else {
                // Nothing was applied, so the step is not counted and the checks are skipped.
                continue;
            }
            ++edits;
        }

        // Every model against the reference: contents, and which blocks are one.
        ASSERT_TRUE(arena.isvalid()) << "step " << step;
        // Each model is compared with its reference, and each pair of models is checked to share a
        // block exactly when their references share a pointer.
        for (int i = 0; i < models; ++i) {
            const model& x = *actual[size_t(i)];
            const refmodel& e = expected[size_t(i)];
            // An empty model used only as a spare holds blocks without a manager.
            if (e.built) {
                ASSERT_TRUE(x.isvalid()) << "model " << i << " at step " << step;
            }
            expectarray(x.positions, e.positions, 4 * vertices, "positions", step);
            expectarray(x.fhsl, e.fhsl, faces, "fhsl", step);
            expectarray(x.facealphas, e.alphas, faces, "alphas", step);
            for (int k = 0; k < models; ++k) {
                const model& y = *actual[size_t(k)];
                const refmodel& f = expected[size_t(k)];
                // Sharing is compared only when both models hold the array.
                const bool positions = e.positions && f.positions, fhsl = e.fhsl && f.fhsl,
                           alphas = e.alphas && f.alphas;
                EXPECT_TRUE(!positions || (e.positions == f.positions) == (x.positions.block == y.positions.block))
                    << "positions of " << i << " and " << k << " at step " << step;
                EXPECT_TRUE(!fhsl || (e.fhsl == f.fhsl) == (x.fhsl.block == y.fhsl.block))
                    << "fhsl of " << i << " and " << k << " at step " << step;
                EXPECT_TRUE(!alphas || (e.alphas == f.alphas) == (x.facealphas.block == y.facealphas.block))
                    << "alphas of " << i << " and " << k << " at step " << step;
                // Stops at the first failure rather than repeating it for every later pair and
                // step.
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    // Each count must pass 500 of the 3000 steps, so both copies and edits are exercised.
    EXPECT_GT(copies, 500);
    EXPECT_GT(edits, 500);
    // Destroys every model, releasing each block's last holder.
    actual.clear();
    EXPECT_EQ(startallocated, totalallocated) << "every block freed with its last holder";
}

}  // namespace
