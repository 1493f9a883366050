#include "rastel/canvas/rendercontext.h"

#include <cstring>

#include "platform/support/jnisupport.h"
#include "rastel/canvas/crashsupport.h"
#include "rastel/canvas/javacallbacks.h"
#include "rastel/canvas/memorypool.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/tables.h"
#include "rastel/jni/callbackcount.h"
#include "rastel/jni/nativeframe.h"

namespace rastel {

rendercontext* currentcontext = nullptr;
rendercontext* firstcontext = nullptr;
javacallbackmethods callbackmethods;

namespace {

void setidentity(float* matrix) {
    for (int row = 0; row < 4; ++row) _mm_store_ps(matrix + 4 * row, identityrows[row].load());
}

}  // namespace

bool lookupcallbackmethods(JNIEnv* env) {
    jclass cls = env->FindClass("ia");
    if (cls == nullptr) return false;
    javacallbackmethods found;
    found.textureinfo = env->GetMethodID(cls, "sa", "(S)Z");
    if (found.textureinfo != nullptr) found.texture = env->GetMethodID(cls, "IA", "(S)Z");
    if (found.texture != nullptr) found.space = env->GetMethodID(cls, "l", "()V");
    if (found.space != nullptr) found.newobject = env->GetMethodID(cls, "U", "()Ljava/lang/Object;");
    env->DeleteLocalRef(cls);
    if (found.newobject == nullptr) return false;
    callbackmethods = found;
    return true;
}

rendercontext::rendercontext(JNIEnv* env, jobject javaia, jobject texturesource)
    : javavm(nullptr), javaobject(nullptr), pool(nullptr), textures(nullptr),
      renderstates{&renderstates, &renderstates}, width(0), height(0), colourbuffer(nullptr),
      depthbuffer(nullptr), boundsprite(nullptr), bounddepthtarget(nullptr), clipleft(0),
      cliptop(0), clipright(0), clipbottom(0), sundirection{0.0f, 0.0f, 0.0f}, suncolour{0, 0, 0},
      sunlit(0.69921875f), sunback(1.2f), ambient(1.15234375f), fogdistance(255.0f),
      fogcolour(0), savedfogcolour(0), heightblendenabled(false), heightblendoffset(0.0f),
      heightblendscale(0.0f), shadowslopex(0), shadowslopez(0), shadowshift(3), lightcount(0),
      lightattenuation{0.0f, 0.0f, 0.0f, 0.0f}, lightcolours{0, 0, 0, 0} {
    setidentity(viewmatrix);
    setidentity(projectionmatrix);
    setidentity(viewprojection);

    installcrashhandler(env);
    if (env != nullptr) {
        bool ok = env->GetJavaVM(&javavm) == JNI_OK;
        if (ok) ok = (javaobject = env->NewWeakGlobalRef(javaia)) != nullptr;
        if (!ok) {
            releasejavaside(env);
            throw jnisupport::javapending{};
        }
    }
    buildtrigtables();
    buildhsltable();
    if (env != nullptr && texturesource != nullptr) {
        try {
            textures = createtexturecache(env, texturesource);
        } catch (...) {
            releasejavaside(env);
            throw;
        }
    }
    // A missing callback must fail here, not when a draw first calls back.
    if (env != nullptr && !lookupcallbackmethods(env)) {
        releasejavaside(env);
        throw jnisupport::javapending{};
    }
    // Flush-to-zero and denormals-are-zero are the native frame's to set: it
    // turns them on for every native and gives Java its own MXCSR back.

    // Linked last: a construction that failed leaves nothing behind.
    nextcontext = firstcontext;
    if (firstcontext != nullptr) firstcontext->prevcontext = this;
    firstcontext = this;
}

rendercontext::~rendercontext() {
    JNIEnv* env = nullptr;
    if (javavm != nullptr && javavm->GetEnv(reinterpret_cast<void**>(&env), jniversion) != JNI_OK)
        env = nullptr;
    releasejavaside(env);
    // Render states still linked here would otherwise unlink through this
    // freed record when Java destroys them later.
    detachrenderstates(*this);
    // Pools made under this context ask nobody for room from now on.
    detachpools(*this);
    if (currentcontext == this) currentcontext = nullptr;
    if (prevcontext != nullptr) prevcontext->nextcontext = nextcontext;
    else firstcontext = nextcontext;
    if (nextcontext != nullptr) nextcontext->prevcontext = prevcontext;
}

void rendercontext::releasejavaside(JNIEnv* env) {
    uninstallcrashhandler();
    if (env != nullptr && javaobject != nullptr) env->DeleteWeakGlobalRef(javaobject);
    javaobject = nullptr;
    if (textures != nullptr) destroytexturecache(textures);
    textures = nullptr;
}

namespace {

// The calling thread's JNIEnv and a live local reference to the context's
// Java object, or nothing: no VM (a context made without Java), a collected
// object, or a Java exception already pending from an earlier callback.
struct callbacktarget {
    JNIEnv* env = nullptr;
    jobject object = nullptr;

    callbacktarget(JavaVM* vm, jweak weak) {
        if (vm == nullptr || weak == nullptr) return;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), jniversion) != JNI_OK) {
            env = nullptr;
            return;
        }
        if (env->ExceptionCheck()) return;
        object = env->NewLocalRef(weak);
    }
    ~callbacktarget() {
        if (object != nullptr) env->DeleteLocalRef(object);
    }
    explicit operator bool() const { return object != nullptr; }
};

// A callback that threw answered nothing; checking here also meets the JNI
// checker's demand for a check before the caller's next JNI call.
bool asktexturesource(const callbacktarget& target, jmethodID method, int16_t textureid) {
    javacallscope scope;
    const bool answered = target.env->CallBooleanMethod(target.object, method, jint(textureid)) == JNI_TRUE;
    return !target.env->ExceptionCheck() && answered;
}

}  // namespace

bool rendercontext::requesttextureinfo(int16_t textureid) {
    callbacktarget target(javavm, javaobject);
    callbackcount inprogress(callbacks);
    if (!target) return false;
    return asktexturesource(target, callbackmethods.textureinfo, textureid);
}

bool rendercontext::requesttexture(int16_t textureid) {
    callbacktarget target(javavm, javaobject);
    callbackcount inprogress(callbacks);
    if (!target) return false;
    return asktexturesource(target, callbackmethods.texture, textureid);
}

jobject rendercontext::createjavaobject() {
    callbacktarget target(javavm, javaobject);
    callbackcount inprogress(callbacks);
    if (!target) return nullptr;
    javacallscope scope;
    jobject created = target.env->CallObjectMethod(target.object, callbackmethods.newobject);
    if (target.env->ExceptionCheck()) return nullptr;
    return created;
}

void rendercontext::requestspace() {
    callbacktarget target(javavm, javaobject);
    callbackcount inprogress(callbacks);
    if (!target) return;
    javacallscope scope;
    target.env->CallVoidMethod(target.object, callbackmethods.space);
}

bool rendercontext::isvalid() const {
    // The render-state list is a proper circle through the head.
    const renderstatelink* head = &renderstates;
    const renderstatelink* link = head;
    int steps = 0;
    do {
        if (link->next == nullptr || link->next->prev != link) return false;
        link = link->next;
        if (++steps > (1 << 24)) return false;
    } while (link != head);
    for (link = head->next; link != head; link = link->next)
        if (static_cast<const renderstate*>(link)->context != this) return false;
    // The clip never leaves the bound target once a target was bound.
    if (clipleft < 0 || cliptop < 0) return false;
    if (colourbuffer != nullptr || depthbuffer != nullptr) {
        if (clipright > width || clipbottom > height) return false;
        if (width < 0 || height < 0) return false;
    }
    return lightcount <= 4;
}

}  // namespace rastel
