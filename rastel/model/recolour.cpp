// Surface edits: one HSL colour or one texture replaced in every face.
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/model/modeltextures.h"
#include "rastel/util/exception/exception.h"

namespace rastel {
namespace {

// What a texture contributes to a face colour; (0, 0) for none, and for a
// texture Java does not describe.
struct colourpart {
    uint8_t greyblend = 0, brightness = 0;
    bool scrolls = false;
    bool operator==(const colourpart& o) const { return greyblend == o.greyblend && brightness == o.brightness; }
};

colourpart colourpartof(int16_t texture) {
    colourpart part;
    if (texture == -1) return part;
    if (const textureinfo* info = modeltextureinfo(texture)) {
        part.greyblend = info->greyblend;
        part.brightness = info->brightness;
        part.scrolls = info->scrolls();
    }
    return part;
}

}  // namespace

void model::recolour(int32_t oldhsl, int32_t newhsl) {
    if ((functionmask & FM_RECOLOUR) == 0) throw new IllegalStateException();
    uint16_t from = static_cast<uint16_t>(oldhsl), to = static_cast<uint16_t>(newhsl);
    for (int32_t f = 0; f < facecount; ++f)
        if (fhsldata()[f] == from) fhsldata()[f] = to;
    facecolours.release();
}

void model::retexture(int32_t oldtexture, int32_t newtexture) {
    if ((functionmask & FM_RETEXTURE) == 0) throw new IllegalStateException();
    if (textureids.isnull()) return;
    int16_t from = static_cast<int16_t>(oldtexture), to = static_cast<int16_t>(newtexture);
    // The stored id read unsigned against the old one read signed: an old id
    // with the top bit set (-1 among them) matches no face.
    for (int32_t f = 0; f < texturedfacecount; ++f)
        if (int32_t(static_cast<uint16_t>(textureiddata()[f])) == int32_t(from)) textureiddata()[f] = to;
    colourpart before = colourpartof(from);  // the old texture's first: Java sees the order
    colourpart after = colourpartof(to);
    if (after.scrolls) hasscrollingtexture = 1;
    if (!(before == after)) facecolours.release();
}

}  // namespace rastel
