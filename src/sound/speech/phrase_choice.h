// Turns a request into something to say: one of its event's phrases, and a recording for each part.
#pragma once

#include "sound/speech.h"
#include "sound/speech/event_database.h"
#include "sound/speech/recordings.h"
#include "vaun/core/algorithms/random_sequence.h"

namespace speech {

struct Take {
  int sample;  // the header's number
  int variant;
  int recording;
  Recordings::Extent extent;
};

struct Utterance {
  const Event* event;
  const Phrase* phrase;
  SPCHREQUEST request;
  std::vector<Take> takes;  // by part
};

struct PhraseChoice {
  const Event& event;
  const SPCHREQUEST& request;
  int context;
  int64_t too_many_bytes;  // for a phrase in the hurried context
  std::span<const Recordings> headers;
  SpeechQueryCallback query;
  RandomSequence& random;
};

std::optional<Utterance> ChoosePhrase(const PhraseChoice& choice);

inline int WordOf(const SPCHREQUEST& request, int word) { return word ? request[word] : 0; }

}  // namespace speech
