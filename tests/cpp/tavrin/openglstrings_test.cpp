// The OpenGL probe on this machine's Mesa, headless, and with its libraries
// made unloadable.
#include <gtest/gtest.h>

#include <string>

#include "tavrin/hardware_info/openglstrings.h"

using namespace tavrin::hardware_info;

namespace {

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(TavrinOpenGL, MesaNamesItselfWithoutAnyDisplay) {
    // Twice: the libraries are loaded and unloaded within each call.
    for (int round = 0; round < 2; ++round) {
        PropertyList list{{u"before", u"kept"}};
        ASSERT_TRUE(getOpenGLStrings(list));
        ASSERT_GE(list.size(), 4u);
        EXPECT_EQ(u"before", list[0].first);
        const char16_t* names[] = {u"GL_VENDOR", u"GL_RENDERER", u"GL_VERSION", u"GL_EXTENSIONS"};
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_EQ(names[i - 1], list[i].first);
            EXPECT_FALSE(list[i].second.empty());
        }
        std::string vendor = narrow(list[1].second), version = narrow(list[3].second);
        EXPECT_TRUE(vendor.find("Mesa") != std::string::npos || version.find("Mesa") != std::string::npos)
            << vendor << " / " << version;
    }
}

TEST(TavrinOpenGL, NothingWhenTheLibrariesOrTheirFunctionsAreMissing) {
    const opengllibraries cases[] = {
        {"libtavrin-no-such-egl.so.1", "libGL.so.1"},
        {"libEGL.so.1", "libtavrin-no-such-gl.so.1"},
        {"libm.so.6", "libGL.so.1"},  // loads, but has no EGL
        {"libEGL.so.1", "libm.so.6"},  // loads, but has no glGetString
        {nullptr, nullptr},
    };
    for (const opengllibraries& libraries : cases) {
        PropertyList list{{u"before", u"kept"}};
        EXPECT_FALSE(getOpenGLStrings(list, libraries)) << (libraries.egl ? libraries.egl : "null");
        EXPECT_EQ(1u, list.size());
    }
}
