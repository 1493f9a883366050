#include "tavrin/hardware_info/cpuid.h"

#include <cpuid.h>

namespace tavrin::hardware_info {

CPUIDLeaf executecpuid(uint32_t leaf, uint32_t subleaf) {
    CPUIDLeaf result{leaf, subleaf, 0, 0, 0, 0};
    __cpuid_count(leaf, subleaf, result.eax, result.ebx, result.ecx, result.edx);
    return result;
}

bool getCPUIDLeaves(std::vector<CPUIDLeaf>& leaves, const cpuidinstruction& cpuid) {
    leaves.clear();
    // The counters are 64 bits wide so that a highest leaf of 0xFFFFFFFF ends
    // the walk instead of wrapping around.
    auto appendrange = [&](uint32_t first) {
        CPUIDLeaf head = cpuid(first, 0);
        leaves.push_back(head);
        for (uint64_t leaf = uint64_t{first} + 1; leaf <= head.eax; ++leaf)
            leaves.push_back(cpuid(static_cast<uint32_t>(leaf), 0));
    };
    appendrange(0);
    appendrange(0x80000000u);
    return true;
}

}  // namespace tavrin::hardware_info
