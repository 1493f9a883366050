/*
 * Storage for the 3D path's shared render state. At load no buffer is bound, and fogscale 0 makes
 * the fog factor 0.
 */
#include "rastel/raster/rendertarget.h"

namespace rastel {

uint32_t* currentcolourbuffer = nullptr;
float* currentdepthbuffer = nullptr;
int32_t currentstride = 0;

viewportrecord viewport = {0, 0, 0, 0, 0.0f, 0.0f};
float4 viewportscale;
float4 viewportoffset;
i16x8 cullbox = {};

float fogstart = 1.0f;
float fogscale = 0.0f;
float4 fogcolourvector;
float4 heightblendcolourvector;
float fardistance = 0.0f;

int32_t drawnmodels = 0;

}  // namespace rastel
