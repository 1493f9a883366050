// The diagnostics gatherers over trees installed in the provider stand-in.
#include <gtest/gtest.h>

#include <string>

#include "platform/dxdiag/tree.h"
#include "support/dxdiagtree.h"
#include "tavrin/hardware_info/dxdiaginfo.h"

using namespace tavrin::hardware_info;
namespace dx = platform::dxdiag;
using dxdiagtree::container;
using dxdiagtree::text;
using dxdiagtree::typed;

namespace {

// Records the live COM object count before each test, then checks afterwards that the gatherers
// released everything they made and left COM uninitialised on the thread.
class TavrinDxDiag : public testing::Test {
protected:
    void SetUp() override { live = platform::com::livecount(); }
    void TearDown() override {
        // Every provider and container made during the call was released.
        EXPECT_EQ(live, platform::com::livecount());
        // COM was undone on this thread: a fresh initialisation is the first again.
        EXPECT_EQ(dx::S_OK, dx::CoInitializeEx(nullptr, dx::COINIT_APARTMENTTHREADED));
        dx::CoUninitialize();
        // Puts the machine's own tree back after install() replaced it, for the tests that follow.
        dx::installMachineTree();
    }

    static void install(dx::Container root) { dx::installTree(std::make_shared<const dx::Container>(std::move(root))); }

    size_t live = 0;
};

}  // namespace

// Only DxDiag_SystemInfo is read, so Other adds nothing. A null text becomes an empty string,
// VT_I4 is signed and VT_UI4 unsigned decimal, and VT_BOOL becomes true or false. VT_R8 and VT_UI8
// become "UNKNOWN TYPE! " followed by their type code. An unreadable property is dropped.
TEST_F(TavrinDxDiag, EveryValueKindBecomesText) {
    dx::Property nullstring = text(u"szNull", u"");
    nullstring.nulltext = true;
    dx::Property unreadable = text(u"szUnreadable", u"never seen");
    unreadable.unreadable = true;
    // A name of 1023 characters is kept and one of 1024 is dropped.
    std::u16string longest(1023, u'n'), toolong(1024, u'x');
    install(container(u"DxDiag_Root", {}, {
        container(u"Other", {text(u"szNotThis", u"x")}),
        container(u"DxDiag_SystemInfo", {
            text(u"szOSEnglish", u"Linux 6.1"),
            nullstring,
            typed(u"lNegative", dx::VT_I4, -70000),
            typed(u"dwLarge", dx::VT_UI4, 4000000000u),
            typed(u"bYes", dx::VT_BOOL, 1),
            typed(u"bNo", dx::VT_BOOL, 0),
            typed(u"fReal", dx::VT_R8, 0, 1.5),
            typed(u"ullBig", dx::VT_UI8, 1ll << 40),
            unreadable,
            text(longest.c_str(), u"fits"),
            text(toolong.c_str(), u"name does not fit"),
        }),
    }));
    PropertyList list;
    ASSERT_TRUE(getDXDiagSystemInfo(list));
    // In the container's order, with the dropped properties leaving no gap.
    PropertyList expected = {
        {u"szOSEnglish", u"Linux 6.1"},
        {u"szNull", u""},
        {u"lNegative", u"-70000"},
        {u"dwLarge", u"4000000000"},
        {u"bYes", u"true"},
        {u"bNo", u"false"},
        {u"fReal", u"UNKNOWN TYPE! 5"},
        {u"ullBig", u"UNKNOWN TYPE! 21"},
        {longest, u"fits"},
    };
    EXPECT_EQ(expected, list);
}

// Children come in the tree's order. An unreadable child is skipped rather than turned into an
// empty entry, while a readable child without properties gives an empty list.
TEST_F(TavrinDxDiag, DisplayDevicesInTheProvidersOrderSkippingUnreadableOnes) {
    dx::Container broken = container(u"1", {text(u"szDescription", u"broken")});
    broken.unreadable = true;
    install(container(u"DxDiag_Root", {}, {
        container(u"DxDiag_SystemInfo"),
        container(u"DxDiag_DisplayDevices", {}, {
            container(u"0", {text(u"szDescription", u"first"), typed(u"dwWidth", dx::VT_UI4, 1280)}),
            broken,
            container(u"2", {text(u"szDescription", u"second")}),
            container(u"3"),  // readable, with no properties: an empty list
        }),
    }));
    std::vector<PropertyList> devices;
    ASSERT_TRUE(getDXDiagDisplayDevices(devices));
    std::vector<PropertyList> expected = {
        {{u"szDescription", u"first"}, {u"dwWidth", u"1280"}},
        {{u"szDescription", u"second"}},
        {},
    };
    EXPECT_EQ(expected, devices);

    // An empty system information container adds nothing.
    PropertyList system;
    // A system information container with no properties gives false.
    EXPECT_FALSE(getDXDiagSystemInfo(system));
}

// False when the root lacks either container, when DisplayDevices has no children, or when no tree
// is installed; the outputs stay empty.
TEST_F(TavrinDxDiag, NothingWithoutTheContainersOrTheProvider) {
    install(container(u"DxDiag_Root"));
    PropertyList system;
    std::vector<PropertyList> devices;
    EXPECT_FALSE(getDXDiagSystemInfo(system));
    EXPECT_FALSE(getDXDiagDisplayDevices(devices));

    install(container(u"DxDiag_Root", {}, {container(u"DxDiag_DisplayDevices")}));
    EXPECT_FALSE(getDXDiagDisplayDevices(devices));

    dx::installTree(nullptr);
    EXPECT_FALSE(getDXDiagSystemInfo(system));
    EXPECT_FALSE(getDXDiagDisplayDevices(devices));
    EXPECT_TRUE(system.empty());
    EXPECT_TRUE(devices.empty());
}

// The thread is already multithreaded; gathering still succeeds and must not undo that
// initialisation.
TEST_F(TavrinDxDiag, AThreadInAnotherApartmentStillGathersAndKeepsItsApartment) {
    install(container(u"DxDiag_Root", {}, {container(u"DxDiag_SystemInfo", {text(u"szA", u"a")})}));
    ASSERT_EQ(dx::S_OK, dx::CoInitializeEx(nullptr, dx::COINIT_MULTITHREADED));
    PropertyList list;
    EXPECT_TRUE(getDXDiagSystemInfo(list));
    // Still the thread's one multithreaded initialisation.
    EXPECT_EQ(dx::S_FALSE, dx::CoInitializeEx(nullptr, dx::COINIT_MULTITHREADED));
    // Two uninitialisations balance the test's two successful initialisations, S_OK and then
    // S_FALSE.
    dx::CoUninitialize();
    dx::CoUninitialize();
}

// Uses the tree that describes this machine: the OS text starts with "Linux " and physical memory
// is reported.
TEST_F(TavrinDxDiag, ByDefaultTheMachineDescribesItself) {
    PropertyList system;
    ASSERT_TRUE(getDXDiagSystemInfo(system));
    auto find = [&](const char16_t* name) -> const std::u16string* {
        for (const auto& [n, v] : system)
            if (n == name) return &v;
        return nullptr;
    };
    ASSERT_NE(nullptr, find(u"szOSEnglish"));
    EXPECT_EQ(u"Linux ", find(u"szOSEnglish")->substr(0, 6));
    ASSERT_NE(nullptr, find(u"szPhysicalMemoryEnglish"));
    std::vector<PropertyList> devices;
    getDXDiagDisplayDevices(devices);  // as many as /sys/class/drm has cards; none here is fine
}
