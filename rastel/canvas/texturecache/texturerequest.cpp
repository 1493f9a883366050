// The slow side of the texture lookups: a miss asks Java through the current
// context, and Java loads the texture before its callback returns.
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"

namespace rastel {

// After a callback: Java may have made another context current; this cache is
// touched again only while its own context is still the current one.
bool texturecache::stillcurrent() const {
    return currentcontext != nullptr && currentcontext->textures == this;
}

uint8_t texturecache::requestslot(int16_t id) {
    // Without a store nothing Java sends could be kept.
    if (store == nullptr || currentcontext == nullptr) return noentry;
    if (!currentcontext->requesttexture(id) || !stillcurrent()) return noentry;
    return slotbyid[static_cast<uint16_t>(id)];
}

uint8_t texturecache::requestinfo(int16_t id) {
    if (currentcontext == nullptr) return noentry;
    if (!currentcontext->requesttextureinfo(id) || !stillcurrent()) return noentry;
    return infobyid[static_cast<uint16_t>(id)];
}

}  // namespace rastel
