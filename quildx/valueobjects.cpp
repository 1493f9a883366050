// The field tables of the value objects and the table-driven transfers.
#include "quildx/valueobjects.h"

#include <cstddef>
#include <cstring>

namespace quildx {

// Builds one fieldmap entry: the Java field name and JNI signature, the member's byte offset and
// size inside the native record, and how to move it. offsetof and sizeof tie each entry to the
// record's layout at compile time.
#define QUILDX_FIELD(record, javaname, member, signature, kind) \
    {javaname, signature, offsetof(record, member), sizeof(record::member), fieldkind::kind}

// The Java field has the same name as the member, obtained by stringizing it.
#define PRESENT(member, signature, kind) QUILDX_FIELD(D3DPRESENT_PARAMETERS, #member, member, signature, kind)
// The fields are read and written in this order. A failure stops at the first field Java lacks,
// and the fields before it are already transferred.
constexpr fieldmap PRESENT_PARAMETERS_FIELDS[13] = {
    PRESENT(BackBufferWidth, "I", int32),
    PRESENT(BackBufferHeight, "I", int32),
    PRESENT(BackBufferFormat, "I", int32),
    PRESENT(BackBufferCount, "I", int32),
    PRESENT(MultiSampleType, "I", int32),
    PRESENT(MultiSampleQuality, "I", int32),
    PRESENT(SwapEffect, "I", int32),
    PRESENT(Windowed, "Z", boolean),
    PRESENT(EnableAutoDepthStencil, "Z", boolean),
    PRESENT(AutoDepthStencilFormat, "I", int32),
    PRESENT(Flags, "I", int32),
    PRESENT(FullScreen_RefreshRateInHz, "I", int32),
    PRESENT(PresentationInterval, "I", int32),
};

// Takes the Java name separately because some Java fields are spelled differently from their
// members, for example VendorID for VendorId.
#define IDENTIFIER(javaname, member, signature, kind) \
    QUILDX_FIELD(D3DADAPTER_IDENTIFIER9, javaname, member, signature, kind)
// The three string members are char arrays; their full size is passed to javastring along with the
// array.
constexpr fieldmap ADAPTER_IDENTIFIER_FIELDS[9] = {
    IDENTIFIER("Driver", Driver, "Ljava/lang/String;", string),
    IDENTIFIER("Description", Description, "Ljava/lang/String;", string),
    IDENTIFIER("DeviceName", DeviceName, "Ljava/lang/String;", string),
    IDENTIFIER("DriverVersion", DriverVersion, "J", int64),
    IDENTIFIER("VendorID", VendorId, "I", int32),
    IDENTIFIER("DeviceID", DeviceId, "I", int32),
    IDENTIFIER("SubSysID", SubSysId, "I", int32),
    IDENTIFIER("Revision", Revision, "I", int32),
    IDENTIFIER("WHQLLevel", WHQLLevel, "I", int32),
};

#define CAPS(member, signature, kind) QUILDX_FIELD(D3DCAPS9, #member, member, signature, kind)
constexpr fieldmap CAPS_FIELDS[65] = {
    CAPS(DeviceType, "I", int32),
    CAPS(AdapterOrdinal, "I", int32),
    CAPS(Caps, "I", int32),
    CAPS(Caps2, "I", int32),
    CAPS(Caps3, "I", int32),
    CAPS(PresentationIntervals, "I", int32),
    CAPS(CursorCaps, "I", int32),
    CAPS(DevCaps, "I", int32),
    CAPS(PrimitiveMiscCaps, "I", int32),
    CAPS(RasterCaps, "I", int32),
    CAPS(ZCmpCaps, "I", int32),
    CAPS(SrcBlendCaps, "I", int32),
    CAPS(DestBlendCaps, "I", int32),
    CAPS(AlphaCmpCaps, "I", int32),
    CAPS(ShadeCaps, "I", int32),
    CAPS(TextureCaps, "I", int32),
    CAPS(TextureFilterCaps, "I", int32),
    CAPS(CubeTextureFilterCaps, "I", int32),
    CAPS(VolumeTextureFilterCaps, "I", int32),
    CAPS(TextureAddressCaps, "I", int32),
    CAPS(VolumeTextureAddressCaps, "I", int32),
    CAPS(LineCaps, "I", int32),
    CAPS(MaxTextureWidth, "I", int32),
    CAPS(MaxTextureHeight, "I", int32),
    CAPS(MaxVolumeExtent, "I", int32),
    CAPS(MaxTextureRepeat, "I", int32),
    CAPS(MaxTextureAspectRatio, "I", int32),
    CAPS(MaxAnisotropy, "I", int32),
    CAPS(MaxVertexW, "F", float32),
    CAPS(GuardBandLeft, "F", float32),
    CAPS(GuardBandTop, "F", float32),
    CAPS(GuardBandRight, "F", float32),
    CAPS(GuardBandBottom, "F", float32),
    CAPS(ExtentsAdjust, "F", float32),
    CAPS(StencilCaps, "I", int32),
    CAPS(FVFCaps, "I", int32),
    CAPS(TextureOpCaps, "I", int32),
    CAPS(MaxTextureBlendStages, "I", int32),
    CAPS(MaxSimultaneousTextures, "I", int32),
    CAPS(VertexProcessingCaps, "I", int32),
    CAPS(MaxActiveLights, "I", int32),
    CAPS(MaxUserClipPlanes, "I", int32),
    CAPS(MaxVertexBlendMatrices, "I", int32),
    CAPS(MaxVertexBlendMatrixIndex, "I", int32),
    CAPS(MaxPointSize, "F", float32),
    CAPS(MaxPrimitiveCount, "I", int32),
    CAPS(MaxVertexIndex, "I", int32),
    CAPS(MaxStreams, "I", int32),
    CAPS(MaxStreamStride, "I", int32),
    CAPS(VertexShaderVersion, "I", int32),
    CAPS(MaxVertexShaderConst, "I", int32),
    CAPS(PixelShaderVersion, "I", int32),
    CAPS(PixelShader1xMaxValue, "F", float32),
    CAPS(DevCaps2, "I", int32),
    CAPS(MasterAdapterOrdinal, "I", int32),
    CAPS(AdapterOrdinalInGroup, "I", int32),
    CAPS(NumberOfAdaptersInGroup, "I", int32),
    CAPS(DeclTypes, "I", int32),
    CAPS(NumSimultaneousRTs, "I", int32),
    CAPS(StretchRectFilterCaps, "I", int32),
    CAPS(VertexTextureFilterCaps, "I", int32),
    CAPS(MaxVShaderInstructionsExecuted, "I", int32),
    CAPS(MaxPShaderInstructionsExecuted, "I", int32),
    CAPS(MaxVertexShader30InstructionSlots, "I", int32),
    CAPS(MaxPixelShader30InstructionSlots, "I", int32),
};

#define VSCAPS(member) QUILDX_FIELD(D3DVSHADERCAPS2_0, #member, member, "I", int32)
constexpr fieldmap VSHADERCAPS_FIELDS[4] = {
    VSCAPS(Caps), VSCAPS(DynamicFlowControlDepth), VSCAPS(NumTemps), VSCAPS(StaticFlowControlDepth),
};

#define PSCAPS(member) QUILDX_FIELD(D3DPSHADERCAPS2_0, #member, member, "I", int32)
constexpr fieldmap PSHADERCAPS_FIELDS[5] = {
    PSCAPS(Caps), PSCAPS(DynamicFlowControlDepth), PSCAPS(NumTemps), PSCAPS(StaticFlowControlDepth),
    PSCAPS(NumInstructionSlots),
};

#define MODE(member) QUILDX_FIELD(D3DDISPLAYMODE, #member, member, "I", int32)
constexpr fieldmap DISPLAYMODE_FIELDS[4] = {MODE(Width), MODE(Height), MODE(RefreshRate), MODE(Format)};

namespace {

// Members of these kinds have these sizes; the tables are checked once here
// so that no transfer reads or writes past a member.
constexpr bool sized(std::span<const fieldmap> fields) {
    for (const fieldmap& f : fields) {
        // int64 members must be 8 bytes, and int32, float32 and boolean members 4 bytes. A string
        // is expected to have its own size, so for strings only the nonzero test below applies.
        uint32_t expected = f.kind == fieldkind::int64 ? 8 : f.kind == fieldkind::string ? f.size : 4;
        if (f.size != expected || f.size == 0) return false;
    }
    return true;
}

// memcpy reads the member at its offset with no alignment or aliasing demands on the record. The
// size of T matches the member because sized checks every entry's size against its kind.
template <class T>
T load(const void* record, const fieldmap& f) {
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + f.offset, sizeof value);
    return value;
}

template <class T>
void store(void* record, const fieldmap& f, T value) {
    std::memcpy(static_cast<char*>(record) + f.offset, &value, sizeof value);
}

// The object's class as a local reference, or null for a null object.
jclass classof(JNIEnv* env, jobject object) { return object ? env->GetObjectClass(object) : nullptr; }

}  // namespace

// For each entry, the field ID is looked up by name and signature, then the member is read from
// record and set on object. Returns false at the first missing field or failed string, with the
// fields before it already set.
bool writefields(JNIEnv* env, jobject object, jclass type, const void* record, std::span<const fieldmap> fields) {
    for (const fieldmap& f : fields) {
        jfieldID id = env->GetFieldID(type, f.name, f.signature);
        // A null ID ends the write, and later fields are not touched.
        if (id == nullptr) return false;
        switch (f.kind) {
            case fieldkind::int32: env->SetIntField(object, id, load<int32_t>(record, f)); break;
            case fieldkind::float32: env->SetFloatField(object, id, load<float>(record, f)); break;
            // BOOL members are read as 32-bit ints, and only the low byte goes to the Java
            // boolean, so 1 gives true and 0 gives false.
            case fieldkind::boolean: env->SetBooleanField(object, id, jboolean(load<int32_t>(record, f) & 0xFF)); break;
            case fieldkind::int64: env->SetLongField(object, id, load<int64_t>(record, f)); break;
            case fieldkind::string: {
                // javastring gets the member's char array and its full size f.size; a null result
                // ends the write.
                jstring text = javastring(env, static_cast<const char*>(record) + f.offset, f.size);
                if (text == nullptr) return false;
                env->SetObjectField(object, id, text);
                // Each string's local reference is freed at once, so a record with several strings
                // does not pile up locals in the loop.
                env->DeleteLocalRef(text);
                break;
            }
        }
    }
    return true;
}

// The mirror of writefields: each Java field's value is stored into the record member at its
// offset.
bool readfields(JNIEnv* env, jobject object, jclass type, void* record, std::span<const fieldmap> fields) {
    for (const fieldmap& f : fields) {
        jfieldID id = env->GetFieldID(type, f.name, f.signature);
        if (id == nullptr) return false;
        switch (f.kind) {
            case fieldkind::int32: store<int32_t>(record, f, env->GetIntField(object, id)); break;
            case fieldkind::float32: store<float>(record, f, env->GetFloatField(object, id)); break;
            // The Java boolean becomes exactly 1 or 0 in the 32-bit member.
            case fieldkind::boolean: store<int32_t>(record, f, env->GetBooleanField(object, id) ? 1 : 0); break;
            case fieldkind::int64: store<int64_t>(record, f, env->GetLongField(object, id)); break;
            // Any string entry makes the whole read fail at that point, with earlier members
            // already stored in record.
            case fieldkind::string: return false;  // no value object reads a string
        }
    }
    return true;
}

// Checked at compile time, so a table entry whose kind does not fit its member's size stops the
// build.
static_assert(sized(PRESENT_PARAMETERS_FIELDS) && sized(ADAPTER_IDENTIFIER_FIELDS) && sized(CAPS_FIELDS) &&
              sized(VSHADERCAPS_FIELDS) && sized(PSHADERCAPS_FIELDS) && sized(DISPLAYMODE_FIELDS));

// Fills record from a Java present-parameters object, returning false for a null object or a
// missing field. Members are stored one by one, so a false return may leave record partly filled.
bool ReadPresentParameters(JNIEnv* env, D3DPRESENT_PARAMETERS& record, jobject object) {
    jclass type = classof(env, object);
    if (type == nullptr) return false;
    bool read = readfields(env, object, type, &record, PRESENT_PARAMETERS_FIELDS);
    if (read) env->DeleteLocalRef(type);
    return read;
}

// The reverse of ReadPresentParameters, with the same table and the same cases that return false.
bool WritePresentParameters(JNIEnv* env, const D3DPRESENT_PARAMETERS& record, jobject object) {
    jclass type = classof(env, object);
    if (type == nullptr) return false;
    bool written = writefields(env, object, type, &record, PRESENT_PARAMETERS_FIELDS);
    if (written) env->DeleteLocalRef(type);
    return written;
}

namespace {

// Shared by the value objects that have no sub-objects: E_FAIL for a null object or any field that
// cannot be written, else S_OK.
HRESULT writeobject(JNIEnv* env, const void* record, jobject object, std::span<const fieldmap> fields) {
    jclass type = classof(env, object);
    if (type == nullptr) return E_FAIL;
    if (!writefields(env, object, type, record, fields)) return E_FAIL;
    env->DeleteLocalRef(type);
    return S_OK;
}

// A sub-object field's object and class, both local references; false (with
// nothing written) when the field, the object or its class is missing.
bool subobject(JNIEnv* env, jobject object, jclass type, const char* name, const char* signature, jobject& sub,
               jclass& subtype) {
    jfieldID id = env->GetFieldID(type, name, signature);
    if (id == nullptr) return false;
    sub = env->GetObjectField(object, id);
    // A null field value means the Java object has no sub-object attached, and the caller then
    // writes nothing.
    if (sub == nullptr) return false;
    subtype = env->GetObjectClass(sub);
    return subtype != nullptr;
}

}  // namespace

// Driver, Description and DeviceName become Java strings, and the driver version is written as one
// long.
HRESULT WriteAdapterIdentifier(JNIEnv* env, const D3DADAPTER_IDENTIFIER9& record, jobject object) {
    return writeobject(env, &record, object, ADAPTER_IDENTIFIER_FIELDS);
}

HRESULT WriteDisplayMode(JNIEnv* env, const D3DDISPLAYMODE& record, jobject object) {
    return writeobject(env, &record, object, DISPLAYMODE_FIELDS);
}

// Both shader-caps sub-objects are fetched before any field is written, so a missing one gives
// E_FAIL with the Java object untouched.
HRESULT WriteCaps(JNIEnv* env, const D3DCAPS9& record, jobject object) {
    jclass type = classof(env, object);
    if (type == nullptr) return E_FAIL;
    jobject vs = nullptr, ps = nullptr;
    jclass vstype = nullptr, pstype = nullptr;
    if (!subobject(env, object, type, "VS20Caps", "Lquildx/D3DVSHADERCAPS2_0;", vs, vstype) ||
        !subobject(env, object, type, "PS20Caps", "Lquildx/D3DPSHADERCAPS2_0;", ps, pstype))
        return E_FAIL;
    // The outer caps go first, then VS20Caps and PS20Caps from the record's nested members. The &&
    // stops at the first table that fails, leaving the earlier ones written.
    bool written = writefields(env, object, type, &record, CAPS_FIELDS) &&
                   writefields(env, vs, vstype, &record.VS20Caps, VSHADERCAPS_FIELDS) &&
                   writefields(env, ps, pstype, &record.PS20Caps, PSHADERCAPS_FIELDS);
    return written ? S_OK : E_FAIL;
}

}  // namespace quildx
