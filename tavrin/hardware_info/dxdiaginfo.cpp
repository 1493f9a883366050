/*
 * Reads the DirectX diagnostics provider's containers into lists of name and text pairs. Each
 * public call makes its own diagnostics object, which initialises COM, creates and initialises the
 * provider and takes its root container. Children are asked of that root, read by
 * getDXDiagContainerProps and released. The object's destructor then releases root, provider and
 * COM, in that order. A failed step leaves a container null or a count 0, so the result simply
 * holds fewer properties.
 */
#include "tavrin/hardware_info/dxdiaginfo.h"

#include <cstdio>
#include <string>

namespace tavrin::hardware_info {

using namespace platform::dxdiag;

namespace {

constexpr uint32_t nameChars = 1024;

template <class T>
void release(T*& object) {
    // Clearing the pointer keeps a second release from calling Release again.
    if (object) object->Release();
    object = nullptr;
}

std::u16string formatted(const char* format, auto value) {
    char text[nameChars];
    std::snprintf(text, sizeof text, format, value);
    return widen(text);
}

std::u16string varianttext(const VARIANT& value) {
    switch (value.vt) {
        case VT_BSTR: return value.bstrVal ? std::u16string(value.bstrVal) : std::u16string();
        case VT_I4: return formatted("%d", value.lVal);
        case VT_UI4: return formatted("%u", value.ulVal);
        // Any nonzero VARIANT_BOOL reads true; VARIANT_TRUE is -1.
        case VT_BOOL: return value.boolVal ? u"true" : u"false";
        default: return formatted("UNKNOWN TYPE! %d", static_cast<int>(value.vt));
    }
}

// COM for this thread as a single-threaded apartment, undone only when the
// initialisation succeeded (another apartment kind makes it fail).
class comscope {
public:
    // S_FALSE, returned when this thread already has this kind of apartment, counts as success
    // and, as COM requires, is balanced by CoUninitialize.
    comscope() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~comscope() { if (initialised) CoUninitialize(); }
    comscope(const comscope&) = delete;
    comscope& operator=(const comscope&) = delete;

private:
    bool initialised;
};

// The provider, created and initialised, and its root container; both null
// when a step failed. Releases what it holds.
class diagnostics {
public:
    diagnostics() {
        void* object = nullptr;
        if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider, &object)))
            return;
        provider = static_cast<IDxDiagProvider*>(object);
        DXDIAG_INIT_PARAMS parameters{};
        parameters.dwSize = sizeof parameters;
        parameters.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        parameters.bAllowWHQLChecks = 0;
        parameters.pReserved = nullptr;
        // On failure provider stays held until the destructor releases it, and root stays null, so
        // child returns null.
        if (FAILED(provider->Initialize(&parameters))) return;
        if (FAILED(provider->GetRootContainer(&root))) root = nullptr;
    }
    ~diagnostics() {
        release(root);
        release(provider);
    }
    diagnostics(const diagnostics&) = delete;
    diagnostics& operator=(const diagnostics&) = delete;

    // A child of the root, held by the caller; null when it cannot be had.
    IDxDiagContainer* child(const char16_t* name) const {
        IDxDiagContainer* container = nullptr;
        if (root == nullptr || FAILED(root->GetChildContainer(name, &container))) return nullptr;
        return container;
    }

private:
    // Declared first, so it is built before provider and root and destroyed after them:
    // CoUninitialize runs only once both are released.
    comscope com;
    IDxDiagProvider* provider = nullptr;
    IDxDiagContainer* root = nullptr;
};

}  // namespace

void getDXDiagContainerProps(PropertyList& list, IDxDiagContainer* container) {
    uint32_t count = 0;
    if (FAILED(container->GetNumberOfProps(&count))) count = 0;
    for (uint32_t index = 0; index < count; ++index) {
        char16_t name[nameChars];
        if (FAILED(container->EnumPropNames(index, name, nameChars))) continue;
        VARIANT value;
        // Initialised before GetProp so that VariantClear is valid even when GetProp fails; the
        // clear frees a BSTR once its text has been copied.
        VariantInit(&value);
        if (SUCCEEDED(container->GetProp(name, &value))) list.emplace_back(name, varianttext(value));
        VariantClear(&value);
    }
}

bool getDXDiagSystemInfo(PropertyList& list) {
    size_t before = list.size();
    diagnostics diagnostics;
    if (IDxDiagContainer* system = diagnostics.child(u"DxDiag_SystemInfo")) {
        getDXDiagContainerProps(list, system);
        system->Release();
    }
    // A container with no readable properties also gives false.
    return list.size() > before;
}

bool getDXDiagDisplayDevices(std::vector<PropertyList>& devices) {
    size_t before = devices.size();
    diagnostics diagnostics;
    IDxDiagContainer* list = diagnostics.child(u"DxDiag_DisplayDevices");
    if (list == nullptr) return false;
    uint32_t count = 0;
    if (FAILED(list->GetNumberOfChildContainers(&count))) count = 0;
    devices.reserve(before + count);
    for (uint32_t index = 0; index < count; ++index) {
        char16_t name[nameChars];
        IDxDiagContainer* device = nullptr;
        if (FAILED(list->EnumChildContainerNames(index, name, nameChars)) ||
            FAILED(list->GetChildContainer(name, &device)))
            continue;
        // Each opened device adds a list, even one with no properties, so opening any device makes
        // the result true.
        getDXDiagContainerProps(devices.emplace_back(), device);
        device->Release();
    }
    // Released while the diagnostics object, and with it COM, is still alive.
    list->Release();
    return devices.size() > before;
}

}  // namespace tavrin::hardware_info
