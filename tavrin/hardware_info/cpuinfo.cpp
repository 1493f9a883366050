/*
 * Fills the seven processor and memory figures. CPUID leaves, gathered through the given
 * instruction, supply the SIMD level, vendor, model code and logical processor count, while
 * sysconf, the first clock line of /proc/cpuinfo and sysinfo supply the rest. fillCPUInfo gathers
 * the leaves, resets the struct, then lets applycpuidleaves and the three system readers each set
 * their own fields. A reader that fails leaves its field at 0.
 */
#include "tavrin/hardware_info/cpuinfo.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "tavrin/hardware_info/modeltables.h"

namespace tavrin::hardware_info {
namespace {

constexpr uint32_t extendedleaf = 0x80000001u;

bool bit(uint32_t word, int index) { return (word >> index) & 1u; }

// First match wins, from SSE4.2 down to SSE.
int32_t simdlevelof(const CPUIDLeaf& leaf1) {
    // Leaf 1 bits, highest first: ECX 20 SSE4.2, 19 SSE4.1, 9 SSSE3, 0 SSE3, then EDX 26 SSE2 and
    // 25 SSE.
    if (bit(leaf1.ecx, 20)) return 6;
    if (bit(leaf1.ecx, 19)) return 5;
    if (bit(leaf1.ecx, 9)) return 4;
    if (bit(leaf1.ecx, 0)) return 3;
    if (bit(leaf1.edx, 26)) return 2;
    if (bit(leaf1.edx, 25)) return 1;
    return 0;
}

// The vendor code and model code of leaf 0's twelve vendor characters.
void applyvendor(CPUInfo& info, const CPUIDLeaf& leaf0, int32_t signature) {
    // EBX, EDX and ECX, in that order, spell the vendor; the bytes have no terminator, so the view
    // takes exactly twelve.
    char name[12];
    std::memcpy(name, &leaf0.ebx, 4);
    std::memcpy(name + 4, &leaf0.edx, 4);
    std::memcpy(name + 8, &leaf0.ecx, 4);
    std::string_view vendor(name, sizeof name);

    // Signature bits 4-7 hold the extended model; family is base plus extended family, so 0x8F71
    // gives 15 + 8 = 23.
    int32_t extendedModel = (signature >> 4) & 0xF;
    int32_t family = ((signature >> 12) & 0xFF) + ((signature >> 8) & 0xF);
    if (vendor == "GenuineIntel") {
        info.vendor = 1;
        // A signature found in no row becomes -1 only when its extended model is nonzero;
        // otherwise modelCode keeps 0. For AMD the test is a family of 10 or more.
        if (const modelrow* row = findmodelrow(intelmodeltable, signature)) info.modelCode = row->code;
        else if (extendedModel != 0) info.modelCode = -1;
    } else if (vendor == "AuthenticAMD") {
        info.vendor = 2;
        if (const modelrow* row = findmodelrow(amdmodeltable, signature)) info.modelCode = row->code;
        else if (family >= 10) info.modelCode = -1;
    } else if (vendor == "CentaurHauls") {
        info.vendor = 3;
    }
}

int32_t processorsonline() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int32_t>(count) : 0;
}

// Reads /proc/cpuinfo only up to the first processor's clock line.
int32_t clockmhz() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("cpu MHz", 0) == 0) return clockfromcpuinfotext(line);
    }
    return 0;
}

int32_t physicalmemorymb() {
    struct sysinfo facts {};
    if (sysinfo(&facts) != 0) return 0;
    // totalram counts units of mem_unit bytes; shifting by 20 gives MiB, so 4194304 units of 4096
    // bytes give 16384.
    uint64_t bytes = uint64_t{facts.totalram} * facts.mem_unit;
    return static_cast<int32_t>(static_cast<uint32_t>(bytes >> 20));
}

}  // namespace

int32_t cpuSignature(uint32_t eax) {
    // Example: EAX 0x000906EA gives model 0xE, family 6, extended model 9, extended family 0, so
    // the signature is 0x069E.
    uint32_t family = (eax >> 8) & 0xF, model = (eax >> 4) & 0xF;
    uint32_t extendedModel = (eax >> 16) & 0xF, extendedFamily = (eax >> 20) & 0xFF;
    return static_cast<int32_t>(extendedFamily << 12 | family << 8 | extendedModel << 4 | model);
}

void applycpuidleaves(CPUInfo& info, const std::vector<CPUIDLeaf>& leaves) {
    for (const CPUIDLeaf& leaf : leaves) {
        // Scanned before the leaf 1 check, so SSE4a is found even without leaf 1, and it outranks
        // every level leaf 1 can give.
        if (leaf.leaf == extendedleaf && bit(leaf.ecx, 6)) info.simdLevel = 7;
    }
    // leaves[1] is leaf 1 only when the highest standard leaf is at least 1; when it is 0,
    // leaves[1] is 0x80000000 and these fields stay 0.
    if (leaves.size() < 2 || leaves[1].leaf != 1) return;
    const CPUIDLeaf& leaf1 = leaves[1];
    if (info.simdLevel != 7) info.simdLevel = simdlevelof(leaf1);
    applyvendor(info, leaves[0], cpuSignature(leaf1.eax));
    info.logicalProcessors = static_cast<int32_t>((leaf1.ebx >> 16) & 0xFF);
}

int32_t clockfromcpuinfotext(std::string_view text) {
    size_t line = text.find("cpu MHz");
    if (line == std::string_view::npos) return 0;
    size_t colon = text.find(':', line);
    // The colon must sit on the label's own line; a newline before it gives 0.
    if (colon == std::string_view::npos || text.find('\n', line) < colon) return 0;
    std::string_view value = text.substr(colon + 1, text.find('\n', colon) - colon - 1);
    value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t")));
    // The kernel writes a decimal point whatever the locale, which in a JVM
    // follows the environment: from_chars reads it the same in every locale.
    double mhz = 0;
    // The range test also turns away NaN, since every comparison with it is false. 2399.998 rounds
    // to 2400.
    if (std::from_chars(value.data(), value.data() + value.size(), mhz).ec != std::errc() ||
        !(mhz >= 0 && mhz < 2147483647.0))
        return 0;
    return static_cast<int32_t>(std::lround(mhz));
}

bool fillCPUInfo(CPUInfo& info, const cpuidinstruction& cpuid) {
    std::vector<CPUIDLeaf> leaves;
    getCPUIDLeaves(leaves, cpuid);
    info = CPUInfo{};
    applycpuidleaves(info, leaves);
    info.processorCount = processorsonline();
    info.clockMHz = clockmhz();
    info.physicalMemoryMB = physicalmemorymb();
    return true;
}

}  // namespace tavrin::hardware_info
