/*
 * Reads GL_VENDOR, GL_RENDERER, GL_VERSION and GL_EXTENSIONS by loading EGL and GL libraries at
 * run time. getOpenGLStrings opens both libraries and resolves thirteen EGL entry points and
 * glGetString. readstrings then opens a display, chooses a pbuffer-capable OpenGL config and makes
 * a temporary context current. It reads the strings and tears everything down in reverse. Strings
 * that could not be read are left out, and the call reports whether any were added.
 */
#include "tavrin/hardware_info/openglstrings.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

namespace tavrin::hardware_info {
namespace {

// The standard GL enum values of GL_VENDOR through GL_EXTENSIONS, as glGetString takes them.
constexpr unsigned glVendor = 0x1F00, glRenderer = 0x1F01, glVersion = 0x1F02, glExtensions = 0x1F03;
using getstringfunction = const unsigned char* (*)(unsigned name);

// A library handle closed on every path out of the probe. The code stays
// mapped after the close (RTLD_NODELETE): unmapping Mesa loses what its
// drivers allocated, a leak on every probe, while a mapped library is reused.
class library {
public:
    // RTLD_NOW resolves every symbol at open, and RTLD_LOCAL keeps the library's symbols from
    // serving later loads. A null name leaves the handle null and the object false.
    explicit library(const char* name) : handle(name ? dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) : nullptr) {}
    ~library() { if (handle) dlclose(handle); }
    library(const library&) = delete;
    library& operator=(const library&) = delete;

    explicit operator bool() const { return handle != nullptr; }
    template <class F>
    F function(const char* name) const { return reinterpret_cast<F>(dlsym(handle, name)); }

private:
    void* handle;
};

struct eglfunctions {
    PFNEGLGETPROCADDRESSPROC getProcAddress;
    PFNEGLQUERYSTRINGPROC queryString;
    PFNEGLGETDISPLAYPROC getDisplay;
    PFNEGLINITIALIZEPROC initialize;
    PFNEGLTERMINATEPROC terminate;
    PFNEGLBINDAPIPROC bindAPI;
    PFNEGLCHOOSECONFIGPROC chooseConfig;
    PFNEGLCREATECONTEXTPROC createContext;
    PFNEGLDESTROYCONTEXTPROC destroyContext;
    PFNEGLCREATEPBUFFERSURFACEPROC createPbufferSurface;
    PFNEGLDESTROYSURFACEPROC destroySurface;
    PFNEGLMAKECURRENTPROC makeCurrent;
    PFNEGLRELEASETHREADPROC releaseThread;

    bool load(const library& egl) {
        getProcAddress = egl.function<PFNEGLGETPROCADDRESSPROC>("eglGetProcAddress");
        queryString = egl.function<PFNEGLQUERYSTRINGPROC>("eglQueryString");
        getDisplay = egl.function<PFNEGLGETDISPLAYPROC>("eglGetDisplay");
        initialize = egl.function<PFNEGLINITIALIZEPROC>("eglInitialize");
        terminate = egl.function<PFNEGLTERMINATEPROC>("eglTerminate");
        bindAPI = egl.function<PFNEGLBINDAPIPROC>("eglBindAPI");
        chooseConfig = egl.function<PFNEGLCHOOSECONFIGPROC>("eglChooseConfig");
        createContext = egl.function<PFNEGLCREATECONTEXTPROC>("eglCreateContext");
        destroyContext = egl.function<PFNEGLDESTROYCONTEXTPROC>("eglDestroyContext");
        createPbufferSurface = egl.function<PFNEGLCREATEPBUFFERSURFACEPROC>("eglCreatePbufferSurface");
        destroySurface = egl.function<PFNEGLDESTROYSURFACEPROC>("eglDestroySurface");
        makeCurrent = egl.function<PFNEGLMAKECURRENTPROC>("eglMakeCurrent");
        releaseThread = egl.function<PFNEGLRELEASETHREADPROC>("eglReleaseThread");
        // All thirteen must resolve; a library missing any of them counts as having no EGL.
        return getProcAddress && queryString && getDisplay && initialize && terminate && bindAPI && chooseConfig &&
               createContext && destroyContext && createPbufferSurface && destroySurface && makeCurrent &&
               releaseThread;
    }
};

bool hasextension(const char* extensions, std::string_view name) {
    if (extensions == nullptr) return false;
    // Names are separated by spaces and compared whole, so EGL_KHR_a does not match EGL_KHR_a_b.
    // Walking "A B" for B: token A fails, rest becomes "B", find gives npos and substr(0, npos) is
    // all of "B", a match.
    for (std::string_view rest(extensions); !rest.empty();) {
        size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// Mesa's surfaceless platform needs no window system at all; without it the
// default display is tried.
EGLDisplay opendisplay(const eglfunctions& egl) {
    // Asked of EGL_NO_DISPLAY, the query returns the client extensions, or null when there are
    // none, which hasextension reads as absent.
    if (hasextension(egl.queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl.getProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return egl.getDisplay(EGL_DEFAULT_DISPLAY);
}

// The four strings read on a temporary current context; all empty when no
// context could be made current.
std::array<std::string, 4> readstrings(const eglfunctions& egl, getstringfunction getString) {
    std::array<std::string, 4> strings;
    EGLDisplay display = opendisplay(egl);
    // Null version pointers are allowed. When initialize fails there is nothing to terminate, so
    // the strings come back empty at once.
    if (display == EGL_NO_DISPLAY || !egl.initialize(display, nullptr, nullptr)) return strings;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The API must be bound before createContext, which makes a context of the thread's bound API;
    // one pbuffer-capable OpenGL config is enough.
    if (egl.bindAPI(EGL_OPENGL_API) && egl.chooseConfig(display, configAttributes, &config, 1, &configs) &&
        configs > 0) {
        EGLContext context = egl.createContext(display, config, EGL_NO_CONTEXT, nullptr);
        if (context != EGL_NO_CONTEXT) {
            EGLSurface surface = egl.createPbufferSurface(display, config, pbufferAttributes);
            // If the pbuffer could not be made, EGL_KHR_surfaceless_context still lets the context
            // be current with EGL_NO_SURFACE.
            bool surfaceless = hasextension(egl.queryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
            if ((surface != EGL_NO_SURFACE || surfaceless) && egl.makeCurrent(display, surface, surface, context)) {
                const unsigned names[4] = {glVendor, glRenderer, glVersion, glExtensions};
                for (int i = 0; i < 4; ++i) {
                    // glGetString answers only on a current context; a null answer leaves the
                    // string empty.
                    const unsigned char* text = getString(names[i]);
                    if (text) strings[i] = reinterpret_cast<const char*>(text);
                }
                // Unbound first, so that the surface and context are freed at once rather than
                // kept alive while current.
                egl.makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            }
            if (surface != EGL_NO_SURFACE) egl.destroySurface(display, surface);
            egl.destroyContext(display, context);
        }
    }
    // After a successful initialize, every path frees the display's resources and this thread's
    // EGL state, the bound API included.
    egl.terminate(display);
    egl.releaseThread();
    return strings;
}

}  // namespace

bool getOpenGLStrings(PropertyList& list, const opengllibraries& libraries) {
    size_t before = list.size();
    library egllibrary(libraries.egl);
    library gllibrary(libraries.gl);
    // Both libraries are needed; on every return they are closed in reverse order, GL first.
    if (!egllibrary || !gllibrary) return false;
    eglfunctions egl{};
    // Taken from the GL library directly, not through eglGetProcAddress.
    auto getString = gllibrary.function<getstringfunction>("glGetString");
    if (!egl.load(egllibrary) || getString == nullptr) return false;

    std::array<std::string, 4> strings = readstrings(egl, getString);
    static constexpr const char16_t* names[4] = {u"GL_VENDOR", u"GL_RENDERER", u"GL_VERSION", u"GL_EXTENSIONS"};
    for (int i = 0; i < 4; ++i) {
        // Empty strings are skipped, so a probe that read nothing adds nothing and the call
        // returns false.
        if (!strings[i].empty()) list.emplace_back(names[i], widen(strings[i]));
    }
    return list.size() > before;
}

}  // namespace tavrin::hardware_info
