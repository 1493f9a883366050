#include "rastel/draw2d/spanmask.h"

#include "rastel/jni/copyjavaarray.h"

namespace rastel {

// Members are built empty first; if the second copy fails, the first is
// released as the handle members unwind.
spanmask::spanmask(memorymanager& manager, int32_t maskwidth, int32_t maskheight,
                   arrayelements<jint, pinmode::abort>& rowstarts, arrayelements<jint, pinmode::abort>& rowlengths)
    : width(0), height(0) {
    joinstorage(pool, &manager);
    rowstart = copyjavaarray(rowstarts, manager);
    rowlength = copyjavaarray(rowlengths, manager);
    width = maskwidth;
    height = maskheight;
}

spanmask::~spanmask() {
    rowlength.release();
    rowstart.release();
}

}  // namespace rastel
