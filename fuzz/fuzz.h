// What every fuzz target shares. A target defines FUZZ_Input, and may define FUZZ_Seeds.
//
// Each target runs the game's reader as the game runs it: the main heap, the file system, the error
// hook with its reports on, and a scratch folder of its own as C:\GAME\. A report or a failed
// assertion over a refused input is a quiet failure, as the game's damaged-file paths mean it to
// be; a report that the heap is out of memory, which ends the game, is a finding.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using FuzzBytes = std::span<const uint8_t>;

// The target's body, for one input.
void FUZZ_Input(FuzzBytes input);

// Inputs that the game's own writers make, for targets whose files the data build does not make.
// The default has none.
std::vector<std::vector<uint8_t>> FUZZ_Seeds();

// Writes the input as a file of the scratch drive, replacing any earlier one. `name` is a game path
// below C:\GAME\, folders separated by '\\'.
void FUZZ_WriteFile(std::string_view name, FuzzBytes bytes);

// The input cut into the first `count` bytes, which stay in the input, and the rest.
struct FuzzSplit {
  FuzzBytes head;
  FuzzBytes rest;
};
FuzzSplit FUZZ_Split(FuzzBytes input, size_t count);

// Reports since the last call; targets that want to tell refusal from acceptance ask.
int FUZZ_TakeReports();

// Reads every byte, so that the sanitizer sees a span that the reader let reach outside its block.
void FUZZ_Touch(FuzzBytes bytes);
