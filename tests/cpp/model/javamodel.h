// Java's arguments of a model construction as vectors (nullopt: a null Java
// array), turned into the construction's input.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "rastel/model/modelbuild.h"
#include "rastel/model/modelinput.h"
#include "rastel/util/memorymanager/memorymanager.h"

// An empty optional stands for a null Java array, while an engaged empty vector stands for a
// non-null array of length 0.
template <class T>
using javaarray = std::optional<std::vector<T>>;

// The coordinate, corner and hsl arrays start as non-null empty arrays and the rest start null.
// vertex, face and space append to them, give starts an optional per-face array, and input wraps
// everything as views for the construction.
struct javamodel {
    int32_t vertexcount = 0, normalcount = 0;
    // vertex pushes into these without checking, so they start engaged.
    javaarray<int32_t> x{std::vector<int32_t>{}}, y{std::vector<int32_t>{}}, z{std::vector<int32_t>{}};
    javaarray<int32_t> vertexlabels;
    javaarray<int16_t> vertexmasks;
    int32_t facecount = 0;
    // face writes to all three corners and to facehsl without checking, so they start engaged.
    javaarray<int16_t> corners[3] = {std::vector<int16_t>{}, std::vector<int16_t>{}, std::vector<int16_t>{}};
    // These stay null until give starts them, and face lengthens them only once they exist.
    javaarray<int8_t> facetypes, facealphas, facespaces;
    javaarray<int16_t> facehsl{std::vector<int16_t>{}};
    javaarray<int16_t> facetextures;
    javaarray<int32_t> facelabels;
    javaarray<int16_t> facemasks;
    int32_t spacecount = 0;
    javaarray<int8_t> spacekinds;
    javaarray<int16_t> spacepoints[3];
    javaarray<int32_t> spacesizes[3];
    javaarray<int8_t> spaceangles, spacerotations;
    javaarray<int32_t> spaceoffsets[3];
    javaarray<int32_t> triangleindices;
    int32_t trianglecount = 0, extraindexcount = 0;
    uint32_t functionmask = 0, flags = 0;
    int32_t lightnessscale = 128, contrast = 768;
    javaarray<int32_t> billboards;

    // A vertex below normalcount (faces may use it).
    int32_t vertex(int32_t vx, int32_t vy, int32_t vz) {
        x->push_back(vx);
        y->push_back(vy);
        z->push_back(vz);
        // Both counts move together, so every added vertex lies below normalcount; the third call
        // returns 2 and leaves both counts at 3.
        normalcount = ++vertexcount;
        return vertexcount - 1;
    }
    // A face; the per-face arrays that are given grow with it (their values
    // default to 0, textures to -1).
    int32_t face(int a, int b, int c, int16_t hsl = 0) {
        corners[0]->push_back(int16_t(a));
        corners[1]->push_back(int16_t(b));
        corners[2]->push_back(int16_t(c));
        facehsl->push_back(hsl);
        // Null arrays are skipped, so every per-face array that has been given keeps exactly
        // facecount entries.
        for (auto* bytes : {&facetypes, &facealphas, &facespaces})
            if (*bytes) (*bytes)->push_back(0);
        if (facetextures) facetextures->push_back(-1);
        if (facemasks) facemasks->push_back(0);
        return facecount++;
    }
    // Starts one of the optional per-face arrays, zero (textures -1) for the faces so far.
    template <class T>
    void give(javaarray<T>& array, T fill = 0) { array = std::vector<T>(size_t(facecount), fill); }

    // The view points into the vector's storage, so appending after input can reallocate and leave
    // earlier views pointing at freed memory.
    template <class T>
    static rastel::inputarray<T> view(const javaarray<T>& array) {
        // A null array becomes a default inputarray, while an empty non-null one keeps its length
        // of 0 and the true flag.
        if (!array) return {};
        return {array->data(), int32_t(array->size()), true};
    }

    rastel::modelinput input(rastel::memorymanager* manager) const {
        rastel::modelinput in;
        in.manager = manager;
        in.vertexcount = vertexcount;
        in.normalcount = normalcount;
        in.x = view(x);
        in.y = view(y);
        in.z = view(z);
        in.vertexlabels = view(vertexlabels);
        in.vertexmasks = view(vertexmasks);
        in.facecount = facecount;
        for (int k = 0; k < 3; ++k) {
            in.corners[k] = view(corners[k]);
            in.spacepoints[k] = view(spacepoints[k]);
            in.spacesizes[k] = view(spacesizes[k]);
            in.spaceoffsets[k] = view(spaceoffsets[k]);
        }
        in.facetypes = view(facetypes);
        in.facealphas = view(facealphas);
        in.facespaces = view(facespaces);
        in.facehsl = view(facehsl);
        in.facetextures = view(facetextures);
        in.facelabels = view(facelabels);
        in.facemasks = view(facemasks);
        in.spacecount = spacecount;
        in.spacekinds = view(spacekinds);
        in.spaceangles = view(spaceangles);
        in.spacerotations = view(spacerotations);
        in.triangleindices = view(triangleindices);
        in.trianglecount = trianglecount;
        in.extraindexcount = extraindexcount;
        in.functionmask = functionmask;
        in.flags = flags;
        in.lightnessscale = lightnessscale;
        in.contrast = contrast;
        in.billboards = view(billboards);
        return in;
    }

    // One texture space of every array, appended.
    int32_t space(int8_t kind, int16_t p1, int16_t p2, int16_t p3, int32_t s1 = 0, int32_t s2 = 0, int32_t s3 = 0,
                  int8_t angle = 0, int8_t rotation = 0, int32_t o1 = 0, int32_t o2 = 0, int32_t o3 = 0) {
        // The first call engages each space array, and all twelve grow together, so each keeps
        // spacecount entries.
        auto add = [](auto& array, auto value) {
            if (!array) array.emplace();
            array->push_back(value);
        };
        add(spacekinds, kind);
        add(spacepoints[0], p1);
        add(spacepoints[1], p2);
        add(spacepoints[2], p3);
        add(spacesizes[0], s1);
        add(spacesizes[1], s2);
        add(spacesizes[2], s3);
        add(spaceangles, angle);
        add(spacerotations, rotation);
        add(spaceoffsets[0], o1);
        add(spaceoffsets[1], o2);
        add(spaceoffsets[2], o3);
        // The index is that of the new space, taken before the count is raised.
        return spacecount++;
    }
};
