// The speech streamer decides what the commentators say: it queues events, picks a phrase for the
// most important one and a recording for each of its parts. It holds no audio. Game thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kSpeechChannels = 4;

// The event's id, then its words.
using SPCHREQUEST = std::array<int32_t, 12>;

// One recording to be played.
struct SPCHSAMPLE {
  int sample;  // as SPCH_AddSampleHeader numbered its header
  uint32_t offset;
  uint32_t size;
  int event;
  int channel;
  int kind;
};

using SpeechSampleCallback = void (*)(const SPCHSAMPLE& sample);
// 0 fails, positive passes, negative does not matter.
using SpeechQueryCallback = int (*)(int event, int condition, int word);
using SpeechNotifyCallback = void (*)(int event, int condition, int value);
// May change a request that did not resolve. Negative gives up; 0 tries once more; positive goes
// on.
using SpeechRetryResolver = int (*)(int attempt, SPCHREQUEST& request);
using SpeechAcceptFilter = bool (*)(const SPCHREQUEST& request);
using SpeechAllocator = void* (*)(size_t size, const char* tag);
using SpeechDeallocator = void (*)(void* block);

enum SpeechContext {
  kSpeechRelaxed = 0,
  kSpeechHurried = 1,  // minor events wait, and phrases must be short
  kSpeechUrgent = 2,
};

constexpr int SPCH_EventId(int project, int number) {
  return (project & 7) << 13 | (number & 0x1FFF);
}

constexpr void SPCH_SplitEventId(int event, int* project, int* number) {
  *project = event >> 13 & 7;
  *number = event & 0x1FFF;
}

// Kind 1 gives the bytes of 100 ms; kind 2 those of a packed second; any other those of a second.
constexpr int SPCH_SampleFormat(int rate, int bits, int kind) {
  if (kind == 1) return rate * bits / 80;
  return kind == 2 ? rate * bits / 8 * 2 / 7 : rate * bits / 8;
}

// Forgets everything, and answers 1. The four setters do nothing before it.
int SPCH_Init(SpeechSampleCallback play, uint32_t seed, int bytes_per_100ms);
void SPCH_Shutdown();

// Makes the table of sample headers, once, and answers it.
void* SPCH_SetAllocator(SpeechAllocator allocate, SpeechDeallocator free, int headers);
void SPCH_SetEventCallbacks(SpeechQueryCallback query, SpeechNotifyCallback notify);
void SPCH_SetRetryResolver(SpeechRetryResolver resolver);
void SPCH_SetAcceptFilter(SpeechAcceptFilter filter);

// Reads an event.dat. Answers 1, or 0 for a refusal.
int SPCH_AddEventDB(std::span<const uint8_t> database, int channel);
// -1 when the file is too short to say.
int SPCH_DatabaseProject(std::span<const uint8_t> database);
// Takes a .hdr file, which must stay and is written to. Answers its sample number, or -1.
int SPCH_AddSampleHeader(std::span<uint8_t> header);

// 1 when queued, 0 when refused.
int SPCH_Request(const SPCHREQUEST& request);
int SPCH_Pending(int channel);
// Resolves the channel's most important request to a phrase; 0 when that gives none.
int SPCH_NextRequest(int channel);
// Hands the phrase's recordings to the sample callback in order, and answers their number.
int SPCH_StartPhrase(int channel);
// Drops every pending request.
void SPCH_Reset();
void SPCH_SetContext(int context);
