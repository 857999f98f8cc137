/*
 * Hands out one shared FluidSynth instance, loaded with its soundfonts, to callers that ask for
 * the same sample rate. A request takes a lock, returns the living instance if its rate matches,
 * and otherwise routes the log, picks the fonts, builds a synthesizer and loads them in turn. Only
 * a weak reference is kept here, so the callers' pointers decide how long the instance lives.
 */
#include "platform/sdl/midisynth.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace sdlmidi
{
namespace
{
constexpr int MESSAGES_TOLD = 10;
// Atomic because the thread that renders a song and one that loads a file may both log.
std::atomic<int> fMessagesTold{0};

// The synthesizer's own messages: the first few of each song on standard error, as a file may make
// it repeat one for every event.
void tell(int level, const char* message, void*)
{
    // Each message takes its own number: 0 to 9 are printed, 10 prints the closing notice, later
    // ones nothing.
    const int count = fMessagesTold++;
    if (count < MESSAGES_TOLD)
        std::fprintf(stderr, "fluidsynth: %s: %s\n", level <= FLUID_ERR ? "error" : "warning", message);
    else if (count == MESSAGES_TOLD)
        std::fprintf(stderr, "fluidsynth: further messages are left out\n");
}

void routeMessages()
{
    static std::once_flag routed;
    std::call_once(routed, [] {
        fluid_set_log_function(FLUID_PANIC, tell, nullptr);
        fluid_set_log_function(FLUID_ERR, tell, nullptr);
        fluid_set_log_function(FLUID_WARN, tell, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// SDL_SOUNDFONTS when set (paths apart by ':' or ';'), else the first General MIDI font installed.
std::vector<std::string> soundFonts()
{
    std::vector<std::string> fonts;
    const char* chosen = std::getenv("SDL_SOUNDFONTS");
    if (chosen && *chosen)
    {
        std::string path;
        for (const char* c = chosen;; ++c)
        {
            // The terminator also closes a path, so the last one is kept; "a.sf2;;b.sf2" gives two
            // fonts, the empty piece being skipped.
            if (*c == ':' || *c == ';' || *c == '\0')
            {
                if (!path.empty())
                    fonts.push_back(path);
                path.clear();
                if (*c == '\0')
                    break;
            }
            else
                path += *c;
        }
        // A setting with only separators returns an empty list; the installed fonts are not tried.
        return fonts;
    }
    static const char* const candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    for (const char* path : candidates)
    {
        struct stat info{};
        if (stat(path, &info) == 0)
            return {path};
    }
    return fonts;
}
} // namespace

void tellMessagesAnew()
{
    fMessagesTold = 0;
}

std::shared_ptr<Synth> Synth::atRate(int rate, std::string& reason)
{
    static std::mutex guard;
    static std::weak_ptr<Synth> living;
    const std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<Synth> synth = living.lock();
    if (synth && synth->rate() == rate)
        return synth;
    // Comes before the synthesizer is made, so that messages from its creation and font loading
    // pass through tell.
    routeMessages();
    const std::vector<std::string> fonts = soundFonts();
    if (fonts.empty())
    {
        reason = "no General MIDI soundfont is installed (timgm6mb-soundfont has one; SDL_SOUNDFONTS may name another)";
        return nullptr;
    }
    // From here a failed return destroys the new synthesizer, and living still refers to the
    // earlier one.
    synth.reset(new Synth(rate));
    if (!synth->mSynth)
    {
        reason = "the synthesizer could not be made";
        return nullptr;
    }
    for (const std::string& font : fonts)
    {
        // The synthesizer opens the font itself: what is no regular file (a named pipe) would hold it up.
        struct stat info{};
        // A path that stat cannot reach passes on to the load below, which reports the failure.
        if (stat(font.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        {
            reason = "the soundfont \"" + font + "\" is not a regular file";
            return nullptr;
        }
        if (fluid_synth_sfload(synth->mSynth, font.c_str(), 1) == FLUID_FAILED)
        {
            reason = "the soundfont \"" + font + "\" could not be loaded";
            return nullptr;
        }
    }
    // Published only once every font has loaded; an instance at another rate lives on with its
    // holders.
    living = synth;
    return synth;
}

Synth::Synth(int rate) : mRate(rate), mSettings(new_fluid_settings())
{
    if (!mSettings)
        return;
    // The settings come first because the synthesizer takes its sample rate from them when it is
    // created.
    fluid_settings_setnum(mSettings, "synth.sample-rate", rate);
    fluid_settings_setnum(mSettings, "synth.gain", 1.0); // the loudness the mixer gives its music
    mSynth = new_fluid_synth(mSettings);
}

Synth::~Synth()
{
    // The synthesizer uses the settings, so it goes first; either may be null after a failed
    // construction.
    if (mSynth)
        delete_fluid_synth(mSynth);
    if (mSettings)
        delete_fluid_settings(mSettings);
}
} // namespace sdlmidi
