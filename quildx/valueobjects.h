// Java value objects: ordinary Java objects whose fields bear the Direct3D
// member names, copied to and from the records field by field through JNI.
// Classes and field IDs are looked up on every call and never kept.
#pragma once
#include <jni.h>

#include <cstdint>
#include <span>

#include "platform/d3d9/d3d9.h"

namespace quildx {

using namespace d3d9;

enum class fieldkind : uint8_t {
    int32,    // "I": a 32-bit member, signed or not, as the same 32 bits
    float32,  // "F"
    boolean,  // "Z": a BOOL, 1 or 0 from Java, its low byte to Java
    int64,    // "J": the whole 64-bit member
    string,   // "Ljava/lang/String;": a NUL-terminated character array
};

// One Java field and the record member it travels with.
struct fieldmap {
    const char* name;
    const char* signature;
    uint32_t offset;
    uint32_t size;
    fieldkind kind;
};

extern const fieldmap PRESENT_PARAMETERS_FIELDS[13];
extern const fieldmap ADAPTER_IDENTIFIER_FIELDS[9];
extern const fieldmap CAPS_FIELDS[65];
extern const fieldmap VSHADERCAPS_FIELDS[4];
extern const fieldmap PSHADERCAPS_FIELDS[5];
extern const fieldmap DISPLAYMODE_FIELDS[4];

// Copy the listed fields in order between `record` and `object` of class
// `type`. Stop at the first field the class lacks (or a string that cannot be
// made), leaving JNI's exception pending and calling JNI no further: false.
bool writefields(JNIEnv* env, jobject object, jclass type, const void* record, std::span<const fieldmap> fields);
bool readfields(JNIEnv* env, jobject object, jclass type, void* record, std::span<const fieldmap> fields);

// The thirteen present-parameter fields; hDeviceWindow is left alone. False
// when the object has no class or lacks a field.
bool ReadPresentParameters(JNIEnv* env, D3DPRESENT_PARAMETERS& record, jobject object);
bool WritePresentParameters(JNIEnv* env, const D3DPRESENT_PARAMETERS& record, jobject object);

// S_OK, or E_FAIL when the object (or a capabilities sub-object) is missing,
// has no class, or lacks a field. The capabilities write nothing unless both
// sub-objects are there.
HRESULT WriteAdapterIdentifier(JNIEnv* env, const D3DADAPTER_IDENTIFIER9& record, jobject object);
HRESULT WriteCaps(JNIEnv* env, const D3DCAPS9& record, jobject object);
HRESULT WriteDisplayMode(JNIEnv* env, const D3DDISPLAYMODE& record, jobject object);

// A Java string from the bytes of a character array up to its NUL (or its
// end): UTF-8 when the bytes are valid UTF-8, otherwise one character per
// byte (Latin-1). Null with an exception pending when JNI cannot make it.
jstring javastring(JNIEnv* env, const char* bytes, size_t capacity);

}  // namespace quildx
