// JNI natives of Java class `na`, the ground, and the two height queries that
// native callers make with an `na` object. The point-light natives live in
// groundlight_natives.cpp.
#include <jni.h>

#include <cstring>
#include <memory>
#include <new>

#include "rastel/canvas/memorypool.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/shadowholder.h"
#include "rastel/ground/genericground.h"
#include "rastel/ground/ground.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/objectinuse.h"
#include "rastel/jni/replacenativeid.h"

using namespace rastel;

namespace {

ground& requireground(JNIEnv* env, jobject self) { return requirenativeid<javaclass::na, ground>(env, self); }

// One element of a Java int[][] as a local reference released with the scope.
class introw {
public:
    introw(JNIEnv* env, jobjectArray rows, int32_t index)
        : env(env), row(static_cast<jintArray>(env->GetObjectArrayElement(rows, index))) {}
    ~introw() {
        if (row != nullptr) env->DeleteLocalRef(row);
    }
    introw(const introw&) = delete;
    introw& operator=(const introw&) = delete;

    JNIEnv* env;
    jintArray row;
};

// Java's heights arrays need `count` rows of at least `length` ints each:
// NullPointerException for a null array or row, ArrayIndexOutOfBoundsException
// for too few or too short, before anything is pinned.
void checkgridrows(JNIEnv* env, jobjectArray rows, int64_t count, int64_t length) {
    if (rows == nullptr) throw new NullPointerException();
    checkrange(0, count, env->GetArrayLength(rows));
    for (int32_t g = 0; g < count; ++g) {
        introw element(env, rows, g);
        if (element.row == nullptr) throw new NullPointerException();
        checkrange(0, length, env->GetArrayLength(element.row));
    }
}

// Row g of the Java array becomes elements g * length .. of the flat copy,
// one row pinned at a time.
void flattenrows(JNIEnv* env, jobjectArray rows, int32_t count, int32_t length, int32_t* flat) {
    for (int32_t g = 0; g < count; ++g) {
        introw element(env, rows, g);
        arrayelements<jint, pinmode::abort> pinned(element.row);
        std::memcpy(flat + static_cast<int64_t>(g) * length, pinned.elements, static_cast<size_t>(length) * 4);
    }
}

std::unique_ptr<int32_t[]> scratchints(int64_t count) {
    std::unique_ptr<int32_t[]> scratch(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
    if (scratch == nullptr) throw new OutOfMemory("native(SIA)");
    return scratch;
}

}  // namespace

extern "C" {

// Builds width x height tiles over heights[x][z] (and vertex normals from
// normalheights), x in 0..width, z in 0..height. Everything is checked before
// a ground this object already holds is released.
JNIEXPORT void JNICALL Java_na_b(JNIEnv* env, jobject self, jint, jobject pool, jint width, jint height,
                                 jobjectArray heights, jobjectArray normalheights, jint tilesize, jint,
                                 jint flags) {
    nativeframe(env, [&] {
        memorypool& memory = requirenativeid<javaclass::fa, memorypool>(env, pool);
        if (width < 0 || height < 0) throw new IllegalArgumentException("Negative ground size");
        // Once checked against Java arrays, both counts fit in 31 bits.
        checkgridrows(env, heights, int64_t(width) + 1, int64_t(height) + 1);
        checkgridrows(env, normalheights, int64_t(width) + 1, int64_t(height) + 1);
        const int32_t rows = width + 1, rowlength = height + 1;

        const int64_t vertices = int64_t(rows) * rowlength;
        std::unique_ptr<int32_t[]> flatheights = scratchints(vertices);
        std::unique_ptr<int32_t[]> flatnormals = scratchints(vertices);
        flattenrows(env, heights, rows, rowlength, flatheights.get());
        flattenrows(env, normalheights, rows, rowlength, flatnormals.get());

        destroyandunbind<javaclass::na>(env, self, getnativeid<javaclass::na, ground>(env, self));
        // The build may ask Java for room, and Java may bind another ground
        // to this object meanwhile: that one goes once this one is bound.
        replacenativeid<javaclass::na>(
            env, self,
            std::make_unique<ground>(&memory, width, height, flatheights.get(), flatnormals.get(), tilesize,
                                     static_cast<uint32_t>(flags)));
    });
}

// Destroys the ground and stores 0; again, or never built: stores 0 only.
JNIEXPORT void JNICALL Java_na_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        destroyandunbind<javaclass::na>(env, self, getnativeid<javaclass::na, ground>(env, self));
    });
}

// Builds the complex tile (row, column); the arrays stay pinned while texture
// descriptions may be asked of Java, so none is pinned critically. Refused
// while another native in progress holds the ground: it may be reading the
// tile this one replaces.
JNIEXPORT void JNICALL Java_na_NA(JNIEnv* env, jobject self, jint row, jint column, jintArray xs, jintArray ys,
                                  jintArray zs, jintArray blends, jintArray colours, jintArray mapcolours,
                                  jintArray textures, jintArray texturesizes, jint colour, jint useblends, jint,
                                  jboolean flag) {
    nativeframe(env, [&] {
        ground& owner = requireground(env, self);
        refusereshape(owner);
        using pin = arrayelements<jint, pinmode::abort>;
        pin px(xs), py(ys), pz(zs), pblends(blends), pcolours(colours), pmap(mapcolours), ptextures(textures),
            psizes(texturesizes);
        auto view = [](const pin& p) { return tilearray{p.elements, p.length()}; };
        const complextiledata data{view(px),       view(py),   view(pz),        view(pblends),
                                   view(pcolours), view(pmap), view(ptextures), view(psizes)};
        owner.addcomplextile(row, column, data, useblends, static_cast<uint32_t>(colour), flag == 1);
    });
}

// Tile building is over: the vertex shades go.
JNIEXPORT void JNICALL Java_na_l(JNIEnv* env, jobject self) {
    nativeframe(env, [&] { requireground(env, self).releasevertexbytes(); });
}

JNIEXPORT void JNICALL Java_na_DA(JNIEnv* env, jobject self, jint row, jint column, jint value) {
    nativeframe(env, [&] { requireground(env, self).raiseshade(row, column, value); });
}

// Adds (ja) or takes out (GA) a shadow at world (x, y, z) of the ground-wide
// shadow map; nothing for a null or empty shadow or a ground without the map.
JNIEXPORT void JNICALL Java_na_ja(JNIEnv* env, jobject self, jobject object, jint x, jint y, jint z, jint, jint) {
    nativeframe(env, [&] {
        ground& owner = requireground(env, self);
        if (object != nullptr) owner.addshadow(needsdata(getnativeid<javaclass::u, shadow>(env, object)), x, y, z);
    });
}

JNIEXPORT void JNICALL Java_na_GA(JNIEnv* env, jobject self, jobject object, jint x, jint y, jint z, jint, jint) {
    nativeframe(env, [&] {
        ground& owner = requireground(env, self);
        if (object != nullptr) owner.removeshadow(needsdata(getnativeid<javaclass::u, shadow>(env, object)), x, y, z);
    });
}

// The outline of tile (row, column) as a shadow: null for an empty slot or a
// tile that casts none; the given object when its shadow was large enough;
// otherwise a new `u` (wrapshadow).
JNIEXPORT jobject JNICALL Java_na_h(JNIEnv* env, jobject self, jint row, jint column, jobject given) {
    return nativeframe<jobject>(env, [&]() -> jobject {
        ground& owner = requireground(env, self);
        shadow* givenshadow = given != nullptr ? needsdata(getnativeid<javaclass::u, shadow>(env, given)) : nullptr;
        genericground* tile = owner.tileat(row, column);
        if (tile == nullptr) return nullptr;
        shadow* made = tile->getshadow(owner, row, column, givenshadow);
        if (made == nullptr) return nullptr;
        if (made == givenshadow) return given;

        return wrapshadow(env, std::unique_ptr<shadow>(made));
    });
}

}  // extern "C"

// Not bound by the JVM: C++ functions whose names carry their parameter
// types, for native callers holding an `na` object.

// Height of grid vertex (row, column); 0 outside the grid.
JNIEXPORT jint SSEGROUND_GETH(JNIEnv* env, jobject object, jint row, jint column) {
    return nativeframe<jint>(env, [&] {
        const ground& owner = requireground(env, object);
        return owner.isvertex(row, column) ? owner.vertexheight(row, column) : 0;
    });
}

// Height interpolated at world (x, z); 0 outside the grid.
JNIEXPORT jint SSEGROUND_GETAVH(JNIEnv* env, jobject object, jint x, jint z) {
    return nativeframe<jint>(env, [&] { return requireground(env, object).averageheight(x, z); });
}
