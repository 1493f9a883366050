// Just enough of a Java VM for the texture cache outside a JVM: the calls it
// makes to keep and drop its weak reference to the texture source, counted.
#pragma once
#include <jni.h>

#include <cstdint>
#include <set>

class fakejava {
public:
    fakejava() {
        functions.GetJavaVM = [](JNIEnv* env, JavaVM** vm) -> jint {
            *vm = owner(env)->javavm();
            return JNI_OK;
        };
        functions.NewWeakGlobalRef = [](JNIEnv* env, jobject object) -> jweak {
            fakejava* self = owner(env);
            if (object == nullptr) return nullptr;
            jweak ref = reinterpret_cast<jweak>(self->nextref += 16);
            self->liveweak.insert(ref);
            return ref;
        };
        functions.DeleteWeakGlobalRef = [](JNIEnv* env, jweak ref) {
            fakejava* self = owner(env);
            if (self->liveweak.erase(ref) == 0) ++self->baddeletes;
        };
        invoke.GetEnv = [](JavaVM* vm, void** env, jint) -> jint {
            fakejava* self = owner(vm);
            ++self->getenvcalls;
            *env = self->jnienv();
            return JNI_OK;
        };
        envbox.env.functions = &functions;
        envbox.self = this;
        vmbox.vm.functions = &invoke;
        vmbox.self = this;
    }
    fakejava(const fakejava&) = delete;
    fakejava& operator=(const fakejava&) = delete;

    // Stands for a Java object handed to native code.
    jobject object() { return reinterpret_cast<jobject>(&objectstandin); }

    JNIEnv* jnienv() { return &envbox.env; }
    JavaVM* javavm() { return &vmbox.vm; }

    std::set<jweak> liveweak;
    int getenvcalls = 0;
    int baddeletes = 0;

private:
    // Standard-layout boxes: the JNI pointer is their first member.
    struct { JNIEnv env; fakejava* self; } envbox;
    struct { JavaVM vm; fakejava* self; } vmbox;
    template <class box> static fakejava* ownerof(void* first) { return static_cast<box*>(first)->self; }
    static fakejava* owner(JNIEnv* e) { return ownerof<decltype(envbox)>(e); }
    static fakejava* owner(JavaVM* v) { return ownerof<decltype(vmbox)>(v); }

    JNINativeInterface_ functions{};
    JNIInvokeInterface_ invoke{};
    uintptr_t nextref = 0x1000;
    int objectstandin = 0;
};
