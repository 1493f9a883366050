// Narrowing a model's function mask, and dropping colours after animation.
#include "rastel/model/functionmask.h"

#include "rastel/model/model.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

void requirenarrower(uint32_t current, uint32_t mask) {
    if ((mask & current) != mask) throw new IllegalArgumentException("Can't re-enable previously disabled functions");
}

void model::setfunctionmask(uint32_t mask) {
    requirenarrower(functionmask, mask);
    if (maskdropssharelight(mask)) {
        // Faces hidden for light sharing come back as smooth faces. The old
        // mask still holds while the colours are computed, so fhsl stays.
        if (!facetypes.isnull())
            for (int32_t f = 0; f < facecount; ++f)
                if (facetypedata()[f] == facehidden) facetypedata()[f] = facesmooth;
        calculatecolours();
    }
    functionmask = mask;
}

bool model::maskdropssharelight(uint32_t mask) const {
    return (functionmask & FM_SHARELIGHT) != 0 && (mask & FM_SHARELIGHT) == 0;
}

// The colours are computed from fhsl. Once a mask without the keep bits has
// released it, they were computed after the last colour step and cannot be
// computed again: they stay.
bool model::invalidatingdropscolours() const { return colourschanged != 0 && !fhsl.isnull(); }

void model::invalidatecolours() {
    if (invalidatingdropscolours()) facecolours.release();
    colourschanged = 0;
    boundsvalid = 0;
}

}  // namespace rastel
