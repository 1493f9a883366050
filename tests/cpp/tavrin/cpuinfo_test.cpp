// The processor report against synthetic CPUID leaves, and the real machine's.
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tavrin/hardware_info/cpuinfo.h"

using namespace tavrin::hardware_info;

namespace {

// A processor made of a table of leaves; leaves it lacks read as zeros.
struct fakeprocessor {
    std::map<uint32_t, CPUIDLeaf> leaves;

    cpuidinstruction instruction() const {
        return [this](uint32_t leaf, uint32_t subleaf) {
            auto found = leaves.find(leaf);
            return found != leaves.end() ? found->second : CPUIDLeaf{leaf, subleaf, 0, 0, 0, 0};
        };
    }
};

// Leaf 1's EAX for a signature extended family << 12 | family << 8 | extended model << 4 | model.
uint32_t eaxForSignature(uint32_t signature) {
    uint32_t extendedFamily = (signature >> 12) & 0xFF, family = (signature >> 8) & 0xF;
    uint32_t extendedModel = (signature >> 4) & 0xF, model = signature & 0xF;
    return extendedFamily << 20 | extendedModel << 16 | family << 8 | model << 4 | 0x3 /* stepping */;
}

fakeprocessor processor(const char* vendor, uint32_t signature, uint32_t ecx1, uint32_t edx1,
                        std::optional<uint32_t> extendedEcx = std::nullopt, uint32_t ebx1 = 0) {
    fakeprocessor p;
    CPUIDLeaf leaf0{0, 0, 1, 0, 0, 0};
    std::memcpy(&leaf0.ebx, vendor, 4);
    std::memcpy(&leaf0.edx, vendor + 4, 4);
    std::memcpy(&leaf0.ecx, vendor + 8, 4);
    p.leaves[0] = leaf0;
    p.leaves[1] = {1, 0, eaxForSignature(signature), ebx1, ecx1, edx1};
    p.leaves[0x80000000u] = {0x80000000u, 0, extendedEcx ? 0x80000001u : 0x80000000u, 0, 0, 0};
    if (extendedEcx) p.leaves[0x80000001u] = {0x80000001u, 0, 0, 0, *extendedEcx, 0};
    return p;
}

CPUInfo fromLeaves(const fakeprocessor& p) {
    std::vector<CPUIDLeaf> leaves;
    EXPECT_TRUE(getCPUIDLeaves(leaves, p.instruction()));
    CPUInfo info;
    applycpuidleaves(info, leaves);
    return info;
}

constexpr uint32_t bit(int n) { return 1u << n; }

}  // namespace

TEST(TavrinCPUID, LeavesComeInStandardThenExtendedOrder) {
    fakeprocessor p;
    p.leaves[0] = {0, 0, 3, 0, 0, 0};
    p.leaves[0x80000000u] = {0x80000000u, 0, 0x80000002u, 0, 0, 0};
    std::vector<CPUIDLeaf> leaves{{99, 0, 0, 0, 0, 0}};
    getCPUIDLeaves(leaves, p.instruction());
    std::vector<uint32_t> order;
    for (const CPUIDLeaf& leaf : leaves) order.push_back(leaf.leaf);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 0x80000000u, 0x80000001u, 0x80000002u}), order);

    // A highest extended leaf below 0x80000000 means none.
    p.leaves[0x80000000u].eax = 0;
    getCPUIDLeaves(leaves, p.instruction());
    EXPECT_EQ(5u, leaves.size());
}

TEST(TavrinCPUID, SignatureTakesTheFourFields) {
    EXPECT_EQ(0x63C, cpuSignature(0x000306C3));   // family 6, extended model 3, model C
    EXPECT_EQ(0x8F31, cpuSignature(0x00830F10));  // extended family 8, family F, extended model 3, model 1
    EXPECT_EQ(0xFFFFF, cpuSignature(0xFFFFFFFF));
    EXPECT_EQ(0, cpuSignature(0xF000F00F));  // stepping, type and reserved bits do not count
}

TEST(TavrinCPUID, SimdLevelFirstMatchFromTheTop) {
    struct row {
        uint32_t ecx, edx;
        std::optional<uint32_t> extendedEcx;
        int32_t level;
    };
    const uint32_t all = bit(20) | bit(19) | bit(9) | bit(0);
    const row rows[] = {
        {all, bit(26) | bit(25), std::nullopt, 6},
        {bit(19) | bit(9) | bit(0), bit(26) | bit(25), std::nullopt, 5},
        {bit(9) | bit(0), bit(26), std::nullopt, 4},
        {bit(0), bit(26) | bit(25), std::nullopt, 3},
        {0, bit(26) | bit(25), std::nullopt, 2},
        {0, bit(25), std::nullopt, 1},
        {0, 0, std::nullopt, 0},
        {bit(19), 0, 0u, 5},                   // extended leaf without SSE4a
        {all, bit(26), bit(6), 7},             // SSE4a wins over SSE4.2
        {0, 0, bit(6) | bit(5), 7},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << "ecx " << r.ecx << " edx " << r.edx);
        EXPECT_EQ(r.level, fromLeaves(processor("GenuineIntel", 0x60F, r.ecx, r.edx, r.extendedEcx)).simdLevel);
    }
}

TEST(TavrinCPUID, VendorAndModelCodes) {
    struct row {
        const char* vendor;
        uint32_t signature;
        int32_t vendorCode, modelCode;
    };
    const row rows[] = {
        {"GenuineIntel", 0x60F, 1, 10},
        {"GenuineIntel", 0x602, 1, 0},    // between rows
        {"GenuineIntel", 0x63A, 1, -1},   // no row, extended model 3
        {"GenuineIntel", 0x400, 1, 1},
        {"GenuineIntel", 0x40F, 1, 1},
        {"GenuineIntel", 0x504, 1, 3},
        {"GenuineIntel", 0x61C, 1, 12},
        {"GenuineIntel", 0xF03, 1, 7},
        {"GenuineIntel", 0xF07, 1, 0},    // past the last row, extended model 0
        {"GenuineIntel", 0x300, 1, 0},    // before the first row
        {"AuthenticAMD", 0x1F02, 2, 8},
        {"AuthenticAMD", 0x6F01, 2, -1},  // no row, 6 + 15 >= 10
        {"AuthenticAMD", 0x5F0, 2, 0},    // no row, 0 + 5 < 10
        {"AuthenticAMD", 0x508, 2, 4},
        {"AuthenticAMD", 0x505, 2, 0},
        {"AuthenticAMD", 0xFFF, 2, 7},
        {"AuthenticAMD", 0x2F0F, 2, 7},
        {"AuthenticAMD", 0x1A00, 2, -1},  // 1 + 10
        {"AuthenticAMD", 0x0900, 2, 0},   // 0 + 9
        {"CentaurHauls", 0x60F, 3, 0},    // no table
        {"HygonGenuine", 0x60F, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.vendor << " " << std::hex << r.signature);
        CPUInfo info = fromLeaves(processor(r.vendor, r.signature, 0, bit(26)));
        EXPECT_EQ(r.vendorCode, info.vendor);
        EXPECT_EQ(r.modelCode, info.modelCode);
    }
}

TEST(TavrinCPUID, LogicalProcessorsFromLeafOne) {
    EXPECT_EQ(16, fromLeaves(processor("GenuineIntel", 0x60F, 0, 0, std::nullopt, 0xFF100800)).logicalProcessors);
}

TEST(TavrinCPUID, WithoutLeafOneOnlyTheExtendedSimdBitCounts) {
    fakeprocessor p = processor("GenuineIntel", 0x60F, bit(20), bit(26), bit(6), 0x00100000);
    p.leaves[0].eax = 0;  // highest standard leaf 0: leaf 1 is never asked for
    CPUInfo info = fromLeaves(p);
    EXPECT_EQ(7, info.simdLevel);
    EXPECT_EQ(0, info.vendor);
    EXPECT_EQ(0, info.modelCode);
    EXPECT_EQ(0, info.logicalProcessors);

    p.leaves[0x80000001u].ecx = 0;
    EXPECT_EQ(0, fromLeaves(p).simdLevel);
}

TEST(TavrinCPUID, FillStartsFromZero) {
    fakeprocessor p = processor("CentaurHauls", 0x60F, 0, 0);
    CPUInfo info{1, 2, 3, 4, 5, 6, 7};
    fillCPUInfo(info, p.instruction());
    EXPECT_EQ(3, info.vendor);
    EXPECT_EQ(0, info.simdLevel);
    EXPECT_EQ(0, info.modelCode);
    EXPECT_EQ(0, info.logicalProcessors);
}

namespace {

struct clockrow {
    const char* text;
    int32_t mhz;
};
const clockrow clockrows[] = {
    {"processor\t: 0\ncpu MHz\t\t: 2095.998\ncache size\t: 512 KB\n", 2096},
    {"cpu MHz : 799.5", 800},
    {"cpu MHz : 1200.000\nprocessor : 1\ncpu MHz : 3000.000\n", 1200},
    {"processor : 0\n", 0},
    {"cpu MHz : unknown\n", 0},
    {"cpu MHz\nbogomips : 4000\n", 0},
    {"", 0},
};

}  // namespace

TEST(TavrinCPUID, ClockFromCPUInfoText) {
    for (const clockrow& r : clockrows) EXPECT_EQ(r.mhz, clockfromcpuinfotext(r.text)) << r.text;
}

namespace {

// The process's numbers written and read with a decimal comma while it lives,
// as in a JVM started under such a locale (it takes the C library's locale
// from LANG and LC_*). The locale is the compiled LC_NUMERIC that localedef
// writes for de_DE.UTF-8, put in a folder of its own, so that no installed
// locale is needed.
class decimalcommalocale {
public:
    decimalcommalocale() : previous(setlocale(LC_NUMERIC, nullptr)) {
        // The file's magic, its six fields' offsets, then the fields: decimal
        // point, thousands separator, grouping, the two again as wide
        // characters, the character set.
        static const unsigned char lcnumeric[] = {
            0x14, 0x11, 0x03, 0x20, 6, 0, 0, 0,
            0x20, 0, 0, 0, 0x22, 0, 0, 0, 0x24, 0, 0, 0, 0x28, 0, 0, 0, 0x2c, 0, 0, 0, 0x30, 0, 0, 0,
            ',', 0, '.', 0, 3, 3, 0, 0, ',', 0, 0, 0, '.', 0, 0, 0, 'U', 'T', 'F', '-', '8', 0,
        };
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tavrin-locales-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "comma");
        std::ofstream(folder / "comma" / "LC_NUMERIC", std::ios::binary)
            .write(reinterpret_cast<const char*>(lcnumeric), sizeof lcnumeric);
        const char* before = std::getenv("LOCPATH");
        std::string saved = before ? before : "";
        setenv("LOCPATH", folder.c_str(), 1);
        active = setlocale(LC_NUMERIC, "comma") != nullptr;
        if (before)
            setenv("LOCPATH", saved.c_str(), 1);
        else
            unsetenv("LOCPATH");
        std::filesystem::remove_all(folder);
    }
    ~decimalcommalocale() { setlocale(LC_NUMERIC, previous.c_str()); }
    decimalcommalocale(const decimalcommalocale&) = delete;
    decimalcommalocale& operator=(const decimalcommalocale&) = delete;

    explicit operator bool() const { return active; }

private:
    std::string previous;
    bool active = false;
};

}  // namespace

TEST(TavrinCPUID, ClockIgnoresTheLocalesDecimalSeparator) {
    decimalcommalocale comma;
    if (!comma) GTEST_SKIP() << "the C library loads no locale with a decimal comma from a private folder";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ("1,5", text) << "the locale is in force";
    for (const clockrow& r : clockrows) EXPECT_EQ(r.mhz, clockfromcpuinfotext(r.text)) << r.text;
}

TEST(TavrinCPUID, ThisMachineIsPlausible) {
    CPUInfo info;
    ASSERT_TRUE(fillCPUInfo(info));
    EXPECT_EQ(sysconf(_SC_NPROCESSORS_ONLN), info.processorCount);
    EXPECT_GE(info.simdLevel, 2);  // every x86-64 processor has SSE2

    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    while (meminfo >> key && key != "MemTotal:") meminfo.ignore(1 << 10, '\n');
    meminfo >> kilobytes;
    EXPECT_EQ(kilobytes >> 10, info.physicalMemoryMB);

    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string text((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
    if (text.find("cpu MHz") != std::string::npos) {
        EXPECT_GT(info.clockMHz, 0);
    }
}
