// The part of COM the diagnostics provider needs: per-thread apartments,
// instance creation, VARIANT and BSTR.
#include <cstring>

#include "platform/dxdiag/dxdiag.h"

namespace platform::dxdiag {

IUnknown* createProvider();  // provider.cpp: null when no tree is served

namespace {

// Records the COINIT mode of the thread's first initialisation and how many initialisations are
// outstanding.
struct apartment {
    uint32_t kind = 0;
    uint32_t initialisations = 0;
};
// Thread-local, so every thread must initialise on its own before creating instances.
thread_local apartment currentapartment;

}  // namespace

HRESULT CoInitializeEx(void*, uint32_t coinit) {
    apartment& a = currentapartment;
    if (a.initialisations == 0) {
        a.kind = coinit;
        a.initialisations = 1;
        return S_OK;
    }
    // A call with a different mode fails without counting, so it needs no matching CoUninitialize.
    if (a.kind != coinit) return RPC_E_CHANGED_MODE;
    ++a.initialisations;
    return S_FALSE;
}

void CoUninitialize() {
    // Extra uninitialisations are ignored. The stored mode stays until the next first
    // initialisation overwrites it.
    if (currentapartment.initialisations > 0) --currentapartment.initialisations;
}

HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, uint32_t context, const GUID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (currentapartment.initialisations == 0) return CO_E_NOTINITIALIZED;
    if (!(clsid == CLSID_DxDiagProvider) || outer != nullptr || !(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    if (!(iid == IID_IDxDiagProvider)) return E_NOINTERFACE;
    IUnknown* provider = createProvider();
    if (provider == nullptr) return REGDB_E_CLASSNOTREG;
    *object = provider;
    return S_OK;
}

// Zeroing sets vt to VT_EMPTY and clears the payload.
void VariantInit(VARIANT* value) { std::memset(value, 0, sizeof *value); }

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) return E_INVALIDARG;
    // Only a BSTR payload is owned; other types need no freeing.
    if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
    VariantInit(value);
    return S_OK;
}

BSTR SysAllocString(const char16_t* text) {
    if (text == nullptr) return nullptr;
    size_t length = std::char_traits<char16_t>::length(text);
    BSTR copy = new char16_t[length + 1];
    // Copies the terminator too, so u"ab" takes three units. The copy must be freed with
    // SysFreeString.
    std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    return copy;
}

void SysFreeString(BSTR text) { delete[] text; }

}  // namespace platform::dxdiag
