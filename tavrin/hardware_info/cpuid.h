// CPUID leaves as the hardware report reads them. The instruction is a
// parameter so that tests can stand a table of synthetic leaves in for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavrin::hardware_info {

struct CPUIDLeaf {
    uint32_t leaf;     // EAX input
    uint32_t subleaf;  // ECX input, always 0
    uint32_t eax, ebx, ecx, edx;
};
static_assert(sizeof(CPUIDLeaf) == 24);
static_assert(offsetof(CPUIDLeaf, eax) == 8 && offsetof(CPUIDLeaf, edx) == 20);

using cpuidinstruction = std::function<CPUIDLeaf(uint32_t leaf, uint32_t subleaf)>;

// This processor's CPUID.
CPUIDLeaf executecpuid(uint32_t leaf, uint32_t subleaf);

// Clears the list and appends leaf 0, leaves 1 to the highest standard leaf,
// 0x80000000 and 0x80000001 to the highest extended leaf, in that order.
bool getCPUIDLeaves(std::vector<CPUIDLeaf>& leaves, const cpuidinstruction& cpuid = executecpuid);

}  // namespace tavrin::hardware_info
