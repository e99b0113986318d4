// Full-screen movies with their sound. Game thread.
#pragma once

// Plays a file of the folder "movies" to its end, holding FELOCK. A key press ends any movie but
// the intro. One that does not exist is passed over.
void Movie_Play(const char* name);

// Any thread.
bool Movie_IsPlaying();
