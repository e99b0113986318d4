#include "game/league/tables/stat_text.h"

#include <cstdio>

#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/league/engine.h"

namespace {

char* Copy(std::span<char> buffer, const char* text) { return TEXT_Format(buffer, "%s", text); }

char* NotAvailable(std::span<char> buffer) { return Copy(buffer, TEXT_Get("GLOBALTXT_NA")); }

}  // namespace

char* se_format_value(std::span<char> buffer, int value, int format) {
  if (value < 0) {
    if (format == kFormatNegativeAsZero) return Copy(buffer, "0");
    if (format == kFormatNegativeAsDash || format == kFormatOrdinal) return Copy(buffer, "-");
    if (format == kFormatJersey) return Copy(buffer, "00");
  }
  if (format == kFormatOrdinal) return LOCALE_FormatOrdinal(buffer, value);
  if (format == kFormatOptionalByte && (value == 0 || value == 255)) return NotAvailable(buffer);
  if (format == kFormatOptional && value == 0) return NotAvailable(buffer);
  return TEXT_Format(buffer, "%d", value);
}

char* se_format_ratio(std::span<char> buffer, int made, int attempts, int format, int missing) {
  if (made == -1 || attempts == -1) {
    if (missing == kMissingAsNotAvailable) return NotAvailable(buffer);
    if (missing == kMissingAsDash) return Copy(buffer, "-");
  }
  if (format == kFormatAverage) return LOCALE_FormatAverage(buffer, made, attempts);
  if (format == kFormatPerGame)
    return LOCALE_FormatFixed(buffer, attempts ? static_cast<float>(made) / attempts : 0, 1);
  return TEXT_Format(buffer, "%d/%d", made, attempts);
}

namespace league {
namespace {

constexpr const char* kTotalsHeaders[] = {
    "GLOBALTXT_HDR_POINTSFOR",   "GLOBALTXT_HDR_PFPERGAME",    "GLOBALTXT_HDR_POINTSAGAINST",
    "GLOBALTXT_HDR_PAPERGAME",   "GLOBALTXT_HDR_FIELDGOALS",   "GLOBALTXT_HDR_FGATTEMPTS",
    "GLOBALTXT_HDR_FGMADE",      "GLOBALTXT_HDR_FGPERCENT",    "GLOBALTXT_HDR_3POINT",
    "GLOBALTXT_HDR_3PATTEMPTS",  "GLOBALTXT_HDR_3PMADE",       "GLOBALTXT_HDR_3PPERCENT",
    "GLOBALTXT_HDR_FREETHROWS",  "GLOBALTXT_HDR_FTATTEMPTS",   "GLOBALTXT_HDR_FTMADE",
    "GLOBALTXT_HDR_FTPERCENT",   "GLOBALTXT_HDR_REBOUNDS",     "GLOBALTXT_HDR_OFFREB",
    "GLOBALTXT_HDR_DEFREB",      "GLOBALTXT_HDR_REBSPERGAME",  "GLOBALTXT_HDR_OREBPERGAME",
    "GLOBALTXT_HDR_DREBPERGAME", "GLOBALTXT_HDR_BLOCKS",       "GLOBALTXT_HDR_BLKPERGAME",
    "GLOBALTXT_HDR_STEALS",      "GLOBALTXT_HDR_STLPERGAME",   "GLOBALTXT_HDR_ASSISTS",
    "GLOBALTXT_HDR_ASSPERGAME",  "GLOBALTXT_HDR_TURNOVERS",    "GLOBALTXT_HDR_TOPERGAME",
    "GLOBALTXT_HDR_PERFOULS",    "GLOBALTXT_HDR_FOULSPERGAME", "GLOBALTXT_HDR_GAMESPLAYED",
    "GLOBALTXT_HDR_MINSPLAYED",  "GLOBALTXT_HDR_WINS",         "GLOBALTXT_HDR_LOSSES",
    "GLOBALTXT_HDR_WLRECORD",    "GLOBALTXT_HDR_WLPERCENT",
};

// Where each run of like statistics begins among the totals.
enum TotalsStat { kPoints = 0, kShooting = 4, kRebounds = 16, kOthers = 22, kGames = 32 };

}  // namespace

StatText::~StatText() {
  if (out_ && length_ > 0) Copy({out_, static_cast<size_t>(length_)}, engine.text);
}

StatValue StatText::String(const char* text) {
  return reinterpret_cast<StatValue>(Copy(engine.text, text));
}

StatValue StatText::Key(const char* text_key) { return String(TEXT_Get(text_key)); }

StatValue StatText::Number(int value, StatFormat format) {
  se_format_value(engine.text, value, format);
  return value;
}

StatValue StatText::Count(int value) {
  return Number(value, missing_ == kMissingAsDash ? kFormatNegativeAsDash : kFormatPlain);
}

void StatText::Ratio(int made, int attempts, StatFormat format) {
  se_format_ratio(engine.text, made, attempts, format, missing_);
}

StatValue StatText::Fraction(int made, int attempts) {
  Ratio(made, attempts, kFormatPlain);
  return Pair(made, attempts);
}

StatValue StatText::Average(int made, int attempts) {
  Ratio(made, attempts, kFormatAverage);
  return Pair(made, attempts);
}

StatValue StatText::PerGame(int total, int games) {
  Ratio(total, games, kFormatPerGame);
  return total;
}

StatValue StatText::Record(int wins, int losses) {
  TEXT_Format(engine.text, "%d-%d", wins, losses);
  return Pair(wins, losses);
}

StatValue StatText::Shooting(int index, int made, int attempts) {
  if (index == 0) return Fraction(made, attempts);
  if (index == 3) return Average(made, attempts);
  return Count(index == 1 ? attempts : made);
}

StatValue StatText::Totals(int index, const TeamTotals& totals) {
  const auto show = [&](int total, bool per_game) {
    return per_game ? PerGame(total, totals.GAMES) : Count(total);
  };
  if (index < kShooting) return show(index < 2 ? totals.PTSFOR : totals.PTSAGST, index % 2);
  if (index < kRebounds) {
    const int made[] = {totals.GOALS, totals.GOALS3, totals.FTMADE};
    const int attempts[] = {totals.SHOTS, totals.SHOTS3, totals.FTATT};
    const int kind = (index - kShooting) / 4;
    return Shooting((index - kShooting) % 4, made[kind], attempts[kind]);
  }
  if (index < kOthers) {
    const int rebounds[] = {totals.REBOUNDS + totals.DEFREBS, totals.REBOUNDS, totals.DEFREBS};
    return show(rebounds[(index - kRebounds) % 3], index - kRebounds >= 3);
  }
  if (index < kGames) {
    const int others[] = {totals.BLOCKS, totals.STEALS, totals.ASSISTS, totals.TURNOVERS,
                          totals.FOULS};
    return show(others[(index - kOthers) / 2], (index - kOthers) % 2);
  }
  return Count(index == kGames ? totals.GAMES : totals.MINS);
}

const char* Header(std::span<const char* const> keys, int id) {
  return id >= 0 && id < std::ssize(keys) ? TEXT_Get(keys[id]) : "";
}

const char* HeaderWithTotals(std::span<const char* const> first_keys, int id) {
  const int count = std::ssize(first_keys);
  return id < count ? Header(first_keys, id) : Header(kTotalsHeaders, id - count);
}

}  // namespace league
