/*
 * Brings up the sound system for a test and takes it down again in reverse order. SetUp enters the
 * game's folder, starts COM, creates the loader and performance and opens the audio; load then
 * turns a file name into a segment for the test to play and release.
 */
#include "soundstandin.h"

#include "platform/dxerr8.h"
#include "tests/platform/musicobjects.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

void SoundStandIn::SetUp()
{
    // Names are resolved against the working folder, as the game's are.
    mFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(MURKWELL_RUN_DIR);
    // Must come before InitAudio opens the device. A derived fixture picks another driver by
    // setting audioDriver before it calls this SetUp.
    setenv("SDL_AUDIODRIVER", audioDriver, 1);

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    mComStarted = true;
    // A fatal failure in a helper only leaves the helper; this macro also ends SetUp, before
    // performance is used.
    ASSERT_NO_FATAL_FAILURE(testsupport::createMusicObjects(loader, performance));
    const HRESULT opened = performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64,
                                                  DMUS_AUDIOF_ALL, nullptr);
    ASSERT_EQ(opened, S_OK) << DXGetErrorDescription8A(opened);
}

void SoundStandIn::TearDown()
{
    close();
    std::filesystem::current_path(mFolder);
}

// Can be called twice: pointers and flag are cleared, so TearDown finds nothing left to do after a
// test that closed by itself. The objects must be released before CoUninitialize.
void SoundStandIn::close()
{
    if (performance)
    {
        EXPECT_EQ(performance->Stop(nullptr, nullptr, 0, 0), S_OK);
        EXPECT_EQ(performance->CloseDown(), S_OK);
        EXPECT_EQ(performance->Release(), 0u);
        performance = nullptr;
    }
    if (loader)
    {
        EXPECT_EQ(loader->Release(), 0u);
        loader = nullptr;
    }
    if (mComStarted)
        CoUninitialize();
    mComStarted = false;
}

IDirectMusicSegment8* SoundStandIn::load(const std::string& file)
{
    // One wide character for each byte, plus the terminator, which a length of -1 includes in the
    // conversion.
    std::vector<WCHAR> name(file.size() + 1);
    EXPECT_NE(MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, name.data(), static_cast<int>(name.size())), 0);
    void* object = nullptr;
    const HRESULT loaded = loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name.data(), &object);
    EXPECT_EQ(loaded, S_OK) << DXGetErrorDescription8A(loaded);
    return static_cast<IDirectMusicSegment8*>(object);
}
