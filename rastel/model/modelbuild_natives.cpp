// JNI native of Java class `j` that builds a model from Java's arrays.
#include <jni.h>

#include "rastel/canvas/memorypool.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/modelbinding.h"
#include "rastel/model/modelbuild.h"

using namespace rastel;

namespace {

// Every array argument of Java_j_ZA is held through an arrayelements pinned with pinmode::abort.
template <class T>
using pin = arrayelements<T, pinmode::abort>;

template <class T>
inputarray<T> viewof(const pin<T>& pinned) {
    // The third field records whether Java passed an array at all, which lets the input checks
    // tell a null array from an empty one.
    return {pinned.elements, pinned.length(), pinned.array != nullptr};
}

}  // namespace

extern "C" {

// Builds a model from the arrays and binds it; the old model, if any, goes
// once the new one is bound. Unread arguments: the first, the byte array
// after the alphas and the byte after the face labels.
JNIEXPORT void JNICALL Java_j_ZA(JNIEnv* env, jobject self, jint, jobject pool, jint vertexcount,
                                 jint normalcount, jintArray x, jintArray y, jintArray z, jintArray vertexlabels,
                                 jshortArray vertexmasks, jint facecount, jshortArray cornera,
                                 jshortArray cornerb, jshortArray cornerc, jbyteArray facetypes, jbyteArray,
                                 jbyteArray facealphas, jbyteArray facespaces, jshortArray facehsl,
                                 jshortArray facetextures, jintArray facelabels, jbyte, jshortArray facemasks,
                                 jint spacecount, jbyteArray spacekinds, jshortArray spacepoint1,
                                 jshortArray spacepoint2, jshortArray spacepoint3, jintArray spacesize1,
                                 jintArray spacesize2, jintArray spacesize3, jbyteArray spaceangles,
                                 jbyteArray spacerotations, jintArray spaceoffset1, jintArray spaceoffset2,
                                 jintArray spaceoffset3, jintArray triangleindices, jint trianglecount,
                                 jint extraindexcount, jint functionmask, jint flags, jint lightnessscale,
                                 jint contrast, jintArray billboards) {
    nativeframe(env, [&] {
        // Pinned in argument order, released in reverse when the body leaves.
        pin<jint> px(x), py(y), pz(z), pvertexlabels(vertexlabels);
        pin<jshort> pvertexmasks(vertexmasks), pa(cornera), pb(cornerb), pc(cornerc);
        pin<jbyte> ptypes(facetypes), palphas(facealphas), pspaces(facespaces);
        pin<jshort> phsl(facehsl), ptextures(facetextures);
        pin<jint> pfacelabels(facelabels);
        pin<jshort> pmasks(facemasks);
        pin<jbyte> pkinds(spacekinds);
        pin<jshort> ppoint1(spacepoint1), ppoint2(spacepoint2), ppoint3(spacepoint3);
        pin<jint> psize1(spacesize1), psize2(spacesize2), psize3(spacesize3);
        pin<jbyte> pangles(spaceangles), protations(spacerotations);
        pin<jint> poffset1(spaceoffset1), poffset2(spaceoffset2), poffset3(spaceoffset3);
        // The billboard definitions are pinned last, so they are released first.
        pin<jint> pindices(triangleindices), pbillboards(billboards);

        // modelinput only points into the pinned elements, so it is valid only inside this lambda,
        // while the pins still hold.
        modelinput in;
        // The arena is the memorypool bound to the pool object, and it is resolved before any
        // array is checked.
        in.manager = &requirenativeid<javaclass::fa, memorypool>(env, pool);
        in.vertexcount = vertexcount;
        in.normalcount = normalcount;
        in.x = viewof(px);
        in.y = viewof(py);
        in.z = viewof(pz);
        in.vertexlabels = viewof(pvertexlabels);
        in.vertexmasks = viewof(pvertexmasks);
        in.facecount = facecount;
        in.corners[0] = viewof(pa);
        in.corners[1] = viewof(pb);
        in.corners[2] = viewof(pc);
        in.facetypes = viewof(ptypes);
        in.facealphas = viewof(palphas);
        in.facespaces = viewof(pspaces);
        in.facehsl = viewof(phsl);
        in.facetextures = viewof(ptextures);
        in.facelabels = viewof(pfacelabels);
        in.facemasks = viewof(pmasks);
        // spacecount and the space arrays describe the planar spaces whose points are checked for
        // the mapped faces once the faces are ordered.
        in.spacecount = spacecount;
        in.spacekinds = viewof(pkinds);
        in.spacepoints[0] = viewof(ppoint1);
        in.spacepoints[1] = viewof(ppoint2);
        in.spacepoints[2] = viewof(ppoint3);
        in.spacesizes[0] = viewof(psize1);
        in.spacesizes[1] = viewof(psize2);
        in.spacesizes[2] = viewof(psize3);
        in.spaceangles = viewof(pangles);
        in.spacerotations = viewof(protations);
        in.spaceoffsets[0] = viewof(poffset1);
        in.spaceoffsets[1] = viewof(poffset2);
        in.spaceoffsets[2] = viewof(poffset3);
        in.triangleindices = viewof(pindices);
        in.trianglecount = trianglecount;
        in.extraindexcount = extraindexcount;
        // The casts keep the bits as they are: a jint of -1 becomes 0xFFFFFFFF.
        in.functionmask = static_cast<uint32_t>(functionmask);
        in.flags = static_cast<uint32_t>(flags);
        in.lightnessscale = lightnessscale;
        in.contrast = contrast;
        in.billboards = viewof(pbillboards);
        // buildmodel runs in full before bindmodel is called; if a check or an allocation throws,
        // bindmodel is never reached and self keeps its old model. Otherwise the new model is
        // stored first and the old one is destroyed after.
        bindmodel(env, self, buildmodel(in));
    });
}

}  // extern "C"
