#include "mkdata/formats/text_table.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace mkdata {
namespace {

constexpr std::array kLanguages = {"English", "German", "French", "Spanish", "Italian"};
constexpr size_t kEnglish = 1;  // the field behind the key
constexpr size_t kLongestLine = 1999;
constexpr std::string_view kSameAsEnglish = "=";

// What a text takes as a format: "%s %d" for "%-8s scored %3d, 100%%". A percent sign before a
// blank or at the end is plain text, as in the heading "FG%".
std::string Conversions(std::string_view text) {
  constexpr std::string_view kTypes = "cdiouxXeEfgGspn";
  std::string list;
  for (size_t at = text.find('%'); at != text.npos; at = text.find('%', at + 1)) {
    const size_t start = at;
    at = text.find_first_not_of("-+#.*0123456789hl", at + 1);
    if (at == text.npos) break;
    if (kTypes.find(text[at]) == kTypes.npos) continue;
    list += list.empty() ? "%" : " %";
    for (char letter : text.substr(start, at - start))
      if (letter == '*' || letter == 'l') list += letter;
    list += text[at];
  }
  return list;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",;\"") == text.npos) return text;
  std::string quoted = "\"";
  for (char letter : text) quoted.append(letter == '"' ? 2 : 1, letter);
  return quoted + '"';
}

// Keys, numbers and abbreviations read alike in every language.
bool HasWord(std::string_view text) {
  constexpr size_t kShortestWord = 4;
  size_t run = 0;
  for (const char letter : text) {
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    run = is_letter ? run + 1 : 0;
    if (run == kShortestWord) return true;
  }
  return false;
}

void ExpectTranslated(const Row& row, size_t field, const SameAsEnglish& same) {
  const std::string& english = row[kEnglish];
  if (row[field] != kSameAsEnglish && row[field] != english) return;
  const char* language = kLanguages[field - kEnglish];
  if (!HasWord(english) || same.contains({english, language})) return;
  row.Fail(row[0] + " is left in English in " + language +
           "; translate it, or list it in same_as_english.txt");
}

std::string CsvLine(const Row& row, const SameAsEnglish& same) {
  if (row.size() <= kLanguages.size())
    row.Fail(row[0] + " has no " + kLanguages[row.size() - 1] + " text");
  row.ExpectSize(1 + kLanguages.size());

  const std::string wanted = Conversions(row[kEnglish]);
  std::string line = CsvField(row.GameText(0));
  for (size_t field = kEnglish; field < row.size(); ++field) {
    if (field != kEnglish) ExpectTranslated(row, field, same);
    const std::string text = row.GameText(row[field] == kSameAsEnglish ? kEnglish : field);
    if (const std::string found = Conversions(text); found != wanted)
      row.Fail(row[0] + " takes '" + wanted + "' in English but '" + found + "' in " +
               kLanguages[field - kEnglish]);
    line += "," + CsvField(text);
  }
  if (line.size() > kLongestLine) row.Fail(row[0] + " is longer than the game reads");
  return line + "\r\n";
}

}  // namespace

std::map<std::string, std::vector<Row>> ReadTextTables() {
  std::map<std::string, std::vector<Row>> tables;
  for (const std::string& source : ListSources("text")) {
    const size_t start = source.find('/') + 1;
    std::vector<Row>& table =
        tables[source.substr(start, source.find_first_of("./", start) - start)];
    for (Row& row : ReadRows(source, Split::kBars)) table.push_back(std::move(row));
  }
  return tables;
}

SameAsEnglish ReadSameAsEnglish() {
  SameAsEnglish same;
  for (const Row& row : ReadRows("same_as_english.txt", Split::kBars)) {
    row.ExpectSize(2);
    std::istringstream languages(row[1]);
    for (std::string language; languages >> language;) {
      const auto found = std::ranges::find(kLanguages, language);
      if (found == kLanguages.begin() || found == kLanguages.end())
        row.Fail(language + " is none of the four languages beside English");
      same.insert({row[0], language});
    }
  }
  return same;
}

std::string EncodeTextTable(const std::vector<Row>& rows, size_t most_rows,
                            const SameAsEnglish& same) {
  std::map<std::string, const Row*> keys;
  // A comment first, so that no key can make the file look like packed data.
  std::string file = ";key,English,German,French,Spanish,Italian\r\n";
  for (const Row& row : rows) {
    if (const auto [first, is_new] = keys.emplace(row[0], &row); !is_new)
      row.Fail(row[0] + " is already defined at " + first->second->Place());
    if (keys.size() > most_rows) row.Fail("the table has more rows than the game holds");
    file += CsvLine(row, same);
  }
  return file;
}

}  // namespace mkdata
