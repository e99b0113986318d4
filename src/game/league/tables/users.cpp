#include "game/league/tables/users.h"

#include "database/database.h"
#include "game/league/schema.h"
#include "game/league/tables/sort_keys.h"
#include "vaun/core/diagnostics/error.h"

using namespace league;

namespace {

constexpr char kNotDeleted[] = ".NOT. DELETED()";
constexpr TAG4INFO kTags[] = {{"USERID", "USERID", kNotDeleted}};

constexpr const char* kNameKey[] = {"USERNAME"};
constexpr SortKeys kSortKeys[] = {
    {kUsersUnsorted, kRecordOrderKey},
    {kUsersByName, kNameKey, false, kNotDeleted},
    {kUsersByFirstStat, kTotalsKeys, false, kNotDeleted},
    {34, std::span(kRecordKeys).first(3), false, kNotDeleted},
};

constexpr TableDefinition kDefinition = {
    .schema = schema::kUsers,
    .index_file = "USERS1.CDX",
    .tags = kTags,
    .sort_file = "USERS2.CDX",
    .sort_keys = kSortKeys,
    .sort_tag = {kUsersById, "USERID"},
};

constexpr const char* kHeaders[] = {"GLOBALTXT_HDR_ID", "GLOBALTXT_HDR_NAME"};

enum UserStat {
  kId,
  kName,
  kFirstTotal,
  kWins = kFirstTotal + kTotalsStatCount,
  kLosses,
  kRecord,
  kPercentage
};

Table& users = engine.users;

}  // namespace

void se_users_open() {
  if (users.Open(kDefinition)) users.ForgetOrder();
}

void se_users_close() { users.Close(); }
int se_users_count() { return users.Count(); }
int se_users_goto(int n) { return users.GoTo(n); }
int se_users_position() { return users.Position(); }
int se_users_seek(int16_t user_id) { return users.Seek("USERID", user_id); }
void se_users_read(SEUSER* out, int count) { users.Read(out, count, se_users_read_record); }
void se_users_read_record(SEUSER* out) { users.ReadRow(out); }
int se_users_sort(int column, int descending) { return users.Sort(kKeep, column, descending); }
void se_users_get_sort(int* column, int* descending) { users.GetSort(nullptr, column, descending); }

int16_t se_users_next_id() {
  Excursion by_id(users, "USERID");
  return d4bottom(users.d4) == kDbSuccess ? users.Int("USERID") + 1 : 1;
}

int16_t se_users_write_record(const SEUSER* user) {
  SEUSER row = *user;
  if (user->USERID == kNoUser) {
    row.USERID = se_users_next_id();
    users.Append([&] { users.WriteRow(&row); });
  } else {
    Excursion by_id(users, "USERID");
    if (d4seekDouble(users.d4, row.USERID) == kDbSuccess) users.WriteRow(&row);
  }
  return row.USERID;
}

int se_users_delete(int16_t user_id) {
  const bool found = se_users_seek(user_id) == kDbSuccess;
  if (found) users.DeleteRow();
  d4top(users.d4);
  return found;
}

const char* se_users_header(int id) { return HeaderWithTotals(kHeaders, id); }

StatValue se_users_text(int id, const SEUSER* user, char* out, int length) {
  StatText text(out, length, kMissingAsNotAvailable);
  const TeamTotals& totals = user->stats;
  switch (id) {
    case kId: return text.Number(user->USERID);
    case kName: return text.String(user->USERNAME);
    case kWins: return text.Number(totals.Wins());
    case kLosses: return text.Number(totals.Losses());
    case kRecord: return text.Record(totals.Wins(), totals.Losses());
    case kPercentage: text.Average(totals.Wins(), totals.GAMES); return totals.Wins();
  }
  if (id >= kFirstTotal && id < kWins) return text.Totals(id - kFirstTotal, totals);
  ERROR_abort("Unknown USERSTAT\n");
  return 0;
}
