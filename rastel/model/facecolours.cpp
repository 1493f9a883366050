// The unlit colour of each face: its HSL code at the model's lightness scale,
// for textured faces blended toward grey and brightened as the texture says.
#include "platform/support/always_assert.h"
#include "rastel/canvas/tables.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/model/modeltextures.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

uint32_t model::facecolour(int16_t textureid, uint16_t hsl) const {
    uint32_t scale = static_cast<uint32_t>(lightnessscale);
    uint32_t lightness = ((hsl & 0x7Fu) * scale) >> 7;
    lightness = lightness < 2 ? 2 : lightness > 126 ? 126 : lightness;
    uint32_t colour = hsltable[(hsl & 0xFF80u) + lightness];
    if (textureid == -1) return colour;

    // A texture Java does not describe neither greys nor brightens.
    const textureinfo* info = modeltextureinfo(textureid);
    uint32_t blend = info != nullptr ? info->greyblend : 0;
    uint32_t brightness = info != nullptr ? info->brightness : 0;
    if (blend != 0) {
        uint32_t grey = scale > 127 ? 0xFFFFFFu : scale * 0x020202u;
        colour = ((((colour & 0xFF00FFu) * (256 - blend) + (grey & 0xFF00FFu) * blend) & 0xFF00FF00u) |
                  (((colour & 0xFF00u) * (256 - blend) + (grey & 0xFF00u) * blend) & 0xFF0000u)) >>
                 8;
    }
    if (brightness != 0) {
        auto brighten = [&](uint32_t channel) {
            uint32_t c = channel * (256 + brightness);
            return (c < 0xFFFFu ? c : 0xFFFFu) >> 8;
        };
        colour = brighten((colour >> 16) & 0xFF) << 16 | brighten((colour >> 8) & 0xFF) << 8 | brighten(colour & 0xFF);
    }
    return colour;
}

void model::calculatecolours() {
    ALWAYS_ASSERT(!fhsl.isnull());
    if (normals.isnull()) calculatenormals();
    if (facecolours.isnull()) {
        manager->beginallocation();
        facecolours = manager->allocatearray<3 * sizeof(uint32_t), 4>(facecount);
        manager->endallocation();
        // Faces of other types keep their entries: zero, not arena leftovers.
        for (int32_t i = 0; i < 3 * facecount; ++i) facecolourdata()[i] = 0;
    }
    for (int32_t f = 0; f < facecount; ++f) {
        int16_t texture = f < texturedfacecount ? textureiddata()[f] : int16_t(-1);
        // The lookup may call Java, which may move every block: read afresh after it.
        uint32_t colour = facecolour(texture, fhsldata()[f]);
        uint8_t type = facetypes.isnull() ? facesmooth : facetypedata()[f];
        if (type != facesmooth && type != faceflat) continue;
        uint32_t* corner = facecolourdata() + 3 * f;
        corner[0] = corner[1] = corner[2] = colour;
    }
    // Nothing the model still allows needs the colours computed again.
    if ((functionmask & FM_KEEP_FHSL) == 0) fhsl.release();
}

}  // namespace rastel
