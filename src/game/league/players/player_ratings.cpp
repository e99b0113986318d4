// A player's looks and ratings as texts, and the values derived from his record.
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/league/dates.h"
#include "game/league/players/health.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/players.h"

using namespace league;

namespace {

constexpr const char* kRatingHeaders[] = {
    "GLOBALTXT_HDR_FIELDGOAL",    "GLOBALTXT_HDR_THREEPOINT",   "GLOBALTXT_HDR_FREETHROW",
    "GLOBALTXT_HDR_DUNK",         "GLOBALTXT_HDR_STEAL",        "GLOBALTXT_HDR_BLOCK",
    "GLOBALTXT_HDR_OFFREBOUNDS",  "GLOBALTXT_HDR_DEFREBOUNDS",  "GLOBALTXT_HDR_BALLHANDLING",
    "GLOBALTXT_HDR_OFFAWARENESS", "GLOBALTXT_HDR_DEFAWARENESS", "GLOBALTXT_HDR_SPEED",
    "GLOBALTXT_HDR_QUICKNESS",    "GLOBALTXT_HDR_JUMP",         "GLOBALTXT_HDR_DRIBBLE",
    "GLOBALTXT_HDR_STRENGTH",     "GLOBALTXT_HDR_HARDINESS",    "GLOBALTXT_HDR_SHOOTRANGE1",
    "GLOBALTXT_HDR_SHOOTRANGE2",  "GLOBALTXT_HDR_FATIGUE",      "GLOBALTXT_HDR_INSIDESCORING",
    "GLOBALTXT_HDR_CLUTCH",       "GLOBALTXT_HDR_OVERALL",
};

// Indexes of ratings.
constexpr int kDribble = offsetof(PlayerRatings, DRIBBLE);
constexpr int kShortRange = offsetof(PlayerRatings, DSHOOTRANG);
constexpr int kLongRange = offsetof(PlayerRatings, RANGE2);
constexpr int kFatigue = offsetof(PlayerRatings, FATIGUE);

struct Look {
  const char* header;
  uint8_t SEPLAYER::*member;
  const char* key_stem = nullptr;  // without one, the look is shown as a number
  int choices = 0;
};

constexpr Look kLooks[kPlayerLookCount] = {
    {"GLOBALTXT_HDR_PLAYER", &SEPLAYER::COLOR},
    {"GLOBALTXT_HDR_HEAD", &SEPLAYER::FACE},
    {"GLOBALTXT_HDR_HEADGEO", &SEPLAYER::HEADGEO},
    {"GLOBALTXT_HDR_NOSEGEO", &SEPLAYER::NOSEGEO},
    {"GLOBALTXT_HDR_EYESGEO", &SEPLAYER::EYESGEO},
    {"GLOBALTXT_HDR_HAIRSTYLE", &SEPLAYER::HAIRSTYLE, "GLOBALTXT_HAIRSTYLE", 28},
    {"GLOBALTXT_HDR_FACIALHAIR", &SEPLAYER::FACIALHAIR, "GLOBALTXT_FACIALHAIR", 26},
    {"GLOBALTXT_HDR_EYEWEAR", &SEPLAYER::EYEWEAR, "GLOBALTXT_EYEWEAR", 17},
    {"GLOBALTXT_HDR_HEADWEAR", &SEPLAYER::HEADWEAR, "GLOBALTXT_HEADWEAR", 8},
    {"GLOBALTXT_HDR_EXPRESSION", &SEPLAYER::FACIALCTRL, "GLOBALTXT_EXPRESSION", 3},
    {"GLOBALTXT_HDR_WRISTBANDLEFT", &SEPLAYER::LWRISTBAND, "GLOBALTXT_WRISTBAND", 5},
    {"GLOBALTXT_HDR_WRIATBANDRIGHT", &SEPLAYER::RWRISTBAND, "GLOBALTXT_WRISTBAND", 5},
    {"GLOBALTXT_HDR_ELBOWPADLEFT", &SEPLAYER::LELBOWPADS, "GLOBALTXT_ELBOWPAD", 9},
    {"GLOBALTXT_HDR_ELBOWPADRIGHT", &SEPLAYER::RELBOWPADS, "GLOBALTXT_ELBOWPAD", 9},
    {"GLOBALTXT_HDR_KNEEPADLEFT", &SEPLAYER::LKNEEPADS, "GLOBALTXT_KNEEPAD", 9},
    {"GLOBALTXT_HDR_KNEEPADRIGHT", &SEPLAYER::RKNEEPADS, "GLOBALTXT_KNEEPAD", 9},
    {"GLOBALTXT_HDR_SOCKS", &SEPLAYER::SOCKS, "GLOBALTXT_SOCKS", 6},
};

bool CheckIndex(int index, int count) {
  if (index >= 0 && index < count) return true;
  ERROR_abort("Invalid Rating requested!\n");
  return false;
}

int StoredRating(int rating, const SEPLAYER& player) {
  return rating == kOverallRating ? player.OVERALLRTG : player.ratings[rating];
}

constexpr int Shown(int rating) { return rating / 2 + 50; }

}  // namespace

void se_playr_look_text(int look, const SEPLAYER* player, char* buffer, int length) {
  if (!CheckIndex(look, kPlayerLookCount)) return;
  const auto& [header, member, key_stem, choices] = kLooks[look];
  const int value = player->*member;
  StatText text(buffer, length);
  char key[32];
  if (!key_stem) {
    text.Number(member == &SEPLAYER::FACE ? value + 1 : value);
  } else {
    text.String(value < choices ? TEXT_Get(TEXT_Format(key, "%s%02d", key_stem, value)) : "");
  }
}

const char* se_playr_look_header(int look) {
  return look >= 0 && look < kPlayerLookCount ? TEXT_Get(kLooks[look].header) : "";
}

int se_playr_rating(int rating, const SEPLAYER* player, char* buffer, int length) {
  if (!CheckIndex(rating, std::size(kRatingHeaders))) return 0;
  const int value = StoredRating(rating, *player);
  StatText text(buffer, length);
  const bool is_range = rating == kShortRange || rating == kLongRange;
  is_range ? text.String(LOCALE_FormatShortHeight(nullptr, value)) : text.Number(Shown(value));
  return value;
}

int se_playr_injured_rating(int rating, const SEPLAYER* player, char* buffer, int length) {
  if (!CheckIndex(rating, std::size(kRatingHeaders))) return 0;
  int value = StoredRating(rating, *player);
  if (player->INJURYID > 0 && (rating <= kDribble || rating == kFatigue))
    value = std::max(0, value + InjuryPenalties(player->INJURYID)[rating]);
  StatText(buffer, length).Number(Shown(value));
  return value;
}

const char* se_playr_rating_header(int rating) { return Header(kRatingHeaders, rating); }

int se_playr_age(const char* date, const SEPLAYER* player) {
  return (se_sched_date_to_days(date) - se_sched_date_to_days(player->BIRTHDATE)) / 365;
}

int se_playr_scoring_rating(const SEPLAYER* player) {
  const PlayerRatings& ratings = player->ratings;
  return std::min(99, (2 * (ratings.INSIDESC + ratings.FGPBASE) + ratings.OFFABILITY) / 5);
}

void se_playr_recalc_values() {
  se_playr_filter(nullptr);
  ForEveryPlayer([](Table& players) {
    SEPLAYER player;
    se_playr_read_record(&player);
    const int value = TRADEAI_PlayerValue(&player);
    const int overall = se_playr_overall_rating(&player);
    if (value == player.PLAYRVALUE && overall == player.OVERALLRTG) return;
    players.SetInt("PLAYRVALUE", value);
    players.SetInt("OVERALLRTG", overall);
  });
}
