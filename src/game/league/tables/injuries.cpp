#include "game/league/tables/injuries.h"

#include "database/database.h"
#include "game/base/format.h"
#include "game/league/dates.h"
#include "game/league/schema.h"
#include "game/league/tables/news.h"
#include "game/state/feglobal.h"
#include "game/state/random.h"

using namespace league;

namespace {

constexpr TAG4INFO kTags[] = {{"INJURYID", "INJURYID"}, {"CLASS", "INJCLASS"}};
constexpr TableDefinition kDefinition = {
    .schema = schema::kInjury,
    .index_file = "INJURY1.CDX",
    .tags = kTags,
};

constexpr int kClassChances[] = {6000, 2500, 1200, 300};  // in ten thousand
constexpr int kWholeClass = 1000;                         // the sum of its likelihoods

Table& injuries = engine.injury;

// From the current row on.
std::vector<SEINJURY> ReadClass(int injury_class) {
  std::vector<SEINJURY> rows;
  do {
    se_injury_read_record(&rows.emplace_back());
  } while (d4skip(injuries.d4, 1) == kDbSuccess && injuries.Int("INJCLASS") == injury_class);
  return rows;
}

// A draw that lands past the last row of the type is made again.
const SEINJURY* Pick(std::span<const SEINJURY> rows, int type) {
  for (;;) {
    const int target = RAND_Below(kWholeClass) + 1;
    bool another_draw_can_hit = false;
    int sum = 0;
    for (const SEINJURY& row : rows) {
      if (sum > kWholeClass) return nullptr;
      sum += row.LIKELYHOOD;
      if (type != 0 && row.INJTYPE != type) continue;
      if (target <= sum) return &row;
      another_draw_can_hit |= sum > 0;
    }
    if (!another_draw_can_hit) return nullptr;
  }
}

void Injure(SEPLAYER* player, const SEINJURY& injury, const char* date) {
  const int days = injury.MINDAYS + RAND_Below(std::max(injury.MAXDAYS - injury.MINDAYS, 1));
  InjuryNews news = {player->PLAYERID, injury.INJURYID};
  TEXT_Format(news.INJURYDATE, "%s", date);
  se_sched_days_to_date(news.RECOVRDATE, se_sched_date_to_days(date) + days);
  se_dailynews_add(kInjuryNews, &news, date);

  player->INJURYID = injury.INJURYID;
  player->ISPLAYABLE = injury.PLAYABLE;
  std::ranges::copy(news.INJURYDATE, player->INJURYDATE);
  std::ranges::copy(news.RECOVRDATE, player->RECOVRDATE);
}

}  // namespace

void se_injury_open() {
  if (injuries.Open(kDefinition)) injuries.BindLanguage(feglobal.language);
}

void se_injury_close() { injuries.Close(); }
int se_injury_seek(int16_t injury_id) { return injuries.Seek("INJURYID", injury_id); }

int se_injury_select_tag(int index) {
  if (index < 0 || index >= std::ssize(kTags)) return 0;
  injuries.SelectTag(kTags[index].name);
  return 1;
}

int se_injury_goto(int n) { return se_goto_record(injuries.Handle(), n); }
void se_injury_read(SEINJURY* out, int count) { injuries.Read(out, count, se_injury_read_record); }
void se_injury_read_record(SEINJURY* out) { injuries.ReadRow(out); }

int16_t se_injury_roll_class() {
  int draw = RAND_Below(10000);
  int16_t injury_class = 1;
  while ((draw -= kClassChances[injury_class - 1]) >= 0) ++injury_class;
  return injury_class;
}

int16_t se_injury_assign(SEPLAYER* player, int16_t injury_class, int16_t type, const char* date) {
  if (injury_class == 0) return 0;
  injuries.SelectTag("CLASS");
  if (d4seekDouble(injuries.d4, injury_class) != kDbSuccess) {
    ERROR_abort("Injury Class Not Located!");
    return 0;
  }

  const std::vector<SEINJURY> rows = ReadClass(injury_class);
  if (const SEINJURY* injury = Pick(rows, type)) {
    se_injury_seek(injury->INJURYID);
    Injure(player, *injury, date);
  } else {
    player->INJURYID = 0;
    player->ISPLAYABLE = 1;
    player->INJURYDATE[0] = '\0';
    player->RECOVRDATE[0] = '\0';
  }
  return player->INJURYID;
}
