// The DirectX diagnostics provider's system information and display devices
// as text properties. COM is initialised for the call and the provider
// created, used and released within it.
#pragma once
#include <vector>

#include "platform/dxdiag/dxdiag.h"
#include "tavrin/hardware_info/propertylist.h"

namespace tavrin::hardware_info {

// Appends every readable property of the container, values as text.
void getDXDiagContainerProps(PropertyList& list, platform::dxdiag::IDxDiagContainer* container);

// The "DxDiag_SystemInfo" container; true when the list grew.
bool getDXDiagSystemInfo(PropertyList& list);

// One list per child of "DxDiag_DisplayDevices"; true when lists were added.
bool getDXDiagDisplayDevices(std::vector<PropertyList>& devices);

}  // namespace tavrin::hardware_info
