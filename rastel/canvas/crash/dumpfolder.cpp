/*
 * Reads the minidump folder once per process: the first call sets "/tmp", marks it read, then uses
 * java.io.tmpdir when Java returns a non-empty value.
 */
#include "rastel/canvas/crash/dumpfolder.h"

#include "rastel/jni/nativeframe.h"

namespace rastel {

namespace {
std::string dumpfolder;
bool dumpfolderread = false;

// The property's value, or an empty string.
std::string readtmpdir(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    // Each failed lookup skips the rest, and each local reference made here is deleted before
    // returning.
    if (system == nullptr) return {};
    std::string folder;
    jmethodID getproperty = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring name = getproperty != nullptr ? env->NewStringUTF("java.io.tmpdir") : nullptr;
    if (name != nullptr) {
        jobject value;
        {
            javacallscope call;
            value = env->CallStaticObjectMethod(system, getproperty, name);
        }
        auto text = static_cast<jstring>(value);
        // A Java exception, a null result or an empty string all leave folder empty, so the caller
        // keeps "/tmp".
        if (text != nullptr && !env->ExceptionCheck() && env->GetStringLength(text) >= 1) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                folder = chars;
                env->ReleaseStringUTFChars(text, chars);
            }
        }
        if (value != nullptr) env->DeleteLocalRef(value);
        env->DeleteLocalRef(name);
    }
    env->DeleteLocalRef(system);
    return folder;
}
}  // namespace

const std::string& getdumpfolder(JNIEnv* env) {
    if (dumpfolderread) return dumpfolder;
    dumpfolder = "/tmp";
    // Marked read before Java is asked, so a failed lookup is never retried and later calls get
    // "/tmp".
    dumpfolderread = true;
    if (env == nullptr) return dumpfolder;  // a context made without Java, in tests
    std::string folder = readtmpdir(env);
    if (!folder.empty()) dumpfolder = std::move(folder);
    return dumpfolder;
}

}  // namespace rastel
