// Tables built once per process, by the first context construction, and read
// without checks by the model and colour code.
#pragma once
#include <cstdint>

namespace rastel {

constexpr int trigsteps = 16384;  // steps to a full turn
constexpr int hslcodes = 65536;   // every 16-bit HSL colour code

// Entry k: sine and cosine of k * float(2 pi / 16384), rounded to float.
extern float sintable[trigsteps];
extern float costable[trigsteps];
// HSL code (hue bits 10-15, saturation 7-9, lightness 0-6) to 0x00RRGGBB.
extern uint32_t hsltable[hslcodes];

// Thread-safe; only the first call of each computes.
void buildtrigtables();
void buildhsltable();

}  // namespace rastel
