// The identification strings of the default OpenGL driver, read on a
// temporary context made through EGL without any window system: Mesa's
// surfaceless platform when it has it, else the default display, with a
// 16 x 16 pbuffer as the surface.
#pragma once
#include "tavrin/hardware_info/propertylist.h"

namespace tavrin::hardware_info {

// The libraries loaded for the probe; tests name missing ones.
struct opengllibraries {
    const char* egl = "libEGL.so.1";
    const char* gl = "libGL.so.1";
};

// Appends ("GL_VENDOR", …), ("GL_RENDERER", …), ("GL_VERSION", …),
// ("GL_EXTENSIONS", …), leaving out empty strings; true when the list grew.
// The libraries are opened and closed within the call; once loaded, their
// code stays mapped for the next call.
bool getOpenGLStrings(PropertyList& list, const opengllibraries& libraries = {});

}  // namespace tavrin::hardware_info
