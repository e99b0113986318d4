// Text tables: one key a row, with its text in five languages.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mkdata/source.h"

namespace mkdata {

// The rows of every table by the table's name. Table NAME is data/text/NAME.txt together with
// every file in data/text/NAME/.
std::map<std::string, std::vector<Row>> ReadTextTables();

// English texts with the languages that write them the same, from same_as_english.txt.
using SameAsEnglish = std::set<std::pair<std::string, std::string>>;
SameAsEnglish ReadSameAsEnglish();

// The rows as the game's .csv file. Fails on a missing translation, a repeated key, conversions
// that differ between languages, a text left in English that `same` does not allow, and more than
// `most_rows` rows.
std::string EncodeTextTable(const std::vector<Row>& rows, size_t most_rows,
                            const SameAsEnglish& same = {});

}  // namespace mkdata
