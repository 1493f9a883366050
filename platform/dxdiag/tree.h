// The container tree the provider serves, and how tests replace it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/dxdiag/dxdiag.h"

namespace platform::dxdiag {

struct Property {
    std::u16string name;
    uint16_t type = VT_BSTR;
    std::u16string text;         // VT_BSTR
    bool nulltext = false;       // VT_BSTR served as a null string
    int64_t integer = 0;         // VT_I4, VT_UI4, VT_BOOL (non-zero true), VT_UI8
    double real = 0;             // VT_R8
    bool unreadable = false;     // GetProp fails
};

struct Container {
    std::u16string name;
    std::vector<Property> properties;
    std::vector<Container> children;
    bool unreadable = false;     // GetChildContainer of its name fails
};

// Serve this tree from providers created from now on; null makes the
// provider impossible to create.
void installTree(std::shared_ptr<const Container> root);
// Serve what this machine tells again (the default).
void installMachineTree();
// What this machine tells: DxDiag_SystemInfo (operating system, processor,
// memory) and DxDiag_DisplayDevices (one child per DRM card in /sys).
std::shared_ptr<const Container> machineTree();

}  // namespace platform::dxdiag
