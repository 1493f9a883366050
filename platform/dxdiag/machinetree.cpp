// The tree the provider serves by default: what this machine tells through
// uname, /proc and /sys. Display devices are the DRM cards under
// /sys/class/drm; a machine without any has an empty device list.
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dxdiag/tree.h"

namespace platform::dxdiag {
namespace {

// Each byte becomes the char16_t of the same value (byte 0xE9 gives U+00E9); no multibyte sequence
// is decoded.
std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

Property textProperty(const char16_t* name, const std::string& text) {
    Property p;
    p.name = name;
    p.type = VT_BSTR;
    p.text = widen(text);
    return p;
}

Property numberProperty(const char16_t* name, uint32_t value) {
    Property p;
    p.name = name;
    p.type = VT_UI4;
    p.integer = value;
    return p;
}

// A missing or unreadable file gives an empty string, which the callers treat as a property to
// leave out.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string processorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // Only lines that begin with "model name" count, and the first one decides: if it has no
        // colon, the search ends with an empty result and szProcessorEnglish is omitted.
        if (line.rfind("model name", 0) != 0) continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

Container systemInfo() {
    Container system;
    system.name = u"DxDiag_SystemInfo";
    struct utsname names {};
    if (uname(&names) == 0) {
        system.properties.push_back(textProperty(u"szOSEnglish", std::string(names.sysname) + " " + names.release));
        unsigned major = 0, minor = 0;
        // For a release such as "6.8.0-45-generic" this reads major 6 and minor 8; a part that
        // sscanf cannot read stays 0.
        std::sscanf(names.release, "%u.%u", &major, &minor);
        system.properties.push_back(numberProperty(u"dwOSMajorVersion", major));
        system.properties.push_back(numberProperty(u"dwOSMinorVersion", minor));
    }
    std::string processor = processorName();
    if (!processor.empty()) system.properties.push_back(textProperty(u"szProcessorEnglish", processor));
    struct sysinfo facts {};
    if (sysinfo(&facts) == 0) {
        // Widening before the multiply keeps the product from overflowing a 32-bit unsigned long;
        // the shift by 20 turns bytes into mebibytes, so 17179869184 bytes with mem_unit 1 gives
        // "16384MB RAM".
        uint64_t megabytes = (uint64_t{facts.totalram} * facts.mem_unit) >> 20;
        system.properties.push_back(textProperty(u"szPhysicalMemoryEnglish", std::to_string(megabytes) + "MB RAM"));
    }
    return system;
}

// card0, card1, …: the devices, not their connectors (card0-HDMI-A-1).
bool isCard(const std::string& name) {
    return name.size() > 4 && name.rfind("card", 0) == 0 &&
           std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Container displayDevices() {
    Container devices;
    devices.name = u"DxDiag_DisplayDevices";
    std::error_code error;
    std::vector<std::string> cards;
    // With the error_code overload, a directory that cannot be opened yields no entries instead of
    // throwing, so the device list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", error)) {
        std::string name = entry.path().filename().string();
        if (isCard(name)) cards.push_back(name);
    }
    // Numeric order puts card2 before card10, which a plain string sort would reverse; isCard has
    // already checked that only digits follow the prefix.
    std::sort(cards.begin(), cards.end(), [](const std::string& a, const std::string& b) {
        return std::stoul(a.substr(4)) < std::stoul(b.substr(4));
    });
    for (const std::string& card : cards) {
        std::filesystem::path device = std::filesystem::path("/sys/class/drm") / card / "device";
        Container child;
        // Children are named by their position in the sorted order ("0", "1", …), taken from the
        // count before this child is pushed.
        child.name = widen(std::to_string(devices.children.size()));
        // A missing driver link sets error and gives an empty path, so szDriverName is left out
        // for that card.
        std::string driver = std::filesystem::read_symlink(device / "driver", error).filename().string();
        child.properties.push_back(textProperty(u"szDeviceName", card));
        if (!driver.empty()) child.properties.push_back(textProperty(u"szDriverName", driver));
        std::string vendor = firstLine(device / "vendor"), id = firstLine(device / "device");
        if (!vendor.empty()) child.properties.push_back(textProperty(u"szVendorId", vendor));
        if (!id.empty()) child.properties.push_back(textProperty(u"szDeviceId", id));
        devices.children.push_back(std::move(child));
    }
    return devices;
}

}  // namespace

// Each call reads the machine afresh and builds a new tree whose root holds system info first and
// display devices second.
std::shared_ptr<const Container> machineTree() {
    auto root = std::make_shared<Container>();
    root->name = u"DxDiag_Root";
    root->children.push_back(systemInfo());
    root->children.push_back(displayDevices());
    return root;
}

}  // namespace platform::dxdiag
