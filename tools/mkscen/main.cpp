// mkscen SOURCE STAGE LIST
//
// Makes the scenario slots of SOURCE in the "scen" folder of the stage, each a slot folder
// with its "scenario.dat" and the saved match "game.dat" at the scenario's moment, both written by
// the game's own code on the stage's league, and writes the stage's paths of what it made to LIST.
//
// SOURCE is blocks of "key: value" lines, each begun by "slot: N"; a "#" starts a comment, and
// description lines join with a blank between them. Keys: title, description, home, away (team
// numbers), minutes (of a quarter), skill (0-3), period (1-4, or "overtime N"), clock (m:ss left),
// ball (home or away: the side that inbounds at the moment), home points, away points (a figure
// for each period played so far, this one included).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/league/match/match_teams.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/match/saved/saved_match.h"
#include "game/screens/after/scenario_slots.h"
#include "game/settings/game_settings.h"
#include "game/shell/headless.h"
#include "game/state/court.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "platform/drive.h"
#include "platform/folder.h"
#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr char kProgramFolder[] = "C:\\GAME\\";

struct Source {
  int line = 0;
  int slot = -1;
  std::map<std::string, std::string> values;
};

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

bool ReadSource(const char* path, std::vector<Source>* scenarios) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string text = Trim(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
      std::fprintf(stderr, "%s:%d: no key\n", path, number);
      return false;
    }
    const std::string key = Trim(std::string_view(text).substr(0, colon));
    const std::string value = Trim(std::string_view(text).substr(colon + 1));
    if (key == "slot") {
      scenarios->push_back({.line = number, .slot = std::stoi(value)});
      continue;
    }
    if (scenarios->empty()) {
      std::fprintf(stderr, "%s:%d: a key before the first slot\n", path, number);
      return false;
    }
    std::string& kept = scenarios->back().values[key];
    kept = kept.empty() ? value : kept + " " + value;
  }
  return true;
}

bool Number(std::string_view text, int* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc{} && end == text.data() + text.size();
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    int value = -1;
    if (!Number(word, &value)) return {};
    numbers.push_back(value);
  }
  return numbers;
}

// The scenario's rules: the simulation style's, as the rules screen makes them by default.
void SetRules(int minutes, int skill) {
  GameSetup& g = GAMESETUP;
  g.mode = kModeScenario;
  GSETUP_SimulationRules(minutes);
  g.skill = static_cast<uint8_t>(skill);
  g.scenariogame = 1;
}

// The moment from the source: false, with a word of why, when it cannot be played.
bool ReadMoment(Source& source, int minutes, MatchMoment* moment, std::string* why) {
  *moment = {.set = 1};
  std::istringstream period_words(source.values["period"]);
  std::string word;
  period_words >> word;
  int period = 0;
  if (word == "overtime") {
    moment->period = kOvertimePeriod;
    if (!(period_words >> period) || period < 1) return *why = "period", false;
    moment->overtimes = static_cast<int16_t>(period);
  } else {
    if (!Number(word, &period) || period < 1 || period > 4) return *why = "period", false;
    moment->period = static_cast<int16_t>(period - 1);
  }
  const std::string& clock = source.values["clock"];
  int left_minutes = 0, left_seconds = 0;
  const size_t colon = clock.find(':');
  if (colon == std::string::npos ||
      !Number(std::string_view(clock).substr(0, colon), &left_minutes) ||
      !Number(std::string_view(clock).substr(colon + 1), &left_seconds) || left_seconds > 59)
    return *why = "clock", false;
  const int period_minutes = moment->period == kOvertimePeriod ? 5 : minutes;
  moment->gameclock = (left_minutes * 60 + left_seconds) * kMatchTicksPerSecond;
  if (moment->gameclock <= 0 || moment->gameclock > period_minutes * 60 * kMatchTicksPerSecond)
    return *why = "clock", false;
  const std::string& ball = source.values["ball"];
  if (ball != "home" && ball != "away") return *why = "ball", false;
  moment->ball = ball == "away";
  const int periods = std::min<int>(moment->period, 4) + 1;
  for (int side = 0; side < 2; ++side) {
    const std::vector<int> points =
        Numbers(source.values[side == 0 ? "home points" : "away points"]);
    if (std::ssize(points) != periods)
      return *why = side == 0 ? "home points" : "away points", false;
    for (int p = 0; p < periods; ++p)
      moment->periodscore[side][p] = static_cast<int16_t>(points[p]);
  }
  return true;
}

// The stage's path of a file of the program folder.
std::string StagePath(std::string path) {
  if (path.starts_with(kProgramFolder)) path.erase(0, std::size(kProgramFolder) - 1);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool MakeSlot(Source& source, std::vector<std::string>* made) {
  int home = -1, away = -1, minutes = 12, skill = kSkillStarter;
  SETEAM row = {};
  const bool teams = Number(source.values["home"], &home) && Number(source.values["away"], &away) &&
                     home != away && league::ReadTeam(static_cast<int16_t>(home), &row) &&
                     league::ReadTeam(static_cast<int16_t>(away), &row);
  std::string why = !teams ? "teams" : "";
  if (teams && source.values.contains("minutes") &&
      (!Number(source.values["minutes"], &minutes) || minutes < 2 || minutes > 12))
    why = "minutes";
  if (teams && source.values.contains("skill") &&
      (!Number(source.values["skill"], &skill) || skill < kSkillRookie || skill > kSkillSuperstar))
    why = "skill";
  if (source.slot < 0 || source.slot > 999) why = "slot";
  if (source.values["title"].empty()) why = "title";
  MatchMoment moment;
  if (why.empty()) ReadMoment(source, minutes, &moment, &why);
  if (!why.empty()) {
    std::fprintf(stderr, "mkscen: the scenario of line %d has no usable %s\n", source.line,
                 why.c_str());
    return false;
  }

  SetRules(minutes, skill);
  MATCHSETUP.exhibhome = static_cast<int16_t>(home);
  MATCHSETUP.exhibaway = static_cast<int16_t>(away);
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  MATCH_ResumeMoment() = moment;

  char folder[kPathSize], path[kPathSize * 2];
  VPATH_Resolve(folder, "scen");
  CreateDirectoryA(folder, nullptr);
  TEXT_Format(path, "%s\\%03d", folder, source.slot);
  CreateDirectoryA(path, nullptr);
  const std::string slot_folder = path;
  const std::string game = slot_folder + "\\game.dat";
  const std::string scenario = slot_folder + "\\scenario.dat";
  const std::vector<uint8_t> bytes =
      SCENARIO_Format(0, source.values["title"], source.values["description"]);
  if (!MATCH_SaveGame(game.c_str()) || !FILE_saveatomic(scenario.c_str(), bytes)) {
    std::fprintf(stderr, "mkscen: cannot write the slot %s\n", slot_folder.c_str());
    return false;
  }
  made->push_back(StagePath(scenario));
  made->push_back(StagePath(game));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkscen SOURCE STAGE LIST\n");
    return 2;
  }
  std::vector<Source> scenarios;
  if (!ReadSource(argv[1], &scenarios)) {
    std::fprintf(stderr, "mkscen: cannot read %s\n", argv[1]);
    return 1;
  }
  platform::MountDrive(argv[2]);
  if (!HEADLESS_Start()) {
    std::fprintf(stderr, "mkscen: no league in this folder\n");
    return 1;
  }
  GSETUP_LoadIni();
  OPTIONS_LoadIni();
  std::vector<std::string> made;
  for (Source& source : scenarios)
    if (!MakeSlot(source, &made)) return 1;
  se_exit();
  FILESYS_shutdown();
  std::ofstream list(argv[3]);
  for (const std::string& path : made) list << path << "\n";
  return list ? 0 : 1;
}
