/*
 * Checks how the graphics module chooses, opens, changes and closes a display device, using a fake
 * Direct3D 8 that records its calls. The GraphicsModule tests act on the open module and compare a
 * one-line description of the device, the recorded calls or the counts of live objects. The
 * DeviceChoice tests alter the scripted adapters and modes, rebuild the fixture so that the
 * library lists them anew, and look at what findDeviceMode picks. The last test checks the
 * ordering of configurations on plain figures, without the library.
 */
#include "game/mkwgraphics.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttext.h"
#include "tests/game/graphicsfixture.h"

#include <gmock/gmock.h>

#include <set>

namespace
{
using testing::ElementsAre;

// Adds words only for what departs from a full-screen hardware device on the default adapter. An
// exact match with "800x600@60 format 1" therefore also proves those three properties.
std::string describe(const PXTDevice* d)
{
    return std::to_string(d->width()) + "x" + std::to_string(d->height()) + "@" + std::to_string(d->refreshRate()) +
           (d->screenMode() == PXTDevice::WINDOWED ? " windowed" : "") +
           (d->type() == PXTDevice::REFERENCE_DEVICE ? " reference" : "") + " format " +
           std::to_string(d->colorFormat()) + (d->isDefaultAdapter() ? "" : " second adapter");
}

class GraphicsModule : public GraphicsFixture
{
protected:
    // Every close of the library makes a new Direct3D object, which makes the next device.
    static int createdDevices()
    {
        // Searches for the method name anywhere in a call, so the number of the object in front of
        // it does not matter.
        const auto& calls = fake::d3d8().calls;
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find(".CreateDevice(") != std::string::npos;
        }));
    }

    void TearDown() override
    {
        // Closing fails when no space is open, so it is skipped for tests that closed the module
        // themselves or never opened it.
        if (space())
            closeGraphics();
        GraphicsFixture::TearDown();
    }
};

TEST_F(GraphicsModule, OpensTheMediumResolutionAndEveryResource)
{
    const std::size_t texturesBefore = graphicsLibrary()->textures().size();
    openGraphics();
    EXPECT_EQ(describe(currentDevice()), "800x600@60 format 1");
    EXPECT_EQ(graphicsLibrary()->activeDevice(), currentDevice());

    // The eleven files, each in a texture of its own.
    EXPECT_EQ(graphicsLibrary()->textures().size(), texturesBefore + 11);
    std::set<std::uint32_t> colors;
    // Only images 32 columns wide are looked at, which leaves out textures of other sizes. Eleven
    // different first pixels mean that no file was loaded twice, and since the set is sorted, its
    // ends are the colors of textures 1 and 11.
    for (PXTTexture* texture : graphicsLibrary()->textures())
        if (texture->image().columnCount() == 32)
            colors.insert(texture->image().pixel(0, 0).word());
    EXPECT_EQ(colors.size(), 11u);
    EXPECT_EQ(*colors.begin(), textureColor(1));
    EXPECT_EQ(*colors.rbegin(), textureColor(11));

    const struct
    {
        int id;
        std::int32_t columns;
        std::int32_t rows;
    } spriteTypes[] = {{1, 4, 4}, {2, 8, 8}, {3, 2, 2}, {4, 1, 1}, {5, 1, 1},
                       {6, 1, 1}, {7, 4, 4}, {8, 4, 4}, {9, 1, 1}, {10, 1, 1}};
    for (const auto& s : spriteTypes)
    {
        ASSERT_NE(spriteTypeByID(s.id), nullptr) << s.id;
        EXPECT_EQ(spriteTypeByID(s.id)->frameColumnCount(), s.columns) << s.id;
        EXPECT_EQ(spriteTypeByID(s.id)->frameRowCount(), s.rows) << s.id;
    }
    // Ids outside 1 to 10 give null and no failure.
    EXPECT_EQ(spriteTypeByID(0), nullptr);
    EXPECT_EQ(spriteTypeByID(11), nullptr);

    // Both fonts use the same texture and glyph spacing, and differ in their frame height of 32 or
    // 64.
    for (const int id : {1, 2})
    {
        ASSERT_NE(fontByID(id), nullptr);
        EXPECT_EQ(fontByID(id)->texture()->image().pixel(0, 0).word(), textureColor(1)) << "font.pxt";
        EXPECT_FLOAT_EQ(fontByID(id)->glyphSpaceX(), 4.0f);
    }
    EXPECT_FLOAT_EQ(fontByID(1)->frameHeight(), 32.0f);
    EXPECT_FLOAT_EQ(fontByID(2)->frameHeight(), 64.0f);
    EXPECT_EQ(fontByID(3), nullptr);

    ASSERT_NE(space(), nullptr);
    // The space is centred on zero and spans twice the 800x600 resolution along each axis.
    EXPECT_FLOAT_EQ(space()->xMin(), -800.0f);
    EXPECT_FLOAT_EQ(space()->xMax(), 800.0f);
    EXPECT_FLOAT_EQ(space()->yMin(), -600.0f);
    EXPECT_FLOAT_EQ(space()->yMax(), 600.0f);
}

// The texture a sprite type draws with, by its number in the table (the textures are made in
// table order, so the fake names the one of texture ID n "texn").
TEST_F(GraphicsModule, EachSpriteTypeDrawsItsTexture)
{
    openGraphics();
    // Index 0 is padding, so that the id can be used directly. Texture 1 belongs to the fonts,
    // hence sprite type n draws texture n + 1.
    const int textureOf[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int id = 1; id <= 10; ++id)
    {
        graphicsLibrary()->beginFrame(space());
        // Marks the end of the call log, so that only the calls of this one draw are searched.
        const std::size_t from = fake::d3d8().calls.size();
        spriteTypeByID(id)->draw(0, 0);
        const std::vector<std::string> calls(fake::d3d8().calls.begin() + static_cast<std::ptrdiff_t>(from),
                                             fake::d3d8().calls.end());
        graphicsLibrary()->endFrame();
        EXPECT_EQ(countStartingWith(calls, "device1.SetTexture(0, tex" + std::to_string(textureOf[id]) + ")"), 1)
            << "sprite type " << id;
    }
}

TEST_F(GraphicsModule, ClosesEverythingTheSpriteTypesBeforeTheTextures)
{
    openGraphics();
    const std::size_t from = fake::d3d8().calls.size();
    closeGraphics();
    const std::vector<std::string> calls(fake::d3d8().calls.begin() + static_cast<std::ptrdiff_t>(from),
                                         fake::d3d8().calls.end());
    // Keeps the last release of a vertex buffer and the first release of a texture. The first has
    // to come before the second, because the sprite types go before the textures they draw with.
    std::size_t lastBuffer = 0;
    std::size_t firstTexture = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        if (calls[i].rfind("vb", 0) == 0 && calls[i].find(".Release()") != std::string::npos)
            lastBuffer = i;
        if (calls[i].rfind("tex", 0) == 0 && calls[i].find(".Release()") != std::string::npos)
            firstTexture = std::min(firstTexture, i);
    }
    EXPECT_LT(lastBuffer, firstTexture);
    // The order alone does not show that everything was released; these counts do.
    EXPECT_EQ(fake::d3d8().live.textures, 0);
    EXPECT_EQ(fake::d3d8().live.vertexBuffers, 0);
    EXPECT_EQ(fake::d3d8().live.devices, 0);
    EXPECT_EQ(graphicsLibrary()->activeDevice(), nullptr);
    EXPECT_EQ(space(), nullptr);
    EXPECT_EQ(spriteTypeByID(1), nullptr);
    EXPECT_EQ(fontByID(1), nullptr);
}

TEST_F(GraphicsModule, ChecksItsState)
{
    // Each call runs while nothing is open. The id given to changeDevice is a valid one, so the
    // failure is about the closed device and not about the id.
    const struct
    {
        void (*call)();
        const char* text;
    } closed[] = {
        {[] { closeGraphics(); }, "spaceIsOpen()"},
        {[] { closeDevice(); }, "deviceIsOpen()"},
        {[] { currentDevice(); }, "deviceIsOpen()"},
        {[] { changeDevice(2); }, "deviceIsOpen()"},
    };
    for (const auto& c : closed)
    {
        const Failure failure = failureOf(c.call);
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.fileName, "mkwgraphics.cpp");
    }
    openGraphics();
    EXPECT_EQ(failureOf([] { openGraphics(); }).text, "!deviceIsOpen()");
    EXPECT_EQ(failureOf([] { reopenDevice(); }).text, "!deviceIsOpen()");
}

TEST_F(GraphicsModule, ReopensTheLastDeviceAfterAClose)
{
    openGraphics();
    // Moves away from the 800x600 that openGraphics chooses, so that the 640x480 after reopening
    // shows that the last device is remembered.
    changeDevice(2);
    closeDevice();
    EXPECT_EQ(graphicsLibrary()->activeDevice(), nullptr);
    EXPECT_EQ(failureOf([] { currentDevice(); }).text, "deviceIsOpen()");
    reopenDevice();
    EXPECT_EQ(describe(currentDevice()), "640x480@60 format 1");
    // The resources came back with the device.
    EXPECT_EQ(fake::d3d8().live.textures, 11);
}

TEST_F(GraphicsModule, ChangesTheDevice)
{
    openGraphics();
    const int created = createdDevices();
    // The medium resolution is open already, yet asking for it again still closes the device and
    // creates a new one.
    changeDevice(3);
    EXPECT_EQ(createdDevices(), created + 1) << "closed and opened again";
    EXPECT_EQ(fake::d3d8().live.devices, 1);
    EXPECT_EQ(describe(currentDevice()), "800x600@60 format 1");

    changeDevice(4);
    EXPECT_EQ(describe(currentDevice()), "1024x768@60 format 1");

    const KORRectangle before = coreWindow()->rectangle();
    // Makes sure the window is not 800 wide beforehand, as the later check would otherwise prove
    // nothing.
    EXPECT_NE(before.width(), 800);
    changeDevice(1);
    // A windowed device reports the desktop's mode, 1024x768 here, while the window itself is set
    // to 800x600.
    EXPECT_EQ(describe(currentDevice()), "1024x768@60 windowed format 1");
    const KORRectangle window = coreWindow()->rectangle();
    EXPECT_THAT((std::vector<int>{window.left(), window.top(), window.width(), window.height()}),
                ElementsAre(0, 0, 800, 600));

    // Refused before the close: the device stays open.
    EXPECT_EQ(failureOf([] { changeDevice(5); }).text,
              "(MKWDevices::MIN_DEVICE_ID < deviceID) && (deviceID < MKWDevices::MAX_DEVICE_ID)");
    EXPECT_EQ(graphicsLibrary()->activeDevice(), currentDevice());

    // Closed after a loss: the last device opens again.
    closeDevice();
    // Moved and shrunk on purpose: the width of 800 after reopening can then come only from
    // fitting the window again.
    coreWindow()->setRectangle(KORRectangle(10, 10, 320, 200));
    reopenDevice();
    EXPECT_EQ(describe(currentDevice()), "1024x768@60 windowed format 1");
    EXPECT_EQ(coreWindow()->rectangle().width(), 800) << "the window is fitted again";
}

// The display offers nothing of 1024 x 768 or more: the high resolution is refused with a trace
// line and the medium one stays open, as it was.
class SmallDisplay : public GraphicsModule
{
protected:
    // Done in the constructor, so the small display is in place before SetUp runs.
    SmallDisplay() { useSmallDisplay(); }

    void TearDown() override
    {
        clearTraceLines();
        GraphicsModule::TearDown();
    }
};

TEST_F(SmallDisplay, AModeTheDisplayLacksKeepsTheOpenDevice)
{
    openGraphics();
    clearTraceLines();
    // The pointer, the number of created devices and the length of the call log are kept for
    // comparison. All three staying the same shows that the mode is looked up before anything is
    // closed.
    PXTDevice* open = currentDevice();
    const int created = createdDevices();
    const std::size_t calls = fake::d3d8().calls.size();

    changeDevice(4);
    EXPECT_EQ(currentDevice(), open);
    EXPECT_EQ(graphicsLibrary()->activeDevice(), open);
    EXPECT_EQ(describe(currentDevice()), "800x600@60 format 1");
    EXPECT_EQ(createdDevices(), created) << "neither closed nor opened";
    EXPECT_EQ(fake::d3d8().live.devices, 1);
    EXPECT_EQ(fake::d3d8().live.textures, 11);
    ASSERT_FALSE(traceLinesAreEmpty());
    EXPECT_EQ(frontTraceLine(), "Display mode 1024x768 not available.");
    popTraceLine();
    EXPECT_TRUE(traceLinesAreEmpty());
    EXPECT_EQ(fake::d3d8().calls.size(), calls) << "the device is not touched";

    // The device ID stays that of the open device: a reset after a loss reopens it.
    closeDevice();
    reopenDevice();
    EXPECT_EQ(describe(currentDevice()), "800x600@60 format 1");

    // The modes it has still switch.
    changeDevice(2);
    EXPECT_EQ(describe(currentDevice()), "640x480@60 format 1");
    EXPECT_TRUE(traceLinesAreEmpty());
}

TEST(GraphicsModuleStart, ReopenBeforeAnyOpenNamesTheDeviceID)
{
    // In this style the child starts the test program anew and runs just this test. A forked child
    // would inherit the device ID left by earlier tests. The child reports its comparison as exit
    // code 0 or 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: no device was ever opened.
    EXPECT_EXIT(
        {
            const Failure failure = failureOf([] { reopenDevice(); });
            _exit(failure.text == "(MKWDevices::MIN_DEVICE_ID < mDeviceID) && (mDeviceID < MKWDevices::MAX_DEVICE_ID)"
                      ? 0
                      : 1);
        },
        testing::ExitedWithCode(0), "");
}

class DeviceChoice : public GraphicsFixture
{
protected:
    void scriptPlatform() override
    {
        // The base goes first because it fills the list of adapters that is changed below.
        GraphicsFixture::scriptPlatform();
        // Giving the reference device the hardware's capabilities makes it a full rival in the
        // choice. This comes before the copy, so the second adapter offers both device types as
        // well.
        if (withReference)
            fake::d3d8().adapters.front().refCaps = fake::d3d8().adapters.front().halCaps;
        if (withSecondAdapter)
            fake::d3d8().adapters.push_back(fake::d3d8().adapters.front());
    }

    // Returns either the description of the chosen device or the text of the failed assertion, so
    // one comparison covers both outcomes.
    std::string choice(int deviceID)
    {
        std::string text;
        const Failure failure = failureOf([&] { text = describe(findDeviceMode(deviceID)); });
        return failure.text == "no failure" ? text : failure.text;
    }

    bool withReference = false;
    bool withSecondAdapter = false;
};

TEST_F(DeviceChoice, TakesTheLowestRateAndZeroPasses)
{
    // The 800x600 mode is offered at 85, 60 and 0 Hz, and 0 wins as the lowest. With no 640x480 on
    // offer, device 2 takes the same mode, the smallest that is large enough.
    modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
             {800, 600, 0, D3DFMT_X8R8G8B8}};
    // The mode list is read during SetUp, which has already run by now, so the fixture is taken
    // down and set up again. The other DeviceChoice tests do the same.
    GraphicsFixture::TearDown();
    GraphicsFixture::SetUp();
    EXPECT_EQ(choice(3), "800x600@0 format 1");
    EXPECT_EQ(choice(2), "800x600@0 format 1");
    EXPECT_EQ(choice(4), "1024x768@60 format 1");
}

TEST_F(DeviceChoice, NeedsFiftyHertzAndFourToThree)
{
    // 40 Hz is refused and 50 Hz is just enough. For device 4, 1280x1024 is 5:4 and drops out; of
    // the two 4:3 modes, 1152x864 with 995,328 pixels comes before 1280x960 with 1,228,800.
    modes = {{800, 600, 40, D3DFMT_X8R8G8B8}, {800, 600, 50, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8},
             {1152, 864, 75, D3DFMT_X8R8G8B8}, {1280, 960, 60, D3DFMT_X8R8G8B8}};
    GraphicsFixture::TearDown();
    GraphicsFixture::SetUp();
    EXPECT_EQ(choice(3), "800x600@50 format 1");
    EXPECT_EQ(choice(4), "1152x864@75 format 1");
}

TEST_F(DeviceChoice, ReportsADeviceIDWithoutAConfiguration)
{
    // For devices 3 and 4, each larger mode misses something: 1280x1024 is not 4:3, 1024x768 runs
    // at 30 Hz, and 1000x750 has the R5G6B5 format. The windowed device 1 still works, as it
    // follows the desktop.
    modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8}, {1024, 768, 30, D3DFMT_X8R8G8B8},
             {1000, 750, 60, D3DFMT_R5G6B5}};
    desktop = {640, 480, 60, D3DFMT_X8R8G8B8};
    GraphicsFixture::TearDown();
    GraphicsFixture::SetUp();
    EXPECT_EQ(choice(2), "640x480@60 format 1");
    EXPECT_EQ(choice(3), "\"Device found.\" && (i < DEVICE_COUNT)");
    EXPECT_EQ(choice(4), "\"Device found.\" && (i < DEVICE_COUNT)");
    EXPECT_EQ(choice(1), "640x480@60 windowed format 1");
    // Ids outside 1 to 4 fail the range check, with a text different from that of a search without
    // a result.
    for (const int id : {0, 5, -1})
        EXPECT_EQ(choice(id), "(MKWDevices::MIN_DEVICE_ID < deviceID) && (deviceID < MKWDevices::MAX_DEVICE_ID)");
}

TEST_F(DeviceChoice, PrefersTheHardwareDefaultAdapterAndNoAlpha)
{
    withReference = true;
    withSecondAdapter = true;
    GraphicsFixture::TearDown();
    GraphicsFixture::SetUp();
    ASSERT_GT(graphicsLibrary()->deviceCount(), 12) << "both formats, both device types, both adapters";
    // Repeated to show that the choice stays the same from call to call, although several
    // configurations share size and rate.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(choice(3), "800x600@60 format 1");
    const std::vector<PXTDevice*> listed = listDisplayModes();
    EXPECT_EQ(static_cast<std::int32_t>(listed.size()), graphicsLibrary()->deviceCount());
    // The full list has to follow the same ordering function that the last test checks pair by
    // pair.
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), orderDisplayModes));
}

// A configuration that is only its figures.
class FiguresDevice : public PXTDevice
{
public:
    FiguresDevice(std::int32_t width, std::int32_t height, std::int32_t rate, bool defaultAdapter, std::int32_t format)
        : mWidth(width), mHeight(height), mRate(rate), mDefault(defaultAdapter), mFormat(format)
    {
    }
    std::int32_t colorFormat() const override { return mFormat; }
    std::int32_t height() const override { return mHeight; }
    bool isDefaultAdapter() const override { return mDefault; }
    std::string name() const override { return "figures"; }
    std::int32_t refreshRate() const override { return mRate; }
    // The screen mode and device type are fixed, so two of these objects differ only in the five
    // figures given to the constructor.
    std::int32_t screenMode() const override { return FULL_SCREEN; }
    std::int32_t type() const override { return HAL_DEVICE; }
    std::int32_t width() const override { return mWidth; }

private:
    std::int32_t mWidth, mHeight, mRate;
    bool mDefault;
    std::int32_t mFormat;
};

TEST(DisplayModeOrder, DecidesBySizeRateAdapterAndFormat)
{
    // Each row is decided by the first figure that differs, in the order area, rate, default
    // adapter, format. Area means the product: 1200 x 400 and 800 x 600 are both 480,000, so that
    // pair goes on to the later figures and ends equal.
    const struct
    {
        FiguresDevice a;
        FiguresDevice b;
        bool aFirst;
        bool bFirst;
    } cases[] = {
        {{640, 480, 85, false, 2}, {800, 600, 60, true, 1}, true, false},  // area first
        {{1200, 400, 60, true, 1}, {800, 600, 60, true, 1}, false, false}, // equal areas go on
        {{800, 600, 0, true, 1}, {800, 600, 60, true, 1}, true, false},    // rate
        {{800, 600, 60, false, 1}, {800, 600, 60, true, 2}, false, true},  // default adapter
        {{800, 600, 60, true, 1}, {800, 600, 60, true, 2}, true, false},   // format
        {{800, 600, 60, true, 1}, {800, 600, 60, true, 1}, false, false},  // neither
    };
    for (const auto& c : cases)
    {
        // Each pair is compared both ways. At most one direction may be true, and both are false
        // for equals, as std::sort and std::is_sorted require of an ordering.
        EXPECT_EQ(orderDisplayModes(&c.a, &c.b), c.aFirst) << describe(&c.a) << " / " << describe(&c.b);
        EXPECT_EQ(orderDisplayModes(&c.b, &c.a), c.bFirst) << describe(&c.b) << " / " << describe(&c.a);
    }
}
} // namespace
