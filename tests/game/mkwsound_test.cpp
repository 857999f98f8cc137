/*
 * Checks the game's sound effects and music through the calls that reach a fake music system.
 * SetUp keeps the calls made by openSound() apart and clears the log, so each test sees only what
 * it causes itself. playsAndStops() turns the log into short entries and empties it, so successive
 * checks cover successive steps. The switches for effects and music outlive a test, and TearDown
 * turns both on again.
 */
#include "game/mkwsound.h"
#include "sound/aud.h"
#include "tests/game/gamefixture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class Sound : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        calls().clear();
        openSound();
        openingCalls = calls();
        calls().clear();
    }
    void TearDown() override
    {
        closeSound();
        // The switches last for the run: leave both on.
        if (!toggleSamples())
            toggleSamples();
        if (!toggleMusic())
            toggleMusic();
        GameFixture::TearDown();
    }

    static std::vector<std::string>& calls() { return fake::music().script.calls; }

    // "play x" and "stop x" for the segments played and stopped since the last call, in order.
    static std::vector<std::string> playsAndStops()
    {
        std::vector<std::string> found;
        for (const std::string& call : calls())
        {
            // 14 is the length of "PlaySegmentEx(" and 5 below that of "Stop(", so each name
            // begins right after the bracket. "PlaySegmentEx(gametrack.mid, 0x0)" becomes "play
            // gametrack.mid".
            if (call.rfind("PlaySegmentEx(", 0) == 0)
                found.push_back("play " + call.substr(14, call.find(',') - 14));
            else if (call.rfind("Stop(", 0) == 0)
                found.push_back("stop " + call.substr(5, call.find(')') - 5));
        }
        calls().clear();
        return found;
    }

    std::vector<std::string> openingCalls;
};

TEST_F(Sound, OpenLoadsEverySampleAndTheTrackThenPlaysIt)
{
    std::vector<std::string> loads;
    for (const std::string& call : openingCalls)
        if (call.rfind("LoadObjectFromFile(", 0) == 0)
            loads.push_back(call);
    // The order matters to the other tests too: firegun.wav is loaded tenth and selectmenuitem.wav
    // thirteenth, and they play under the ids 10 and 13.
    EXPECT_THAT(loads,
                ElementsAre("LoadObjectFromFile(pillpillbounce.wav)", "LoadObjectFromFile(pillblobbounce.wav)",
                            "LoadObjectFromFile(blobblobbounce.wav)", "LoadObjectFromFile(pillexplosion.wav)",
                            "LoadObjectFromFile(bulletexplosion.wav)", "LoadObjectFromFile(blobexplosion.wav)",
                            "LoadObjectFromFile(redpill.wav)", "LoadObjectFromFile(greenpill.wav)",
                            "LoadObjectFromFile(yellowpill.wav)", "LoadObjectFromFile(firegun.wav)",
                            "LoadObjectFromFile(reloadgun.wav)", "LoadObjectFromFile(activatemenuitem.wav)",
                            "LoadObjectFromFile(selectmenuitem.wav)", "LoadObjectFromFile(gametrack.mid)"));
    EXPECT_EQ(countStartingWith(openingCalls, "PlaySegmentEx(gametrack.mid"), 1);
    EXPECT_EQ(soundLibrary()->samples().size(), 13u);
    EXPECT_EQ(soundLibrary()->tracks().size(), 1u);
}

TEST_F(Sound, CloseStopsTheTrackAndClosesEverything)
{
    closeSound();
    EXPECT_THAT(playsAndStops(), ElementsAre("stop gametrack.mid"));
    EXPECT_TRUE(soundLibrary()->samples().empty());
    EXPECT_TRUE(soundLibrary()->tracks().empty());
    EXPECT_EQ(fake::music().liveSegments, 0);

    EXPECT_EQ(failureOf([] { closeSound(); }).text, "tracksAreOpen()");
    // Opened one by one to show that each half refuses a second opening. Both must be open again
    // at the end, since TearDown calls closeSound().
    openSamples();
    EXPECT_EQ(failureOf([] { openSamples(); }).text, "!samplesAreOpen()");
    openTracks();
    const Failure again = failureOf([] { openTracks(); });
    EXPECT_EQ(again.text, "!tracksAreOpen()");
    EXPECT_EQ(again.fileName, "mkwsound.cpp");
    EXPECT_EQ(soundLibrary()->samples().size(), 13u);
    EXPECT_EQ(soundLibrary()->tracks().size(), 1u);
    playTrackByID(1);
}

TEST_F(Sound, TheEffectsSwitchSilencesTheSamples)
{
    playSampleByID(10);
    playSampleByID(10);
    EXPECT_THAT(playsAndStops(), ElementsAre("play firegun.wav", "play firegun.wav")) << "samples may overlap";
    EXPECT_FALSE(toggleSamples());
    // Samples asked for while the switch is off are dropped, not kept: after it is turned on, only
    // the later call is heard.
    playSampleByID(10);
    playSampleByID(13);
    EXPECT_THAT(playsAndStops(), IsEmpty());
    EXPECT_TRUE(toggleSamples());
    playSampleByID(13);
    EXPECT_THAT(playsAndStops(), ElementsAre("play selectmenuitem.wav"));
}

TEST_F(Sound, TheMusicSwitchStopsAndResumesTheCurrentTrack)
{
    // Switching off stops the track but remembers it, so switching on plays it without another
    // playTrackByID().
    EXPECT_FALSE(toggleMusic());
    EXPECT_THAT(playsAndStops(), ElementsAre("stop gametrack.mid"));
    EXPECT_TRUE(toggleMusic());
    EXPECT_THAT(playsAndStops(), ElementsAre("play gametrack.mid"));
}

TEST_F(Sound, AStoppedTrackIsForgotten)
{
    stopCurrentTrack();
    EXPECT_THAT(playsAndStops(), ElementsAre("stop gametrack.mid"));
    // With no current track, neither a second stop nor the switch reaches the music system.
    stopCurrentTrack();
    EXPECT_FALSE(toggleMusic());
    EXPECT_TRUE(toggleMusic());
    EXPECT_THAT(playsAndStops(), IsEmpty());
    playTrackByID(1);
    EXPECT_THAT(playsAndStops(), ElementsAre("play gametrack.mid"));
}

TEST_F(Sound, ATrackChosenWithTheMusicOffWaitsForTheSwitch)
{
    EXPECT_FALSE(toggleMusic());
    // The single stop comes from the switch; the choice itself plays nothing and is only
    // remembered.
    playTrackByID(1);
    EXPECT_THAT(playsAndStops(), ElementsAre("stop gametrack.mid"));
    // Playing it again while it waits stops nothing.
    playTrackByID(1);
    EXPECT_THAT(playsAndStops(), IsEmpty());
    EXPECT_TRUE(toggleMusic());
    EXPECT_THAT(playsAndStops(), ElementsAre("play gametrack.mid"));
    // Chosen again while it plays, it restarts.
    playTrackByID(1);
    // A track that is playing is stopped first, so it restarts instead of overlapping itself as
    // samples may.
    EXPECT_THAT(playsAndStops(), ElementsAre("stop gametrack.mid", "play gametrack.mid"));
}
} // namespace
