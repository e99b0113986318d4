// The player statistics as a text file: every field left-aligned in its width and never cut, so
// that a longer text runs on into the next one.
#include <string>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/league/tables/player_stats.h"
#include "game/screens/after/player_stats.h"
#include "game/state/feglobal.h"
#include "platform/folder.h"
#include "vaun/file/loading/whole_file.h"

namespace {

struct Field {
  int index;  // of se_playerstats_header and se_playerstats_text
  int width;
};

constexpr Field kIdentity[] = {{4, 10}, {3, 10}, {0, 20}, {1, 20}, {2, 10},
                               {5, 10}, {6, 10}, {7, 10}, {62, 30}};
constexpr Field kAverages[] = {{44, 10}, {45, 10}, {46, 10}, {47, 10}, {48, 10}, {49, 10}, {50, 10},
                               {51, 10}, {52, 10}, {53, 10}, {54, 10}, {55, 10}, {56, 10}};
constexpr Field kTotals[] = {{57, 10}, {61, 10}, {31, 10}, {32, 10}, {33, 10}, {34, 10},
                             {35, 10}, {36, 10}, {37, 10}, {38, 10}, {39, 10}, {40, 10},
                             {41, 10}, {42, 10}, {43, 10}, {58, 10}};
constexpr Field kRatings[] = {{8, 10},  {9, 10},  {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10},
                              {15, 10}, {16, 10}, {17, 12}, {18, 12}, {19, 10}, {20, 10}, {21, 10},
                              {22, 10}, {23, 10}, {25, 15}, {27, 10}, {28, 13}, {30, 10}, {60, 10}};

constexpr const char* kLevelKeys[] = {"TXT_SEASON", "TXT_PLAYOFF", "TXT_RATINGS", "TXT_GAME"};
constexpr int kFirstYear = 1947;
constexpr int kFileNumbers = 1000;

void Put(std::string& out, const char* text, int width) {
  const std::string field = text ? text : "";
  out += field;
  if (std::ssize(field) < width) out.append(width - field.size(), ' ');
}

// The blocks of fields that the level writes.
template <typename Each>
void ForEachField(const PlayerStatsView& view, Each each) {
  const auto blocks = [&](std::span<const Field> fields) {
    for (const Field& field : fields) each(field);
  };
  blocks(kIdentity);
  if (view.level != kLevelRatings)
    blocks(view.averages ? std::span<const Field>(kAverages) : std::span<const Field>(kTotals));
  blocks(kRatings);
}

std::string Contents(const PlayerStatsView& view) {
  std::string out = TEXT_Get(kLevelKeys[view.level]);
  out += '\n';
  if (view.level == kLevelSeason || view.level == kLevelPlayoff)
    out += std::to_string(view.year_index + kFirstYear) + "-" +
           std::to_string(view.year_index + kFirstYear + 1) + "\n";
  out += '\n';
  ForEachField(
      view, [&](const Field& field) { Put(out, se_playerstats_header(field.index), field.width); });
  out += '\n';
  const int position = se_playerstats_position();
  for (int n = 0, count = se_playerstats_count(); n < count; ++n) {
    se_playerstats_goto(n);
    SEPLAYSTAT row;
    se_playerstats_read(&row, 1);
    ForEachField(view, [&](const Field& field) {
      char text[80] = "";
      se_playerstats_text(field.index, &row, text, sizeof text);
      Put(out, text, field.width);
    });
    out += '\n';
  }
  se_playerstats_goto(position);
  return out;
}

}  // namespace

int PLAYSTAT_Print() {
  const std::string folder = std::string(feglobal.programfolder) + "stats";
  CreateDirectoryA(folder.c_str(), nullptr);
  char name[kFolderSize + 32];
  int number = 0;
  while (number < kFileNumbers &&
         FILE_exists(TEXT_Format(name, "%s\\stats%03d.txt", folder, number)))
    ++number;
  if (number == kFileNumbers) return -1;
  const std::string text = Contents(PLAYSTAT_View());
  // A file that could not be written all through is no print-out.
  if (!FILE_saveatomicq(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}))
    return -1;
  return number;
}
