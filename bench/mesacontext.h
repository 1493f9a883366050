// An OpenGL context of Mesa's llvmpipe without a window: EGL on the
// surfaceless platform, drawing into a framebuffer object of RGBA8 colour and
// 32-bit float depth, made current on the calling thread. The benchmarks that
// set llvmpipe against the rasteriser share it.
#pragma once
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct mesacontext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    std::string renderer, failure;  // failure empty when the context stands
    int threads;

    // threads: llvmpipe's rasteriser threads, 0 for the calling thread alone.
    mesacontext(int threads, int width, int height) : threads(threads) {
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        auto getplatformdisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getplatformdisplay == nullptr) { failure = "no eglGetPlatformDisplayEXT"; return; }
        display = getplatformdisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) { failure = "eglInitialize"; return; }
        const EGLint configattributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config;
        EGLint configs = 0;
        eglChooseConfig(display, configattributes, &config, 1, &configs);
        eglBindAPI(EGL_OPENGL_API);
        context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
        if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            failure = "no OpenGL context";
            return;
        }
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) { failure = "framebuffer"; return; }
        glViewport(0, 0, width, height);
    }
    ~mesacontext() {
        if (display != EGL_NO_DISPLAY) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
            eglTerminate(display);
        }
    }
    mesacontext(const mesacontext&) = delete;
    mesacontext& operator=(const mesacontext&) = delete;
};

// A GLSL program of the two shaders, attribute i bound to attributes[i].
// failure gets the compiler's log, or "link", when it does not build.
inline GLuint linkprogram(const char* vertex, const char* fragment, const char* const* attributes, int count,
                          std::string& failure) {
    GLuint program = glCreateProgram();
    const std::pair<GLenum, const char*> shaders[] = {{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}};
    for (auto [kind, source] : shaders) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024];
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            failure = log;
        }
        glAttachShader(program, shader);
    }
    for (int a = 0; a < count; ++a) glBindAttribLocation(program, GLuint(a), attributes[a]);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok && failure.empty()) failure = "link";
    return program;
}

// Nearest texel, coordinates wrapped: the sampling of the llvmpipe peers.
inline void nearestwrapped(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// A 16 x 16 stand-in of the ground's shadow maps (the same lookup and
// multiply per pixel) on texture unit 1; unit 0 stays active.
inline GLuint standinshadowmap() {
    std::vector<uint8_t> shade(16 * 16);
    for (size_t i = 0; i < shade.size(); ++i) shade[i] = uint8_t(255 - 9 * (i % 5));
    GLuint map = 0;
    glActiveTexture(GL_TEXTURE1);
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 16, 16, 0, GL_RED, GL_UNSIGNED_BYTE, shade.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    return map;
}

// Rasteriser threads for llvmpipe on every core.
inline int allcores() { return std::max(1, int(std::thread::hardware_concurrency())); }

// The one llvmpipe context (a mesacontext made from the thread count) that
// exists at a time: the thread count is read when the display is
// initialised, so another count means a new display.
template <class context>
context& mesafor(int threads) {
    static std::unique_ptr<context> instance;
    if (instance == nullptr || instance->threads != threads) {
        instance.reset();
        instance = std::make_unique<context>(threads);
    }
    return *instance;
}

// The context for a benchmark: null (the benchmark skipped with the reason)
// when it could not be made, else labelled with the renderer and threads.
template <class context>
context* mesaforbenchmark(benchmark::State& state, int threads) {
    context& m = mesafor<context>(threads);
    if (!m.failure.empty()) {
        state.SkipWithError(m.failure.c_str());
        return nullptr;
    }
    state.SetLabel(m.renderer + ", " + std::to_string(threads == 0 ? 1 : threads) + " thread(s)");
    return &m;
}
