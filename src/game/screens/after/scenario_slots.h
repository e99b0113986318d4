// The scenario slots: the numbered folders of "scen", each with "scenario.dat" (its title,
// description, teams and settings) and "game.dat" (its saved match). Game thread, under FELOCK.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kScenarioFileBytes = 792;
constexpr int kScenarioTitleBytes = 256;
constexpr int kScenarioDescriptionBytes = 512;
constexpr int kScenarioLines = 5;
constexpr int kScenarioLineWidth = 40;

struct ScenarioSlot {
  int16_t slot;
  uint32_t status_word;
  char title[kScenarioTitleBytes];
  char description[kScenarioDescriptionBytes];  // without its line feeds
  int16_t status;                               // shown as Y or N
  char lines[kScenarioLines][kScenarioLineWidth + 1];
};

// The slots of the folder that hold a readable "scenario.dat", by slot number.
std::vector<ScenarioSlot> SCENARIO_ListSlots(const std::string& folder);
// Folders of three digits, whether they hold a scenario or not.
int SCENARIO_CountSlots(const std::string& folder);

// The file's bytes as a slot; false for a file of another size.
bool SCENARIO_Parse(std::span<const uint8_t> bytes, int16_t slot, ScenarioSlot* out);
// Each line feed goes, but one that follows another stays.
void SCENARIO_DropLineFeeds(char* text);
// At most five lines of at most forty characters, each ending after its last blank; a word too
// long for a line is cut there.
void SCENARIO_Wrap(const char* text, char (&lines)[kScenarioLines][kScenarioLineWidth + 1]);

struct ScenarioOrder {
  int column = 0;  // 0 the slot number, 1 the title, 2 the status
  bool reverse = false;
};
// A click on a column's header: the same column again reverses, another sorts it forward.
void SCENARIO_ChooseSort(ScenarioOrder& order, int column);
void SCENARIO_Sort(std::vector<ScenarioSlot>& slots, const ScenarioOrder& order);

// A slot's file: the status word, title and description given, the next match's teams and the
// game options as MATCHSETUP and GAMESETUP hold them now. Texts too long for the file are cut.
std::vector<uint8_t> SCENARIO_Format(uint32_t status_word, const std::string& title,
                                     const std::string& description);

// Sets the match's teams and the game options from the slot's file, loads the league of the save
// slot with its number when the scenario's game mode is 0, then its match. False when any of it
// fails.
bool SCENARIO_Load(int16_t slot);
