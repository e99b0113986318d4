// The sound of the place where a match is played: its reverb, the crowd's bank, and the voices from
// the stands or the street. Game thread.
#pragma once

// Installs the arena's or the street's reverb, unless it is there.
void Sound_SetReverbSet();

void Sound_LoadCrowdBank();
void Sound_FreeCrowdBank();
bool Sound_HasCrowdBank();

// The voices. A shoot-out has none.
void Sound_LoadFxBank();
void Sound_FreeFxBank();
// Muffled, at the crowd's volume. False when it does not play, as when ten others do.
bool Sound_PlayFxSample(int sample);
void Sound_StopFxVoices();
