// Text tables: one key a row, with its text in five languages.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mkdata/source.h"

namespace mkdata {

// The rows of every table by the table's name. Table NAME is data/text/NAME.txt together with
// every file in data/text/NAME/.
std::map<std::string, std::vector<Row>> ReadTextTables();

// The rows as the game's .csv file. Fails on a missing translation, a repeated key, conversions
// that differ between languages, and more than `most_rows` rows.
std::string EncodeTextTable(const std::vector<Row>& rows, size_t most_rows);

}  // namespace mkdata
