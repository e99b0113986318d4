// Records from the microphone, a block at a time. There is one channel, for one thread.
#pragma once

#include <cstdint>
#include <span>

// Mono, of 8 or 16 bits. The device holds about 300 ms. kSoundDeviceBusy when it is open already.
int SNDCAPTURE_open(int block_samples, int bits, int rate);
// Copies the oldest unread block and answers 0; kSoundFailed when none is complete.
int SNDCAPTURE_read(std::span<uint8_t> block);
void SNDCAPTURE_close();
