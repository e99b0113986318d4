// The movie that loops on the arena's screen, in the renderer's video texture. Game thread.
#pragma once

// Starts a file of the folder "movies" in place of the one before. One that does not exist only
// stops that.
void ARENAVIDEO_Play(const char* name);

// Once a frame. It does nothing while the arena's screen is switched off in the details.
void ARENAVIDEO_Update();

// Frees the player.
void ARENAVIDEO_Stop();
