#include "rastel/canvas/rendercontext.h"

namespace rastel {

rendercontext* currentcontext = nullptr;

// Defaults while the texture cache is not linked in: no cache.
__attribute__((weak)) texturecache* createtexturecache(JNIEnv*, jobject) { return nullptr; }
__attribute__((weak)) void destroytexturecache(texturecache*) {}

}  // namespace rastel
