// The texture player: a movie that plays inside a running scene, decoded whenever it is pumped.
// One thread for each handle. A call on a bad handle is reported and does nothing.
#pragma once

struct DTEX_Texture;
struct VIDEO;
struct WINDOW;

enum VideoState { kVideoIdle, kVideoSpooling, kVideoReady, kVideoPlaying };

// For pictures of at most this size. Null when there is no memory.
VIDEO* VIDEO_create(int width, int height, int depth, int stream_size, int memflags);
void VIDEO_destroy(VIDEO* video);

// The renderer's video texture, which frames are drawn into. While there is none they go into
// their handle's window.
void VIDEO_settexture(DTEX_Texture* texture);

// As STREAM_setpriority and STREAM_setgreedylevel.
void VIDEO_iocoord(VIDEO* video, int priority, int greedy_priority, int greedy_level);

// Starts reading a file into an idle player.
void VIDEO_spoolfile(VIDEO* video, const char* name);
VideoState VIDEO_state(VIDEO* video);

// Waits until the player is ready, running the timed tasks.
void VIDEO_startplayback(VIDEO* video);
void VIDEO_abortplayback(VIDEO* video);

// Decodes the frames that are due. Returns the handle's window, or null when there were none.
WINDOW* VIDEO_updateframe(VIDEO* video);

// Of the latest frame.
void VIDEO_framesize(VIDEO* video, int* width, int* height);
