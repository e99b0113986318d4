// Every spoken line of a match is asked for here: a phrase id and its words, which become one
// request for each loaded speech bank, with the bank's own name recordings. Game thread.
#pragma once

#include <cstdint>
#include <span>

constexpr int kPhraseIds = 138;
constexpr int kMostPhraseWords = 11;

// A phrase id and its word count (0-11).
constexpr int32_t PhraseCode(int phrase, int words) { return phrase << 4 | words; }

// Followed by as many 32-bit words as the code counts. The callers have checked the speech gate.
// Returns 0.
int Speech_QueuePhrase(int32_t code, ...);
// The same with the words in a list.
int Speech_QueueWords(int phrase, std::span<const int32_t> words);

// Bit j set: word j is a roster slot whose name is said.
int SpeechTables_NameSlots(int phrase);
// The word that carries the priority class, 0 for none.
int SpeechTables_PriorityPos(int phrase);
