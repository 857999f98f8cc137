/*
 * Checks which display configurations the library lists from the answers of the adapters, and what
 * it asks of Direct3D when one is opened. The adapters are questioned while makeLibrary runs, so a
 * test scripts the fake Direct3D before that call; failures of CreateDevice can be scripted later,
 * before open. Tests that build several libraries reset the fake, make a library, compare, and
 * close it before the next round. The capability tests start from a set that just suffices and
 * change one value at a time.
 */
#include "tests/graphics/d3d8fixture.h"

#include "graphics/pxtd3d8device.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <tuple>

namespace
{
using testing::ElementsAre;

using Configurations = D3D8Test;

// (width, height, refresh, windowed, colour format, type, default adapter) of every configuration.
using Listed = std::tuple<int, int, int, int, int, int, bool>;

// Collects into a multiset: the order of the list does not matter, but a configuration listed
// twice is noticed, which a plain set would hide.
std::multiset<Listed> listed(PXTLibrary* library)
{
    std::multiset<Listed> all;
    for (std::int32_t i = 0; i < library->deviceCount(); ++i)
    {
        PXTDevice* d = library->device(i);
        all.insert({d->width(), d->height(), d->refreshRate(), d->screenMode(), d->colorFormat(), d->type(),
                    d->isDefaultAdapter()});
    }
    return all;
}

// The constants are int so that they fit the plain numbers in Listed.
constexpr int W = PXTDevice::WINDOWED;
constexpr int F = PXTDevice::FULL_SCREEN;
constexpr int X8 = PXTDevice::X8R8G8B8_COLOR_FORMAT;
constexpr int A8 = PXTDevice::A8R8G8B8_COLOR_FORMAT;
constexpr int HAL = PXTDevice::HAL_DEVICE;
constexpr int REF = PXTDevice::REFERENCE_DEVICE;

TEST_F(Configurations, ListFourPerModeWithTheWindowedOnesOnlyForTheDesktop)
{
    makeLibrary();
    EXPECT_EQ(library->activeDevice(), nullptr);
    // Three modes in two colour formats give six full-screen configurations. The mode of the
    // desktop, 1024 x 768, adds two windowed ones, which makes eight.
    EXPECT_EQ(listed(library), (std::multiset<Listed>{{640, 480, 60, F, X8, HAL, true},
                                                      {640, 480, 60, F, A8, HAL, true},
                                                      {800, 600, 60, F, X8, HAL, true},
                                                      {800, 600, 60, F, A8, HAL, true},
                                                      {1024, 768, 60, W, X8, HAL, true},
                                                      {1024, 768, 60, F, X8, HAL, true},
                                                      {1024, 768, 60, W, A8, HAL, true},
                                                      {1024, 768, 60, F, A8, HAL, true}}));
    EXPECT_EQ(library->device(0)->name(), "Fake display adapter");
}

TEST_F(Configurations, TestEachCombinationOfTheHardwareTypeInOrder)
{
    // A single mode keeps the expected calls down to one round of four combinations.
    fake::d3d8().adapters[0].modes = {{800, 600, 60, D3DFMT_X8R8G8B8}};
    const std::size_t from = mark();
    makeLibrary();
    std::vector<std::string> checks;
    // Keeps only the two kinds of query under test; the log also holds the other calls that making
    // a library needs.
    for (const std::string& call : callsSince(from))
        if (call.find("CheckDeviceType") != std::string::npos || call.find("GetDeviceCaps") != std::string::npos)
            checks.push_back(call);
    // The numbers are adapter, device type (1 hardware, 2 reference), display format, back buffer
    // format (22 is X8R8G8B8, 21 is A8R8G8B8) and windowed. The windowed combinations are asked
    // for even though 800 x 600 is not the desktop mode. The reference type is asked for its
    // capabilities, with no type check after it.
    EXPECT_THAT(checks, ElementsAre("d3d1.GetDeviceCaps(0, 1)", "d3d1.CheckDeviceType(0, 1, 22, 22, 1)",
                                    "d3d1.CheckDeviceType(0, 1, 22, 22, 0)", "d3d1.CheckDeviceType(0, 1, 22, 21, 1)",
                                    "d3d1.CheckDeviceType(0, 1, 22, 21, 0)", "d3d1.GetDeviceCaps(0, 2)"));
}

struct EdgeCase
{
    const char* name;
    // Runs on a fake that already has the common desktop and its one mode, so a case states just
    // its difference.
    std::function<void(fake::D3D8&)> script;
    // The complete list that must come out; an empty one means that nothing may be listed.
    std::multiset<Listed> expected;
};

TEST_F(Configurations, FollowTheAdaptersAnswers)
{
    const D3DDISPLAYMODE desktop{800, 600, 60, D3DFMT_X8R8G8B8};
    // Without a script, the one mode would give four hardware configurations: windowed and full
    // screen, each in both colour formats. The cases show which of these four disappear and which
    // others join them.
    const EdgeCase cases[] = {
        {"a combination that is not available is dropped alone",
         [](fake::D3D8& d3d) {
             // The key reads adapter, type, display format, back buffer format, windowed. Only
             // windowed A8R8G8B8 is denied, and the other three stay.
             d3d.deviceTypeAnswers[{0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE}] = D3DERR_NOTAVAILABLE;
         },
         {{800, 600, 60, W, X8, HAL, true}, {800, 600, 60, F, X8, HAL, true}, {800, 600, 60, F, A8, HAL, true}}},
        {"a missing capability drops the type",
         [](fake::D3D8& d3d) { d3d.adapters[0].halCaps.ShadeCaps &= ~D3DPSHADECAPS_ALPHAGOURAUDBLEND; },
         {}},
        {"a texture maximum below 256 drops the type",
         [](fake::D3D8& d3d) { d3d.adapters[0].halCaps.MaxTextureHeight = 255; },
         {}},
        {"the reference type is listed without a type check",
         [](fake::D3D8& d3d) {
             // Gives the reference type the abilities of the hardware type, as it is not listed
             // with its own. The denied check then costs the hardware type one configuration,
             // while the reference type keeps all four: 3 + 4 = 7.
             d3d.adapters[0].refCaps = d3d.adapters[0].halCaps;
             d3d.deviceTypeAnswers[{0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE}] = D3DERR_NOTAVAILABLE;
         },
         {{800, 600, 60, W, X8, HAL, true}, {800, 600, 60, W, A8, HAL, true}, {800, 600, 60, F, A8, HAL, true},
          {800, 600, 60, W, X8, REF, true}, {800, 600, 60, F, X8, REF, true}, {800, 600, 60, W, A8, REF, true},
          {800, 600, 60, F, A8, REF, true}}},
        {"a desktop mode that is not listed gives full screen only",
         [](fake::D3D8& d3d) { d3d.adapters[0].desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8}; },
         {{800, 600, 60, F, X8, HAL, true}, {800, 600, 60, F, A8, HAL, true}}},
        {"a desktop at another rate gives full screen only",
         [](fake::D3D8& d3d) { d3d.adapters[0].desktop = {800, 600, 75, D3DFMT_X8R8G8B8}; },
         {{800, 600, 60, F, X8, HAL, true}, {800, 600, 60, F, A8, HAL, true}}},
        {"a desktop in another format gives full screen only",
         [](fake::D3D8& d3d) {
             // The adapter offers the desktop mode in this format too, but such a mode yields no
             // configuration. The X8R8G8B8 mode of the same size and rate no longer equals the
             // desktop, so it loses its windowed pair.
             d3d.adapters[0].desktop = {800, 600, 60, D3DFMT_R5G6B5};
             d3d.adapters[0].modes.push_back({800, 600, 60, D3DFMT_R5G6B5});
         },
         {{800, 600, 60, F, X8, HAL, true}, {800, 600, 60, F, A8, HAL, true}}},
        {"a second adapter is not the default one",
         [](fake::D3D8& d3d) {
             // Disables the hardware type on the first adapter. The copy below inherits that, so
             // its capabilities are put back, and all four configurations come from the second
             // adapter.
             d3d.adapters[0].halCaps.MaxStreams = 0;
             d3d.adapters.push_back(d3d.adapters[0]);
             d3d.adapters[1].halCaps = d3d8HalCaps();
         },
         {{800, 600, 60, W, X8, HAL, false}, {800, 600, 60, F, X8, HAL, false}, {800, 600, 60, W, A8, HAL, false},
          {800, 600, 60, F, A8, HAL, false}}},
    };
    for (const EdgeCase& c : cases)
    {
        // Clears the answers scripted by the previous case; the script must run after the common
        // setup, as it may change it.
        fake::resetD3D8();
        fake::d3d8().adapters[0].desktop = desktop;
        fake::d3d8().adapters[0].modes = {desktop};
        c.script(fake::d3d8());
        makeLibrary();
        EXPECT_EQ(listed(library), c.expected) << c.name;
        closePXT(library);
        // The library is closed already, so the fixture must not be left holding its pointer.
        library = nullptr;
    }
}

// Each requirement of the capability filter: the hardware type without it lists nothing, the type that
// meets it exactly is listed.
TEST_F(Configurations, DropATypeThatMissesAnyRequiredCapability)
{
    struct Requirement
    {
        const char* name;
        // Takes away one ability, or sets a limit one below what is required.
        std::function<void(D3DCAPS8&)> miss;
        // Sets a limit to the lowest accepted value. For flags there is nothing to do, as the
        // starting capabilities already hold just the required ones.
        std::function<void(D3DCAPS8&)> meetExactly;
    };
    const auto none = [](D3DCAPS8&) {};
    // The limits are tried on both sides: 255 and 256 for textures, 65534 and 65535 for primitives
    // and indices, 0 and 1 for the rest. The low 16 bits of FVFCaps count the texture coordinate
    // sets, so 0xFFFF0000 has many bits set and still means none, while 1 means one set.
    const Requirement requirements[] = {
        {"render windowed", [](D3DCAPS8& c) { c.Caps2 &= ~D3DCAPS2_CANRENDERWINDOWED; }, none},
        {"interval one", [](D3DCAPS8& c) { c.PresentationIntervals &= ~D3DPRESENT_INTERVAL_ONE; }, none},
        {"blend operation", [](D3DCAPS8& c) { c.PrimitiveMiscCaps &= ~D3DPMISCCAPS_BLENDOP; }, none},
        {"source one", [](D3DCAPS8& c) { c.SrcBlendCaps &= ~D3DPBLENDCAPS_ONE; }, none},
        {"source alpha", [](D3DCAPS8& c) { c.SrcBlendCaps &= ~D3DPBLENDCAPS_SRCALPHA; }, none},
        {"destination zero", [](D3DCAPS8& c) { c.DestBlendCaps &= ~D3DPBLENDCAPS_ZERO; }, none},
        {"destination one", [](D3DCAPS8& c) { c.DestBlendCaps &= ~D3DPBLENDCAPS_ONE; }, none},
        {"destination inverse alpha", [](D3DCAPS8& c) { c.DestBlendCaps &= ~D3DPBLENDCAPS_INVSRCALPHA; }, none},
        {"alpha Gouraud", [](D3DCAPS8& c) { c.ShadeCaps &= ~D3DPSHADECAPS_ALPHAGOURAUDBLEND; }, none},
        {"colour Gouraud", [](D3DCAPS8& c) { c.ShadeCaps &= ~D3DPSHADECAPS_COLORGOURAUDRGB; }, none},
        {"texture alpha", [](D3DCAPS8& c) { c.TextureCaps &= ~D3DPTEXTURECAPS_ALPHA; }, none},
        {"point minification", [](D3DCAPS8& c) { c.TextureFilterCaps &= ~D3DPTFILTERCAPS_MINFPOINT; }, none},
        {"point magnification", [](D3DCAPS8& c) { c.TextureFilterCaps &= ~D3DPTFILTERCAPS_MAGFPOINT; }, none},
        {"wrapping", [](D3DCAPS8& c) { c.TextureAddressCaps &= ~D3DPTADDRESSCAPS_WRAP; }, none},
        {"line blending", [](D3DCAPS8& c) { c.LineCaps &= ~D3DLINECAPS_BLEND; }, none},
        {"line texture", [](D3DCAPS8& c) { c.LineCaps &= ~D3DLINECAPS_TEXTURE; }, none},
        {"texture width", [](D3DCAPS8& c) { c.MaxTextureWidth = 255; },
         [](D3DCAPS8& c) { c.MaxTextureWidth = 256; }},
        {"texture height", [](D3DCAPS8& c) { c.MaxTextureHeight = 255; },
         [](D3DCAPS8& c) { c.MaxTextureHeight = 256; }},
        {"texture coordinates", [](D3DCAPS8& c) { c.FVFCaps = 0xFFFF0000u; }, [](D3DCAPS8& c) { c.FVFCaps = 1; }},
        {"disable", [](D3DCAPS8& c) { c.TextureOpCaps &= ~D3DTEXOPCAPS_DISABLE; }, none},
        {"modulate", [](D3DCAPS8& c) { c.TextureOpCaps &= ~D3DTEXOPCAPS_MODULATE; }, none},
        {"blend stages", [](D3DCAPS8& c) { c.MaxTextureBlendStages = 0; },
         [](D3DCAPS8& c) { c.MaxTextureBlendStages = 1; }},
        {"simultaneous textures", [](D3DCAPS8& c) { c.MaxSimultaneousTextures = 0; },
         [](D3DCAPS8& c) { c.MaxSimultaneousTextures = 1; }},
        {"primitive count", [](D3DCAPS8& c) { c.MaxPrimitiveCount = 65534; },
         [](D3DCAPS8& c) { c.MaxPrimitiveCount = 65535; }},
        {"vertex index", [](D3DCAPS8& c) { c.MaxVertexIndex = 65534; }, [](D3DCAPS8& c) { c.MaxVertexIndex = 65535; }},
        {"streams", [](D3DCAPS8& c) { c.MaxStreams = 0; }, [](D3DCAPS8& c) { c.MaxStreams = 1; }},
    };
    // The platform's own capabilities hold exactly the required flags.
    const D3DCAPS8 exact = d3d8HalCaps();
    for (const Requirement& r : requirements)
    {
        // Both runs are needed: the first proves that the requirement is checked, the second that
        // it is not stricter than stated.
        for (const bool missed : {true, false})
        {
            fake::resetD3D8();
            D3DCAPS8& caps = fake::d3d8().adapters[0].halCaps;
            // Starts again from the same capabilities, so that nothing missed earlier adds to the
            // current case.
            caps = exact;
            (missed ? r.miss : r.meetExactly)(caps);
            makeLibrary();
            // The eight are those of the three modes the fake has after a reset, as in the first
            // test; missing one ability must remove every one of them.
            EXPECT_EQ(library->deviceCount(), missed ? 0 : 8) << r.name;
            closePXT(library);
            library = nullptr;
        }
    }
}

TEST_F(Configurations, FailOnAFailedQuery)
{
    const struct
    {
        // The name under which the fake looks up its scripted result, with the report expected for
        // it.
        const char* method;
        const char* text;
    } cases[] = {
        {"GetAdapterDisplayMode", "\"Adapter mode retrieved successfully.\" && (D3D_OK == result)"},
        {"GetAdapterIdentifier", "\"Adapter identifier retrieved successfully.\" && (D3D_OK == result)"},
        {"GetDeviceCaps", "\"Device capacities retrieved successfully.\" && (D3D_OK == result)"},
        {"EnumAdapterModes", "\"Display mode retrieved successfully.\" && (D3D_OK == result)"},
        {"CheckDeviceType", "Device type check failed."},
    };
    for (const auto& c : cases)
    {
        fake::resetD3D8();
        fake::d3d8().results[c.method] = {D3DERR_INVALIDCALL};
        // A type check may answer that a combination is not available, which merely drops it;
        // another error must be reported. In the rounds for the other methods this entry answers
        // D3D_OK and changes nothing.
        fake::d3d8().deviceTypeAnswers[{0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE}] =
            std::string(c.method) == "CheckDeviceType" ? D3DERR_INVALIDCALL : D3D_OK;
        const Failure failure = failureOf([&] { makeLibrary(); });
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "pxtd3d8device.cpp");
        // The report is thrown while the library is being made, so what was created up to then
        // must be released on the way out.
        EXPECT_EQ(fake::d3d8().live.d3d, 0) << c.method;
        EXPECT_EQ(fake::d3d8().live.matrixStacks, 0) << c.method;
    }
    fake::resetD3D8();
    // Having no adapter at all is reported, unlike having adapters without a usable configuration,
    // which gives an empty list.
    fake::d3d8().adapters.clear();
    EXPECT_EQ(failureOf([&] { makeLibrary(); }).text, "0 < adapterCount");
}

TEST_F(Configurations, GettersRefuseWhatEnumerationNeverMakes)
{
    PXTD3D8Context context(&window);
    const D3DADAPTER_IDENTIFIER8 identifier{};
    const D3DDISPLAYMODE mode{640, 480, 0, D3DFMT_X8R8G8B8};
    // Built directly, past the enumeration, with a device type and a back buffer format that it
    // never lists. Construction succeeds; the getters throw when they find no matching value.
    // Being adapter 1, it is not the default one, which is adapter 0.
    PXTD3D8Device odd(&context, 1, identifier, static_cast<D3DDEVTYPE>(3), mode, D3DFMT_R5G6B5, FALSE);
    EXPECT_EQ(failureOf([&] { odd.colorFormat(); }).text, "Unknown backbuffer format.");
    EXPECT_EQ(failureOf([&] { odd.type(); }).text, "Unknoen device type.");
    EXPECT_FALSE(odd.isDefaultAdapter());
    EXPECT_EQ(odd.refreshRate(), 0);
    EXPECT_EQ(odd.name(), "");
}

TEST_F(Configurations, SwitchOnOnlyWithTheLibrarysKeyAndWhileNotChanging)
{
    makeLibrary();
    PXTDevice* device = configuration(800, 600, F);
    // A key made here is not the one the library gave to its devices, so switching has to go
    // through the library.
    const PXTKey foreign;
    EXPECT_EQ(failureOf([&] { device->switchOn(&foreign); }).text, "isSwitchKey(switchKey)");
    EXPECT_EQ(failureOf([&] { device->switchOff(&foreign); }).text, "isSwitchKey(switchKey)");
    device->beginChange(nullptr);
    // The key is right this time, and the open change bracket alone stops the device. After
    // endChange the same call succeeds.
    EXPECT_EQ(failureOf([&] { library->open(device); }).text, "!isChanging()");
    device->endChange(nullptr);
    // The refusals came before Direct3D was asked for a device.
    EXPECT_EQ(fake::d3d8().live.devices, 0);
    library->open(device);
    EXPECT_EQ(library->activeDevice(), device);
}

TEST_F(Configurations, PresentFullScreenAndWindowedDevicesAsTheirModesSay)
{
    makeLibrary();
    library->open(configuration(800, 600, F));
    library->close();
    library->open(configuration(1024, 768, W, A8));
    library->close();
    // The fake keeps the parameters of every created device in order: full screen first, windowed
    // second.
    ASSERT_EQ(fake::d3d8().presentations.size(), 2u);
    const D3DPRESENT_PARAMETERS& full = fake::d3d8().presentations[0];
    EXPECT_EQ(full.BackBufferWidth, 800u);
    EXPECT_EQ(full.BackBufferHeight, 600u);
    EXPECT_EQ(full.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(full.Windowed, FALSE);
    EXPECT_EQ(full.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(full.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    const D3DPRESENT_PARAMETERS& windowed = fake::d3d8().presentations[1];
    // With zero sizes, Direct3D takes the back buffer size from the client area of the window.
    EXPECT_EQ(windowed.BackBufferWidth, 0u);
    EXPECT_EQ(windowed.BackBufferHeight, 0u);
    EXPECT_EQ(windowed.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(windowed.Windowed, TRUE);
    // Direct3D 8 requires a refresh rate of zero and the default interval for a windowed device;
    // the values 60 and one are for full screen.
    EXPECT_EQ(windowed.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(windowed.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    for (const D3DPRESENT_PARAMETERS& p : fake::d3d8().presentations)
    {
        EXPECT_EQ(p.BackBufferCount, 1u);
        EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
        EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
        EXPECT_EQ(p.hDeviceWindow, window);
        EXPECT_EQ(p.EnableAutoDepthStencil, FALSE);
        EXPECT_EQ(p.Flags, 0u);
    }
    EXPECT_THAT(fake::d3d8().focusWindows, ElementsAre(window, window));
}

TEST_F(Configurations, CreateTheDeviceOnceMoreAfterAFirstFailure)
{
    makeLibrary();
    // One scripted failure: the first attempt uses it up and the second succeeds, so the caller of
    // open notices nothing.
    fake::d3d8().results["CreateDevice"] = {D3DERR_INVALIDCALL};
    const std::size_t from = mark();
    library->open(configuration(800, 600, F));
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    // Both attempts pass the same arguments; the second one is a plain repeat.
    EXPECT_EQ(countSince(from, "d3d1.CreateDevice(0, 1, 0x80)"), 2);
    library->close();

    // With two failures the repeat fails as well, and there is no third attempt: the error is
    // reported.
    fake::d3d8().results["CreateDevice"] = {D3DERR_INVALIDCALL, D3DERR_INVALIDCALL};
    EXPECT_EQ(failureOf([&] { library->open(configuration(800, 600, F)); }).text,
              "\"D3D device created successfully\" && (D3D_OK == result)");
    // A device that failed to open must not remain as the active one.
    EXPECT_EQ(library->activeDevice(), nullptr);
}
} // namespace
