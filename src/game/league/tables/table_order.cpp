// Sorting and filtering. Both build the one tag of the table's sort file anew.
#include <cctype>
#include <optional>

#include "database/database.h"
#include "game/base/vpath.h"
#include "game/league/tables/table.h"
#include "vaun/core/diagnostics/error.h"

namespace league {
namespace {

constexpr char kSortTag[] = "CURSORT";

struct SortKey {
  TAG4INFO tag;
  bool by_level;
};

std::optional<SortKey> FindSortKey(const TableDefinition& definition, int column) {
  if (column < 0) return {};
  if (definition.sorts_by_tags && column < std::ssize(definition.tags))
    return SortKey{definition.tags[column], false};
  for (const SortKeys& keys : definition.sort_keys) {
    const int row = column - keys.first_column;
    if (row >= 0 && row < std::ssize(keys.expressions))
      return SortKey{{.expression = keys.expressions[row], .filter = keys.filter}, keys.by_level};
  }
  return {};
}

}  // namespace

int Table::SetOrder(Order order) {
  if (!Handle()) return kDbErrNull;
  if (order.filter.size() >= kFilterSize) return kDbErrOverflow;
  const bool selects_tag =
      definition_->sort_tag.name && order.column == definition_->sort_tag.column;
  const std::optional<SortKey> key = FindSortKey(*definition_, order.column);
  if (!selects_tag && !key) return kDbErrParameter;

  if (order.level < 0 || order.level >= definition_->levels) {
    if (key && key->by_level) {
      ERROR_abort("Invalid Stat Level Selected\n");
      return kDbErrParameter;
    }
    order.level = order_.level;
  }
  order_ = std::move(order);

  const int32_t record = d4recNo(d4);
  if (selects_tag) {
    SelectTag(definition_->sort_tag.name);
  } else if (const int error = BuildSortIndex(key->tag)) {
    return error;
  }
  return FinishSort(record);
}

int Table::Sort(int level, int column, int descending) {
  Order order = order_;
  if (level != kKeep) order.level = level;
  if (column != kKeep) order.column = column;
  if (descending != kKeep) order.descending = descending;
  return SetOrder(std::move(order));
}

int Table::Filter(std::string_view filter) {
  return SetOrder({order_.level, order_.column, order_.descending, std::string(filter)});
}

void Table::GetSort(int* level, int* column, int* descending) const {
  if (level) *level = order_.level;
  if (column) *column = order_.column;
  if (descending) *descending = order_.descending;
}

void Table::BindLevel(int level) {
  if (Handle() && level >= 0 && level < definition_->levels) order_.level = level;
}

std::string Table::KeyAtBoundLevel(std::string_view expression) const {
  std::string key;
  while (!expression.empty()) {
    const auto end = std::ranges::find_if_not(expression, [](char c) { return std::isalnum(c); });
    const std::string_view word =
        expression.substr(0, std::max<size_t>(end - expression.begin(), 1));
    const FIELD4* stat = StatField(word);
    key += stat ? f4name(stat) : word;
    expression.remove_prefix(word.size());
  }
  return key;
}

int Table::BuildSortIndex(const TAG4INFO& key) {
  const std::string expression = KeyAtBoundLevel(key.expression);
  const TAG4INFO tags[] = {
      {.name = kSortTag,
       .expression = expression.c_str(),
       .filter = order_.filter.empty() ? key.filter : order_.filter.c_str(),
       .descending = order_.descending ? kDbDescending : uint16_t{0}},
      {},
  };
  if (sort_index_) i4close(sort_index_);
  char path[kPathSize];
  sort_index_ = i4create(d4, VPATH_MakePath(path, "dbdata", definition_->sort_file), tags);
  if (!sort_index_) return kDbErrIndex;
  d4tagSelect(d4, i4tag(sort_index_, kSortTag));
  return kDbSuccess;
}

int Table::FinishSort(int32_t record) {
  if (record < 1) return d4top(d4);
  if (record > RecordCount()) return d4bottom(d4);
  const int result = d4go(d4, record);
  if (result != 0 || !definition_->sort_leaves_hidden_row) return result;
  return d4tagSync(d4, d4tagSelected(d4));
}

}  // namespace league
