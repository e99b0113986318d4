// BIG archives (.viv) as images in memory: a directory of named entries, then their bytes.
// Names are compared without regard to case, and the first of two equal names wins.
#pragma once

#include <cstdint>
#include <span>

using BigImage = std::span<const uint8_t>;

enum BigKind { kBigNone = 0, kBigShort = 1, kBigLong = 2 };

// What the first bytes state; 0 for bytes that are no archive.
BigKind BIG_kind(BigImage archive);
int BIG_headersize(BigImage archive);
int BIG_entrycount(BigImage archive);

// Whether the whole directory, and every entry that it lists, lies inside the image.
bool BIG_isintact(BigImage archive);

// Finds an entry by name, or by index when the name is null, and returns its name inside the
// directory. The outs may be null. An entry that is missing or reaches outside the image gives
// null, 0 and 0.
const char* BIG_findentry(BigImage archive, const char* name, int index, int* offset, int* size);

// The same for a header without the entries' bytes, as FILE_loadbigheaderatomic loads it.
const char* BIG_findinheader(BigImage header, const char* name, int index, int* offset, int* size);

// BIG_findentry that reports a miss while the error hook's report switch is on.
const char* BIG_locateentry(BigImage archive, const char* name, int index, int* offset, int* size);

// The offset of a named entry, 0 when there is none. Sets BIG_lastsize.
int BIG_entryoffset(BigImage archive, const char* name);

// The bytes of an entry; data() is null when there is none. By index it sets BIG_lastsize.
std::span<const uint8_t> BIG_entryaddress(BigImage archive, int index);
std::span<const uint8_t> BIG_entrydata(BigImage archive, const char* name);

// The size of the entry that this thread last asked BIG_entryoffset or BIG_entryaddress for.
int BIG_lastsize();

// Copies an entry's name, cut to fit, and returns the buffer; or empties it and returns null.
char* BIG_entryname(BigImage archive, int index, std::span<char> buffer);

// Fills `entries` with BIG_entrydata of each name in a list separated by commas. A miss is reported
// while the report switch is on.
void BIG_locatemany(BigImage archive, const char* names,
                    std::span<std::span<const uint8_t>> entries);

// An archive being built, in one block of the tagged heap.
struct BigFile;

// An empty archive; null when the heap is full.
BigFile* BIG_create();

// Adds an entry, to a new archive when given null, and returns the archive, which may have moved.
// Without memory it reports and returns the archive unchanged.
BigFile* BIG_add(BigFile* archive, const char* name, std::span<const uint8_t> data);

// The bytes to save or search, valid until the next BIG_add.
BigImage BIG_image(const BigFile* archive);

bool BIG_free(BigFile* archive);

// Closes the current archive and, given a name, opens that file (".viv" is added to a name without
// a dot). Returns the name as kept, for use in "archive|entry"; null when none is open.
const char* BIG_setcurrent(const char* name);
