// Every text that the player sees, by key, in five languages. The global table stays loaded; the
// local one belongs to the current screen. Any thread may call; all misuse is fatal.
#pragma once

// From the virtual folder "csv", into a table that is not loaded.
void TEXT_LoadGlobal(const char* file);
void TEXT_LoadLocal(const char* file);

void TEXT_PurgeGlobal();
void TEXT_PurgeLocal();

bool TEXT_IsGlobalLoaded();
bool TEXT_IsLocalLoaded();

// Sets the local table aside for a screen on top, and brings it back once that has purged its own.
void TEXT_PushLocal();
void TEXT_PopLocal();

// The text from the global table, else from the local one, else the key itself; never null. It is
// valid until its table is purged. To use it as a format, see format.h.
const char* TEXT_Get(const char* key);
