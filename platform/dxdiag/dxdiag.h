// Stand-in for the DirectX diagnostics provider: a provider object that
// serves a tree of named containers, each with typed properties, through
// COM-style interfaces, plus the small part of COM that creating it needs.
// By default the tree describes this machine; tests install trees of their
// own (see tree.h).
#pragma once
#include <cstdint>

#include "platform/com/result.h"
#include "platform/com/unknown.h"

namespace platform::dxdiag {

using platform::com::HRESULT;
using BSTR = char16_t*;
using platform::com::IUnknown;

using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::E_NOINTERFACE;
using platform::com::E_POINTER;
using platform::com::S_FALSE;
using platform::com::S_OK;
constexpr HRESULT E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007Au);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

using platform::com::FAILED;
using platform::com::SUCCEEDED;

struct GUID {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
    bool operator==(const GUID&) const = default;
};

// Identifiers of this stand-in's own.
inline constexpr GUID CLSID_DxDiagProvider = {0x7a3c1e52, 0x41d0, 0x4b8e, {0x9c, 0x11, 0x2f, 0x70, 0xd4, 0x5a, 0x08, 0x61}};
inline constexpr GUID IID_IDxDiagProvider = {0x7a3c1e53, 0x41d0, 0x4b8e, {0x9c, 0x11, 0x2f, 0x70, 0xd4, 0x5a, 0x08, 0x61}};
inline constexpr GUID IID_IDxDiagContainer = {0x7a3c1e54, 0x41d0, 0x4b8e, {0x9c, 0x11, 0x2f, 0x70, 0xd4, 0x5a, 0x08, 0x61}};

// Apartments and instance creation.
constexpr uint32_t COINIT_MULTITHREADED = 0;
constexpr uint32_t COINIT_APARTMENTTHREADED = 2;
constexpr uint32_t CLSCTX_INPROC_SERVER = 1;

// S_OK for the first initialisation of the calling thread, S_FALSE for a
// further one of the same kind, RPC_E_CHANGED_MODE for another kind.
HRESULT CoInitializeEx(void* reserved, uint32_t coinit);
// Undoes one successful CoInitializeEx of the calling thread.
void CoUninitialize();
// Creates the diagnostics provider (the one class served); the thread must
// have initialised COM.
HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, uint32_t context, const GUID& iid, void** object);

// Property values.
enum : uint16_t { VT_EMPTY = 0, VT_I4 = 3, VT_R8 = 5, VT_BSTR = 8, VT_BOOL = 11, VT_UI4 = 19, VT_UI8 = 21 };
constexpr int16_t VARIANT_TRUE = -1;
constexpr int16_t VARIANT_FALSE = 0;

struct VARIANT {
    uint16_t vt;
    uint16_t reserved[3];
    union {
        int32_t lVal;
        uint32_t ulVal;
        int16_t boolVal;
        double dblVal;
        uint64_t ullVal;
        BSTR bstrVal;
    };
};
static_assert(sizeof(VARIANT) == 16);

void VariantInit(VARIANT* value);
// Frees what the value owns (a BSTR) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
BSTR SysAllocString(const char16_t* text);
void SysFreeString(BSTR text);

// The provider and its containers.
constexpr uint32_t DXDIAG_DX9_SDK_VERSION = 111;

struct DXDIAG_INIT_PARAMS {
    uint32_t dwSize;
    uint32_t dwDxDiagHeaderVersion;
    int32_t bAllowWHQLChecks;
    void* pReserved;
};

struct IDxDiagContainer : IUnknown {
    virtual HRESULT GetNumberOfChildContainers(uint32_t* count) = 0;
    // The name of child number index, terminated, into chars units.
    virtual HRESULT EnumChildContainerNames(uint32_t index, char16_t* name, uint32_t chars) = 0;
    virtual HRESULT GetChildContainer(const char16_t* name, IDxDiagContainer** child) = 0;
    virtual HRESULT GetNumberOfProps(uint32_t* count) = 0;
    virtual HRESULT EnumPropNames(uint32_t index, char16_t* name, uint32_t chars) = 0;
    // Fills an initialised VARIANT that the caller then clears.
    virtual HRESULT GetProp(const char16_t* name, VARIANT* value) = 0;
};

struct IDxDiagProvider : IUnknown {
    virtual HRESULT Initialize(const DXDIAG_INIT_PARAMS* parameters) = 0;
    virtual HRESULT GetRootContainer(IDxDiagContainer** root) = 0;
};

}  // namespace platform::dxdiag
