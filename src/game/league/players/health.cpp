#include "game/league/players/health.h"

#include "game/league/dates.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "platform/text.h"
#include "sound/sound.h"

using namespace league;

namespace {

void Heal(Table& players) {
  players.SetInt("INJURYID", 0);
  players.SetFlag("ISPLAYABLE", true);
  players.SetText("INJURYDATE", "");
  players.SetText("RECOVRDATE", "");
}

void HealIfDue(Table& players, const char* date) {
  if (players.Int("INJURYID") <= 0) return;
  SEPLAYER player;
  se_playr_read_record(&player);
  const int32_t due = se_sched_date_to_days(player.RECOVRDATE);
  if (due <= 0 || due > se_sched_date_to_days(date)) return;

  InjuryNews news = {player.PLAYERID, player.INJURYID, true};
  platform::CopyText(news.INJURYDATE, player.INJURYDATE);
  platform::CopyText(news.RECOVRDATE, date);
  se_dailynews_add(kInjuryNews, &news, date);
  Heal(players);
}

}  // namespace

Ratings<int16_t> league::InjuryPenalties(int16_t injury_id) {
  SEINJURY injury = {};
  if (se_injury_seek(injury_id) == 0) se_injury_read_record(&injury);
  return injury.penalties;
}

SEPLAYER* se_playr_apply_injury(SEPLAYER* player) {
  if (player->INJURYID == 0) return player;
  const Ratings<int16_t> penalties = InjuryPenalties(player->INJURYID);
  for (int i = 0; i < PlayerRatings::kCount; ++i)
    player->ratings[i] = std::clamp(player->ratings[i] + penalties[i], 0, UINT8_MAX);
  return player;
}

void se_playr_recover_injuries(const char* date, int skip) {
  if (skip) return;
  Table& players = engine.players;
  Excursion by_id(players, "PLAYERID");
  players.ForEachRow([&] {
    date ? HealIfDue(players, date) : Heal(players);
    SND_service();
  });
}
