#include "mkdata/league/reference.h"

#include "game/league/schema.h"
#include "mkdata/league/fields.h"
#include "mkdata/league/production.h"
#include "mkdata/league/table_writer.h"
#include "mkdata/league/teams.h"

namespace mkdata {
namespace {

constexpr int kLanguages = 5;
constexpr int kInjuryClasses = 4;
constexpr int kAllChances = 1000;
constexpr int kShotClock = 24;
enum School { kHighSchool, kClubAbroad, kFirstCollege };

// Writes a record once in each language; the texts are the row's fields from `english` on.
template <typename Record>
void PutTranslated(TableWriter& table, Record& record, std::span<char> text, const Row& row,
                   size_t english) {
  row.ExpectSize(english + kLanguages);
  table.Append(row.Place());
  for (int language = 0; language < kLanguages; ++language) {
    ReadText(row, row[english + language] == "=" ? english : english + language, text);
    table.Put(record, language);
  }
}

SEINJURY ReadInjury(const Row& row) {
  constexpr std::string_view kFitness[] = {"rests", "plays"};
  const Row facts = Words(row, 0);
  const Row days = Words(facts, 3, '-');
  const Row changes = Words(row, 1);
  SEINJURY injury{};
  injury.INJCLASS = facts.Int(0, 1, kInjuryClasses);
  injury.INJTYPE = facts.Int(1, 1, 99);
  injury.LIKELYHOOD = facts.Int(2, 1, kAllChances);
  injury.MINDAYS = days.Int(0, 1, 365);
  injury.MAXDAYS = days.Int(1, injury.MINDAYS + 1, 366);
  injury.PLAYABLE = Choice(facts, 4, kFitness, "'plays' or 'rests'");
  for (size_t index = 0; index < changes.size(); ++index)
    ReadRatingChange(changes, index, injury.penalties);
  return injury;
}

}  // namespace

Bytes InjuryTable() {
  TableWriter table(league::schema::kInjury);
  const std::vector<Row> rows = ReadRows("league/injuries.txt", Split::kBars);
  int chances[kInjuryClasses + 1] = {};
  const Row* last_of_class[kInjuryClasses + 1] = {};
  for (int id = 0; const Row& row : rows) {
    SEINJURY injury = ReadInjury(row);
    injury.INJURYID = ++id;
    chances[injury.INJCLASS] += injury.LIKELYHOOD;
    last_of_class[injury.INJCLASS] = &row;
    PutTranslated(table, injury, injury.description, row, 2);
  }
  for (int number = 1; number <= kInjuryClasses; ++number) {
    if (!last_of_class[number])
      throw Error("league/injuries.txt: error: class " + std::to_string(number) + " is empty");
    if (chances[number] != kAllChances)
      last_of_class[number]->Fail("the class's chances add up to " +
                                  std::to_string(chances[number]));
  }
  return table.Finish();
}

Bytes LocationTable(const std::vector<Team>& teams) {
  TableWriter table(league::schema::kLocation);
  const auto add = [&table](const Row& source, SELOCATION arena) {
    arena.SHOTCLOCK = kShotClock;
    table.Append(source.Place()).Put(arena).PutText("STADMODEL", "A");
  };
  for (const Row& row : ReadRows("league/arenas.txt", Split::kBars)) {
    SELOCATION arena{};
    arena.LOCATIONID = row.Int(0, kHistoricArena, 99);
    ReadText(row, 1, arena.CITY);
    ReadText(row, 2, arena.STATE);
    ReadText(row, 3, arena.STADIUM);
    add(row, arena);
  }
  for (const Team& team : teams)
    if (team.row.TEAMCODE == kLeagueTeam) add(team.source, team.row.location);
  return table.Finish();
}

Bytes SchoolTable(std::vector<Player>& players) {
  TableWriter table(league::schema::kSchools);
  std::vector<int> places;  // each college, as often as it is common
  for (int id = 0; const Row& row : ReadRows("league/schools.txt", Split::kBars)) {
    SESCHOOL school{};
    school.SCHOOLID = id++;
    school.SCHOOLFREQ = row.Int(0, 1, 99);
    PutTranslated(table, school, school.name, row, 1);
    if (school.SCHOOLID >= kFirstCollege)
      places.insert(places.end(), school.SCHOOLFREQ, school.SCHOOLID);
  }
  if (places.empty()) throw Error("league/schools.txt: error: there is no college");
  for (Player& player : players) {
    int16_t& school = player.row.school.SCHOOLID;
    school = player.DiceFor("school").Pick(places);
    if (player.row.GRADCLASS == 0) school = kHighSchool;
    if (player.from_abroad) school = kClubAbroad;
  }
  return table.Finish();
}

Bytes RatingTable() {
  constexpr int16_t kGames = 82;
  TableWriter table(league::schema::kRtgXref);
  for (int16_t value = 0; value <= 99; ++value) {
    PlayerRatings ratings;
    for (int rating = 0; rating < ratings.kCount; ++rating) ratings[rating] = value;
    const PlayerCounters did = Produce(ratings, 36 * kGames, 1, Dice("ratings"));
    table.Append("the table of ratings")
        .Put(SERTGXREF{value,      value,          value,          value,          value,
                       value,      value,          value,          value,          did.FGATTEMPTS,
                       did.FGMADE, did.THREEPTATT, did.THREEPTMAD, did.FTATTEMPTS, did.FTMADE,
                       did.BLOCKS, did.OFFREB,     did.ASSISTS,    did.PERFOUL,    did.STEALS,
                       did.DEFREB, did.TURNOVERS,  did.MINUTES,    kGames,         0});
  }
  return table.Finish();
}

}  // namespace mkdata
