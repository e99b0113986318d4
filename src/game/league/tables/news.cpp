#include "game/league/tables/news.h"

#include "game/league/schema.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr const char* kDateKey[] = {"DATE"};
constexpr SortKeys kSortKeys[] = {{0, kDateKey}};
constexpr TableDefinition kDefinition = {
    .schema = schema::kDailyNws,
    .sort_file = "DAILYNWS.CDX",
    .sort_keys = kSortKeys,
};

struct Kind {
  NewsType type;
  size_t offset;
  std::span<const Column> columns;
};

constexpr Kind kKinds[] = {
    {kTransactionNews, offsetof(SENEWS, transaction), schema::transaction_news::kColumns},
    {kInjuryNews, offsetof(SENEWS, injury), schema::injury_news::kColumns},
    {kStreakNews, offsetof(SENEWS, streak), schema::streak_news::kColumns},
    {kMonthlyAwardNews, offsetof(SENEWS, monthly_award), schema::award_news::kColumns},
    {kWeeklyAwardNews, offsetof(SENEWS, weekly_award), schema::award_news::kColumns},
};

}  // namespace

Table& league::News() {
  se_dailynews_open();
  return engine.dailynews;
}

void se_dailynews_open() {
  if (!engine.dailynews.Open(kDefinition)) return;
  engine.dailynews.SetOrder({});
  d4top(engine.dailynews.d4);
}

void se_dailynews_close() { engine.dailynews.Close(); }

int se_dailynews_sort(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return News().Filter(filter);
}

int se_dailynews_count() { return News().Count(); }
void se_dailynews_read(SENEWS* out, int count) {
  News().Read(out, count, se_dailynews_read_record);
}

void se_dailynews_read_record(SENEWS* out) {
  Table& news = News();
  news.ReadRow(out);
  for (const Kind& kind : kKinds) {
    if (kind.type == out->TYPE)
      news.ReadPart(kind.columns, reinterpret_cast<char*>(out) + kind.offset);
  }
}

int16_t se_dailynews_add(int type, const void* item, const char* date) {
  Table& news = News();
  return news.Append([&] {
    news.SetInt("TYPE", type);
    news.SetText("DATE", date);
    for (const Kind& kind : kKinds) {
      if (kind.type == type) news.WritePart(kind.columns, item);
    }
  });
}

int se_dailynews_clear() {
  se_dailynews_open();
  ASSERT(engine.dailynews.d4);
  return engine.dailynews.Clear();
}
