// A fake VM whose texture requests reach the test: a context made over it
// calls `texturerequest` for each texture its cache misses, as Java's
// texture source runs inside the callback and may load the texture and
// allocate or free native memory before it answers.
#pragma once
#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <functional>

#include "support/fakejni.h"

class callingjava : public fakejni {
public:
    std::function<bool(int16_t id)> texturerequest;  // Java's answer; unset: nothing supplied
    int requests = 0;

    callingjava() {
        functions.NewLocalRef = [](JNIEnv*, jobject object) -> jobject { return object; };
        functions.CallBooleanMethodV = [](JNIEnv* e, jobject, jmethodID, va_list arguments) -> jboolean {
            auto* self = static_cast<callingjava*>(of(e));
            const auto id = static_cast<int16_t>(va_arg(arguments, jint));
            ++self->requests;
            return self->texturerequest && self->texturerequest(id) ? JNI_TRUE : JNI_FALSE;
        };
    }
};
