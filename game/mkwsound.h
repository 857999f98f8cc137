#pragma once

// The game's sound effects by identifier (1 to 13), its one music track (1), and the menu's
// effects and music switches, both on at start.

// openSamples, openTracks, then playTrackByID(1).
void openSound();
// Stops the current track, closes the tracks, then the samples.
void closeSound();
void openSamples();
void openTracks();

// Plays the sample once when effects are on.
void playSampleByID(int id);
// Stops the current track; the track becomes current and plays when music is on.
void playTrackByID(int id);
// Stops the current track and forgets it: the music switch cannot bring it back.
void stopCurrentTrack();
// The new state of the switch.
bool toggleSamples();
// Also stops or resumes the current track.
bool toggleMusic();
