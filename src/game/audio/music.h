// The one stream channel that carries songs, street radio, clips and jingles. Any thread may call;
// each call takes FELOCK. Nothing starts while the music volume is 0, or if its file is missing.
#pragma once

#include <cstdint>

void Sound_AllocStreamBuffer();
void Sound_FreeStreamBuffer();

// Songs

// While the timer runs, the next song is queued shortly before one ends.
void Music_StartTimer();
void Music_StopTimer();

// With any name, starts over with the first song, if the player has selected it. With null, starts
// what is next unless something plays.
void Music_PlaySong(const char* name);
// The index of the song or radio clip that is next, or -1 for no music.
int Music_NextSong();

void Music_Stop();
void Music_StopIfOn();  // only while the music volume is above 0
void Music_StopIfItem();

bool Music_IsPlaying();
bool Music_IsSongPlaying(int index);

// A one-on-one game has street music, songs and radio clips in turn, except while it is paused.
void Music_SuspendStreetMusic(bool suspended);

// Volume

// The player's setting, which street music only half follows.
int Music_Volume();
// Call when the setting has changed. It also starts the music if there is none.
void Music_ApplyVolume();
void Music_FadeTo(int milliseconds, int volume);
// Fades out over so many timer ticks.
void Music_Fade(int ticks, bool wait);

// A match's clips

void Music_PlayRunOn();
// Queues the time-out clip and holds it. Sound_ServiceTimed lets it go from the timer tick
// `deadline` on, and answers false until then.
void Music_PlayTimeout(uint32_t deadline);
bool Sound_ServiceTimed();
// Plays it at once, if more than five seconds are left on the game clock.
void Music_PlayTimeoutIfLate(int game_clock);
void Music_StopClip();
