// A file may end in twelve bytes that vouch for the rest: "CRCF", four that are not read, and the
// CRC_calc16 of what comes before as a little-endian word of 32 bits.
#pragma once

// A load filter for the heap block of a whole file. Returns the block, without its trailer if it
// has one, or null when the trailer does not match; the block is then still the caller's. The block
// returned holds the file less its trailer, and may be a new one that replaces `block`.
void* loadfile(void* block, const char* name);
