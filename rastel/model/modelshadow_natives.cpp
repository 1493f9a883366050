// JNI native of Java class `j` that takes the model's shadow.
#include <memory>

#include "rastel/canvas/shadowholder.h"
#include "rastel/jni/binding.h"
#include "rastel/model/modelnative.h"
#include "rastel/model/modelshadow.h"

using namespace rastel;

// The passed `u` when its shadow was reused (one whose nativeid is 0 counts
// as none), a new `u` for a new shadow, null for a model without faces.
extern "C" JNIEXPORT jobject JNICALL Java_j_p(JNIEnv* env, jobject self, jobject old) {
    return onmodel<jobject>(env, self, [&](model& m) -> jobject {
        shadow* reuse = old != nullptr ? needsdata(getnativeid<javaclass::u, shadow>(env, old)) : nullptr;
        shadow* made = getshadow(m, reuse);
        if (made == nullptr) return nullptr;
        if (made == reuse) return old;
        return wrapshadow(env, std::unique_ptr<shadow>(made));
    });
}
