// Test-only natives over the Direct3D 9 stand-in that libquildx.so links: the
// call log, failure injection, adapter contents and device state.
#include <jni.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/standin.h"
#include "quildx/devicecontext.h"

using namespace d3d9;

namespace {

// Turns a Java long back into a pointer through uintptr_t, with no check that it points at a T.
template <class T>
T* object(jlong handle) { return reinterpret_cast<T*>(static_cast<uintptr_t>(handle)); }

// The value a capabilities member holds after fillCapsByName: FNV-1a of its
// name ("VS20Caps.NumTemps" for a sub-record member).
uint32_t namehash(const char* name) {
    // 32-bit FNV-1a: start from the offset basis, then XOR each byte and multiply by the prime,
    // wrapping modulo 2^32. The uint8_t cast keeps bytes of 0x80 and above from being
    // sign-extended.
    uint32_t h = 2166136261u;
    for (; *name; ++name) h = (h ^ uint8_t(*name)) * 16777619u;
    return h;
}
// Reducing below 100000 and adding 0.5 gives a value a float holds exactly and that is never a
// whole number. For example, a hash of 4000012345 becomes 12345.5.
float namefloat(const char* name) { return float(namehash(name) % 100000u) + 0.5f; }

// X-macro list of the integer members of D3DCAPS9. Each name listed here is assigned by
// fillCapsByName.
#define CAPS_INTS(X) X(DeviceType) X(AdapterOrdinal) X(Caps) X(Caps2) X(Caps3) X(PresentationIntervals) X(CursorCaps) X(DevCaps) X(PrimitiveMiscCaps) X(RasterCaps) X(ZCmpCaps) X(SrcBlendCaps) X(DestBlendCaps) X(AlphaCmpCaps) X(ShadeCaps) X(TextureCaps) X(TextureFilterCaps) X(CubeTextureFilterCaps) X(VolumeTextureFilterCaps) X(TextureAddressCaps) X(VolumeTextureAddressCaps) X(LineCaps) X(MaxTextureWidth) X(MaxTextureHeight) X(MaxVolumeExtent) X(MaxTextureRepeat) X(MaxTextureAspectRatio) X(MaxAnisotropy) X(StencilCaps) X(FVFCaps) X(TextureOpCaps) X(MaxTextureBlendStages) X(MaxSimultaneousTextures) X(VertexProcessingCaps) X(MaxActiveLights) X(MaxUserClipPlanes) X(MaxVertexBlendMatrices) X(MaxVertexBlendMatrixIndex) X(MaxPrimitiveCount) X(MaxVertexIndex) X(MaxStreams) X(MaxStreamStride) X(VertexShaderVersion) X(MaxVertexShaderConst) X(PixelShaderVersion) X(DevCaps2) X(MasterAdapterOrdinal) X(AdapterOrdinalInGroup) X(NumberOfAdaptersInGroup) X(DeclTypes) X(NumSimultaneousRTs) X(StretchRectFilterCaps) X(VertexTextureFilterCaps) X(MaxVShaderInstructionsExecuted) X(MaxPShaderInstructionsExecuted) X(MaxVertexShader30InstructionSlots) X(MaxPixelShader30InstructionSlots) 
// Float members, which receive namefloat instead of namehash.
#define CAPS_FLOATS(X) X(MaxVertexW) X(GuardBandLeft) X(GuardBandTop) X(GuardBandRight) X(GuardBandBottom) X(ExtentsAdjust) X(MaxPointSize) X(PixelShader1xMaxValue) 
// Members present in both shader sub-records, so fillCapsByName expands this list twice.
#define SHADER_INTS(X) X(Caps) X(DynamicFlowControlDepth) X(NumTemps) X(StaticFlowControlDepth)

// Zero-fills the whole field first, then copies at most capacity bytes. For example, a 5-byte
// array in a 512-byte field leaves bytes 5 to 511 zero. A source of capacity bytes or more is
// truncated and leaves no zero terminator.
void copybytes(JNIEnv* env, char* to, size_t capacity, jbyteArray from) {
    std::memset(to, 0, capacity);
    jsize length = std::min<jsize>(env->GetArrayLength(from), jsize(capacity));
    env->GetByteArrayRegion(from, 0, length, reinterpret_cast<jbyte*>(to));
}

// Reinterprets each uint32_t as a jint, so values of 2^31 and above appear negative in Java.
jintArray intarray(JNIEnv* env, const uint32_t* values, jsize count) {
    jintArray out = env->NewIntArray(count);
    env->SetIntArrayRegion(out, 0, count, reinterpret_cast<const jint*>(values));
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_reset(JNIEnv*, jclass) { standin::reset(); }

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_setAvailable(JNIEnv*, jclass, jboolean available) {
    standin::setavailable(available);
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_startLog(JNIEnv*, jclass) { standin::startlog(); }

// Each log entry becomes the method name followed by its arguments in decimal, separated by
// spaces. For example, method SetRenderState with arguments {7, 1} becomes "SetRenderState 7 1".
JNIEXPORT jobjectArray JNICALL Java_testhooks_QuildxHooks_calls(JNIEnv* env, jclass) {
    const auto& calls = standin::calls();
    jobjectArray out = env->NewObjectArray(jsize(calls.size()), env->FindClass("java/lang/String"), nullptr);
    for (size_t i = 0; i < calls.size(); ++i) {
        std::string line = calls[i].method;
        for (uint64_t a : calls[i].args) line += " " + std::to_string(a);
        jstring text = env->NewStringUTF(line.c_str());
        env->SetObjectArrayElement(out, jsize(i), text);
        // Dropping each string's local reference inside the loop keeps a long log from piling up
        // local references.
        env->DeleteLocalRef(text);
    }
    return out;
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_failNext(JNIEnv* env, jclass, jstring method, jint result,
                                                           jint times) {
    // The UTF characters are released right after failnext returns, so they are valid only during
    // that call.
    const char* chars = env->GetStringUTFChars(method, nullptr);
    standin::failnext(chars, result, times);
    env->ReleaseStringUTFChars(method, chars);
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_setQueryRounds(JNIEnv*, jclass, jint rounds) {
    standin::setqueryrounds(rounds);
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_setPitchAlignment(JNIEnv*, jclass, jint bytes) {
    standin::setpitchalignment(UINT(bytes));
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_addAdapter(JNIEnv*, jclass) {
    // Appends a copy of the default adapter after any existing ones.
    standin::adapters().push_back(standin::defaultadapter());
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_setAdapterStrings(JNIEnv* env, jclass, jbyteArray driver,
                                                                    jbyteArray description, jbyteArray name) {
    // Only adapter 0 is changed. at(0) throws std::out_of_range when the list is empty.
    D3DADAPTER_IDENTIFIER9& id = standin::adapters().at(0).identifier;
    copybytes(env, id.Driver, sizeof id.Driver, driver);
    copybytes(env, id.Description, sizeof id.Description, description);
    copybytes(env, id.DeviceName, sizeof id.DeviceName, name);
}

// Every listed member of adapter 0's caps gets a value derived from its own name, so the Java side
// can compute each expected value independently. The sub-record prefix makes a name shared by
// VS20Caps and PS20Caps hash to two different values.
JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_fillCapsByName(JNIEnv*, jclass) {
    D3DCAPS9& c = standin::adapters().at(0).caps;
// #m turns the member name into the string that is hashed. Adjacent literals join the sub-record
// prefix, as in "VS20Caps." "NumTemps".
#define INT_BY_NAME(m) c.m = namehash(#m);
#define FLOAT_BY_NAME(m) c.m = namefloat(#m);
#define VS_BY_NAME(m) c.VS20Caps.m = namehash("VS20Caps." #m);
#define PS_BY_NAME(m) c.PS20Caps.m = namehash("PS20Caps." #m);
    CAPS_INTS(INT_BY_NAME)
    CAPS_FLOATS(FLOAT_BY_NAME)
    SHADER_INTS(VS_BY_NAME)
    SHADER_INTS(PS_BY_NAME)
    PS_BY_NAME(NumInstructionSlots)
}

JNIEXPORT jlong JNICALL Java_testhooks_QuildxHooks_deviceOf(JNIEnv*, jclass, jlong context) {
    // Reads the Device pointer held by the DeviceContext at the given address.
    return jlong(reinterpret_cast<uintptr_t>(object<quildx::DeviceContext>(context)->Device));
}

JNIEXPORT jint JNICALL Java_testhooks_QuildxHooks_renderState(JNIEnv*, jclass, jlong device, jint id) {
    return jint(standin::state(object<IDirect3DDevice9>(device)).renderstates[id]);
}

JNIEXPORT jintArray JNICALL Java_testhooks_QuildxHooks_viewport(JNIEnv* env, jclass, jlong device) {
    const D3DVIEWPORT9& v = standin::state(object<IDirect3DDevice9>(device)).viewport;
    // MinZ and MaxZ travel as their raw float bits so the Java side can compare them exactly. For
    // example, 1.0f arrives as 1065353216.
    uint32_t words[6] = {v.X, v.Y, v.Width, v.Height, std::bit_cast<uint32_t>(v.MinZ), std::bit_cast<uint32_t>(v.MaxZ)};
    return intarray(env, words, 6);
}

JNIEXPORT jint JNICALL Java_testhooks_QuildxHooks_refcount(JNIEnv*, jclass, jlong handle) {
    return jint(standin::refcount(object<IUnknown>(handle)));
}

JNIEXPORT jlong JNICALL Java_testhooks_QuildxHooks_createIndexBuffer(JNIEnv*, jclass, jlong device) {
    IDirect3DIndexBuffer9* buffer = nullptr;
    // A 64-byte buffer of 16-bit indices, which holds 32 indices. The HRESULT is ignored, so a
    // failed creation leaves buffer null and returns 0.
    object<IDirect3DDevice9>(device)->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
    return jlong(reinterpret_cast<uintptr_t>(buffer));
}

JNIEXPORT void JNICALL Java_testhooks_QuildxHooks_release(JNIEnv*, jclass, jlong handle) {
    object<IUnknown>(handle)->Release();
}

JNIEXPORT jlong JNICALL Java_testhooks_QuildxHooks_address(JNIEnv* env, jclass, jobject buffer) {
    // GetDirectBufferAddress gives null for a buffer that is not direct, which returns 0.
    return jlong(reinterpret_cast<uintptr_t>(env->GetDirectBufferAddress(buffer)));
}

// A light record's 26 words: Type, then every float member's bits in order.
JNIEXPORT jintArray JNICALL Java_testhooks_QuildxHooks_lightRecord(JNIEnv* env, jclass, jlong light) {
    // Ties the word count of 26 to the struct's size at compile time. The record is then read
    // straight from the given address.
    static_assert(sizeof(D3DLIGHT9) == 26 * 4);
    return intarray(env, object<uint32_t>(light), 26);
}

// The light the device holds at an index, as lightRecord; null when none.
JNIEXPORT jintArray JNICALL Java_testhooks_QuildxHooks_deviceLight(JNIEnv* env, jclass, jlong device, jint index) {
    const auto& lights = standin::state(object<IDirect3DDevice9>(device)).lights;
    auto found = lights.find(DWORD(index));
    // An index the device has no light for returns null rather than an array.
    if (found == lights.end()) return nullptr;
    return intarray(env, reinterpret_cast<const uint32_t*>(&found->second), 26);
}

JNIEXPORT jfloatArray JNICALL Java_testhooks_QuildxHooks_shaderConstants(JNIEnv* env, jclass, jlong device,
                                                                         jboolean pixel, jint start, jint count) {
    const standin::devicestate& d = standin::state(object<IDirect3DDevice9>(device));
    // Each register holds four floats, stored in a map keyed by flat float index.
    const auto& registers = pixel ? d.pixelconstants : d.vertexconstants;
    jfloatArray out = env->NewFloatArray(count * 4);
    for (jint i = 0; i < count * 4; ++i) {
        // Register start covers keys start*4 to start*4+3. For example, start 2 with count 1 reads
        // keys 8 to 11.
        auto found = registers.find(UINT(start * 4 + i));
        // A key that was never set reads -1.0f.
        jfloat value = found == registers.end() ? -1.0f : found->second;
        env->SetFloatArrayRegion(out, i, 1, &value);
    }
    return out;
}

JNIEXPORT jintArray JNICALL Java_testhooks_QuildxHooks_shaderTokens(JNIEnv* env, jclass, jlong shader) {
    // The token list is copied into a vector, and intarray reinterprets each DWORD as a jint.
    std::vector<DWORD> tokens = standin::shadertokens(object<IUnknown>(shader));
    return intarray(env, tokens.data(), jsize(tokens.size()));
}

JNIEXPORT jint JNICALL Java_testhooks_QuildxHooks_declarationLength(JNIEnv*, jclass, jlong declaration) {
    return jint(standin::declarationelements(object<IDirect3DVertexDeclaration9>(declaration)).size());
}

JNIEXPORT jint JNICALL Java_testhooks_QuildxHooks_presents(JNIEnv*, jclass, jlong chain) {
    return standin::presents(object<IDirect3DSwapChain9>(chain));
}

}  // extern "C"
