#pragma once

// The synthesizer that MIDI music is played on: FluidSynth with the soundfont loaded once, at the
// mixer's rate. Every load of a MIDI file at that rate shares it while any holds it.

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace sdlmidi
{
// The synthesizer's messages go to standard error, the first few of each song: a song loaded
// starts the count again.
void tellMessagesAnew();

class Synth
{
public:
    // The synthesizer at the rate, made with its soundfont when none lives; null with the reason
    // when no soundfont loads.
    static std::shared_ptr<Synth> atRate(int rate, std::string& reason);

    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    fluid_synth_t* get() const { return mSynth; }
    int rate() const { return mRate; }

private:
    explicit Synth(int rate);

    int mRate;
    fluid_settings_t* mSettings = nullptr;
    fluid_synth_t* mSynth = nullptr;
};
} // namespace sdlmidi
