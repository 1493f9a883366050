// The processor and memory figures of the hardware report, in the order of
// the Java int[7] that getCPUInfo returns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tavrin/hardware_info/cpuid.h"

namespace tavrin::hardware_info {

struct CPUInfo {
    int32_t logicalProcessors = 0;  // bits 16-23 of leaf 1's EBX
    int32_t processorCount = 0;     // processors online
    int32_t clockMHz = 0;           // "cpu MHz" of the first processor, rounded
    int32_t simdLevel = 0;          // 0 none, 1 SSE ... 6 SSE4.2, 7 SSE4a
    int32_t vendor = 0;             // 1 Intel, 2 AMD, 3 Centaur, else 0
    int32_t modelCode = 0;          // model table code; 0 unknown; -1 unknown and newer
    int32_t physicalMemoryMB = 0;   // total physical memory >> 20
};
static_assert(sizeof(CPUInfo) == 7 * sizeof(int32_t));
static_assert(offsetof(CPUInfo, physicalMemoryMB) == 24);

// extended family << 12 | family << 8 | extended model << 4 | model, from leaf 1's EAX.
int32_t cpuSignature(uint32_t eax);

// The fields CPUID gives (simdLevel, vendor, modelCode, logicalProcessors)
// from a leaf list ordered as getCPUIDLeaves makes it.
void applycpuidleaves(CPUInfo& info, const std::vector<CPUIDLeaf>& leaves);

// The clock from the text of /proc/cpuinfo: the first "cpu MHz" value,
// rounded to whole MHz; 0 when there is none.
int32_t clockfromcpuinfotext(std::string_view text);

// All seven fields, afresh.
bool fillCPUInfo(CPUInfo& info, const cpuidinstruction& cpuid = executecpuid);

}  // namespace tavrin::hardware_info
