// The commentators: the play-by-play bank and the one-on-one announcer, in every language, with
// every player's name and number. data/speech/README.md describes the sources.

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "mkdata/encoding.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/speech_files.h"
#include "mkdata/league/players.h"
#include "mkdata/output.h"
#include "mkdata/synth/voice.h"

namespace mkdata {
namespace {

constexpr int kLanguages = 5;
constexpr const char* kLanguageFolders[kLanguages] = {"english", "german", "french", "spanish",
                                                      "italian"};

// Headers that parts name by their ids.
enum HeaderId : uint16_t { kNameHeader = 1, kTeamHeader, kCountHeader, kFirstSayingHeader = 16 };

constexpr int kTeamWords = 32;     // the team speech ids
constexpr int kCountWords = 101;   // 0 to 100
constexpr int kJerseys = 100;      // num00 to num99; num100 stands for the rest
constexpr int kNameLength = 16;    // of an entry's name, as the game cuts it
constexpr int kLifetime = 360;     // timer ticks: three seconds
constexpr int kHurriedMs = 2600;   // the longest phrase while the play is near a basket
constexpr int kHurriedFloor = 40;  // events below this priority wait then
constexpr int kMostWeight = 31;

constexpr uint8_t kFreshNameCondition = 1;  // the game answers whether a name may be said again
constexpr uint8_t kWordCondition = 100;     // and the ids from here on test words themselves

struct Bank {
  const char* folder;  // virtual
  const char* source;  // under data/speech
  int project;
};
constexpr Bank kPlayByPlay = {"playspch", "speech/playspch.txt", 0};
constexpr Bank kOneOnOne = {"oneonone", "speech/oneonone.txt", 4};

std::string Utf8(const std::string& game_text) {
  std::u32string wide;
  for (const unsigned char code : game_text) wide += FromWindows1252(code);
  std::string text;
  for (const char32_t c : wide) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// words.txt: a key and its five languages.
class Words {
 public:
  Words() {
    for (const Row& row : ReadRows("speech/words.txt", Split::kBars)) {
      row.ExpectSize(1 + kLanguages);
      words_[row[0]] = row;
    }
  }
  std::string Get(const std::string& key, int language, const std::string& fill = "") const {
    const auto found = words_.find(key);
    if (found == words_.end()) throw Error("speech/words.txt: error: no " + key);
    std::string text = found->second[1 + language];
    if (text == "=") text = found->second[1];
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, fill);
    return text;
  }
  const Row& RowOf(const std::string& key) const { return words_.at(key); }

 private:
  std::map<std::string, Row> words_;
};

// A piece of a row's text: words to say, or a placeholder.
struct Piece {
  std::string kind;  // empty for words; "name", "team", "count", or a choice
  int word = 0;
  std::string text;
};

std::vector<Piece> Pieces(const Row& row, const std::string& text) {
  static const std::regex placeholder(R"(\{(?:([a-z]+) )?([0-9]+)\})");
  std::vector<Piece> pieces;
  const auto add_words = [&](std::string words) {
    const size_t first = words.find_first_not_of(' ');
    if (first == std::string::npos) return;
    words = words.substr(first, words.find_last_not_of(' ') - first + 1);
    // Punctuation alone, such as the opening mark of a Spanish call, says nothing.
    std::string letters = words;
    for (const std::string mark : {"\u00A1", "\u00BF"})
      for (size_t at; (at = letters.find(mark)) != std::string::npos;)
        letters.erase(at, mark.size());
    if (letters.find_first_not_of(" ,.;:!?-") != std::string::npos)
      pieces.push_back({"", 0, words});
  };
  auto at = text.cbegin();
  for (std::sregex_iterator match(text.begin(), text.end(), placeholder), end; match != end;
       ++match) {
    add_words(std::string(at, text.cbegin() + match->position()));
    const int word = std::stoi((*match)[2]);
    if (word < 1 || word > 11) row.Fail("words are 1 to 11");
    pieces.push_back({(*match)[1].matched ? (*match)[1].str() : "name", word, ""});
    at = text.cbegin() + match->position() + match->length();
  }
  add_words(std::string(at, text.cend()));
  if (pieces.empty()) row.Fail("nothing to say");
  return pieces;
}

// What a row of a phrase asks of the request.
struct Terms {
  std::vector<std::pair<int, bool>> words_set;  // word, and whether it must be non-zero
  int fresh_name = 0;                           // 1 must be fresh, -1 must not, 0 either
  int test_word = 0;                            // the first saying's recordings are tested
  std::vector<uint8_t> test_bits;

  auto Key() const { return std::tuple(words_set, fresh_name, test_word, test_bits); }
};

Terms ReadTerms(const Row& row, const std::vector<std::string>& options) {
  Terms terms;
  static const std::regex word_set(R"((!?)w([0-9]+))");
  static const std::regex word_test(R"(w([0-9]+)&([0-9+]+))");
  for (const std::string& option : options) {
    std::smatch match;
    if (option == "fresh" || option == "again") {
      terms.fresh_name = option == "fresh" ? 1 : -1;
    } else if (std::regex_match(option, match, word_set)) {
      terms.words_set.push_back({std::stoi(match[2]), match[1].length() == 0});
    } else if (std::regex_match(option, match, word_test)) {
      terms.test_word = std::stoi(match[1]);
      std::istringstream bits(match[2].str());
      for (std::string bit; std::getline(bits, bit, '+');)
        terms.test_bits.push_back(std::stoi(bit));
    } else {
      row.Fail("unknown term " + option);
    }
  }
  std::ranges::sort(terms.words_set);
  return terms;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// One bank in one language.
class BankMaker {
 public:
  BankMaker(const Bank& bank, int language, const Voice& voice, const Words& words)
      : bank_(bank), language_(language), voice_(voice), words_(words) {}

  void Build() {
    std::map<int, std::vector<const Row*>> rows_by_phrase;
    const std::vector<Row> rows = ReadRows(bank_.source, Split::kBars);
    for (const Row& row : rows) {
      const std::vector<std::string> head = Split(row[0]);
      if (head.empty()) row.Fail("empty row");
      if (head[0] == "event") {
        ReadEventSettings(row, head);
      } else if (head[0] == "choice") {
        if (head.size() != 3) row.Fail("choice NAME ATTRIBUTE | texts");
        choices_[head[1]].push_back({&row, std::stoi(head[2])});
      } else {
        rows_by_phrase[std::stoi(head[0])].push_back(&row);
      }
    }
    std::vector<SpeechEvent> events;
    for (const auto& [phrase, phrase_rows] : rows_by_phrase)
      events.push_back(MakeEvent(phrase, phrase_rows));

    const std::string folder = std::string(kLanguageFolders[language_]) + "/";
    WriteData(bank_.folder, folder + "event.dat",
              EventDatabase(bank_.project, kHurriedMs, kHurriedFloor, events));
    WriteData(bank_.folder, folder + "gmcthdrs.viv", Archive(headers_));
    WriteData(bank_.folder, folder + "gmctdata.viv", Archive(data_));
  }

  // The archives of names and jersey numbers.
  void BuildNames(const std::vector<Player>& players) {
    std::vector<ArchiveEntry> headers, data;
    const auto add = [&](const std::string& name, const std::string& words) {
      const Row row{bank_.source, 0, {name}};
      const SpeechSample sample = Recordings(
          kNameHeader, 0, {{SpeechBank(voice_.Say(row, words, Delivery::kPlain, 0)), {}}});
      headers.push_back({name + ".hdr", sample.header});
      data.push_back({name + ".dat", sample.data});
    };
    std::set<std::string> said;
    for (const Player& player : players) {
      const std::string name = std::string(player.row.NAME).substr(0, kNameLength);
      std::string lower = name;
      for (char& letter : lower) letter = std::tolower(static_cast<unsigned char>(letter));
      if (!player.row.ISROM || name.empty() || !said.insert(lower).second) continue;
      add(name, Utf8(name));
    }
    for (int number = 0; number < kJerseys; ++number) {
      char name[8];
      std::snprintf(name, sizeof name, "num%02d", number);
      add(name, words_.Get("jersey", language_, std::to_string(number)));
    }
    add("num100", words_.Get("jersey00", language_));

    const std::string folder = std::string(kLanguageFolders[language_]) + "/";
    WriteData(bank_.folder, folder + "plyrhdrs.viv", Archive(headers));
    WriteData(bank_.folder, folder + "plyrdata.viv", Archive(data));
  }

  // The variants that parts choose by a word: team names and numbers.
  void AddVariants(const std::vector<std::string>& teams) {
    std::vector<Bytes> banks;
    for (const std::string& team : teams) banks.push_back(Say(team, Delivery::kPlain, 0));
    AddSample("teams", Variants(kTeamHeader, banks));
    banks.clear();
    for (int count = 0; count < kCountWords; ++count)
      banks.push_back(Say(std::to_string(count), Delivery::kPlain, 0));
    AddSample("counts", Variants(kCountHeader, banks));
  }

 private:
  struct Settings {
    int priority = 50;
    int lifetime = kLifetime;
    int repeats = 0;
    int chance = 100;
    bool heeds = false;
  };

  struct Choice {
    const Row* row;
    int attribute;
  };

  void ReadEventSettings(const Row& row, const std::vector<std::string>& head) {
    if (head.size() < 2) row.Fail("event ID settings...");
    Settings& settings = settings_[std::stoi(head[1])];
    for (size_t i = 2; i < head.size(); ++i) {
      const size_t equals = head[i].find('=');
      const std::string key = head[i].substr(0, equals);
      const int value = equals == std::string::npos ? 1 : std::stoi(head[i].substr(equals + 1));
      if (key == "priority")
        settings.priority = value;
      else if (key == "seconds")
        settings.lifetime = value * 120;
      else if (key == "repeats")
        settings.repeats = value;
      else if (key == "chance")
        settings.chance = value;
      else if (key == "heeds")
        settings.heeds = true;
      else
        row.Fail("unknown setting " + key);
    }
  }

  std::string Text(const Row& row) const {
    row.ExpectSize(1 + kLanguages);
    const std::string& text = row[1 + language_];
    return text == "=" ? row[1] : text;
  }

  Bytes Say(const std::string& words, Delivery delivery, int take) {
    const Row row{bank_.source, 0, {words}};
    return SpeechBank(voice_.Say(row, words, delivery, take));
  }

  uint16_t AddSample(const std::string& name, const SpeechSample& sample) {
    headers_.push_back({name + ".hdr", sample.header});
    data_.push_back({name + ".dat", sample.data});
    return BIG_id(sample.header);
  }
  static uint16_t BIG_id(const Bytes& header) { return header[0] | header[1] << 8; }

  uint16_t NextId() { return next_id_++; }

  // A choice's recordings, once for each word that tests them.
  uint16_t ChoiceHeader(const Row& row, const std::string& name) {
    const auto made = choice_headers_.find(name);
    if (made != choice_headers_.end()) return made->second;
    const auto found = choices_.find(name);
    if (found == choices_.end()) row.Fail("no choice " + name);
    std::vector<SpeechRecording> takes;
    int take = 0;
    for (const Choice& choice : found->second) {
      const std::string words = Text(*choice.row);
      takes.push_back({Say(words, DeliveryOf(words), take++), {uint8_t(choice.attribute)}});
    }
    const uint16_t id = NextId();
    AddSample("k" + std::to_string(id), Recordings(id, 1, takes));
    return choice_headers_[name] = id;
  }

  SpeechEvent MakeEvent(int phrase, const std::vector<const Row*>& rows) {
    const Settings settings = settings_[phrase];
    SpeechEvent event = {static_cast<uint16_t>(bank_.project << 13 | phrase),
                         static_cast<uint16_t>(settings.lifetime),
                         static_cast<uint16_t>(settings.priority),
                         static_cast<uint8_t>(settings.repeats),
                         static_cast<uint8_t>(settings.chance),
                         static_cast<uint8_t>(settings.heeds ? SpeechEvent::kHeedsContext : 0)};

    // Rows with the same terms and the same placeholders become one phrase: its n-th saying takes
    // turns among the n-th sayings of those rows.
    using Shape = std::vector<std::pair<std::string, int>>;
    std::map<std::pair<decltype(Terms().Key()), Shape>, std::vector<std::pair<const Row*, Terms>>>
        groups;
    std::vector<std::pair<decltype(Terms().Key()), Shape>> order;
    for (const Row* row : rows) {
      std::vector<std::string> head = Split((*row)[0]);
      const Terms terms = ReadTerms(*row, {head.begin() + 1, head.end()});
      Shape shape;
      for (const Piece& piece : Pieces(*row, Text(*row))) shape.push_back({piece.kind, piece.word});
      auto key = std::pair(terms.Key(), shape);
      if (!groups.contains(key)) order.push_back(key);
      groups[key].push_back({row, terms});
    }
    for (const auto& key : order) event.phrases.push_back(MakePhrase(event, groups[key]));
    return event;
  }

  int Condition(SpeechEvent& event, uint8_t id, int word, SpeechCondition::Kind kind) {
    for (size_t i = 0; i < event.conditions.size(); ++i) {
      const SpeechCondition& c = event.conditions[i];
      if (c.id == id && c.word == word && c.kind == kind) return i;
    }
    event.conditions.push_back({id, word, kind});
    if (event.conditions.size() > 8) throw Error("too many conditions for one event");
    return event.conditions.size() - 1;
  }

  static void Require(SpeechPhrase& phrase, int condition, bool passes) {
    const uint8_t bit = 0x80 >> condition;
    phrase.mask |= bit;
    if (passes) phrase.values |= bit;
  }

  SpeechPhrase MakePhrase(SpeechEvent& event,
                          const std::vector<std::pair<const Row*, Terms>>& group) {
    const Terms& terms = group[0].second;
    const Row& first_row = *group[0].first;
    SpeechPhrase phrase;
    phrase.weight = std::min<int>(group.size(), kMostWeight);
    for (const auto& [word, set] : terms.words_set)
      Require(phrase, Condition(event, kWordCondition + word, word, SpeechCondition::kWordIsSet),
              set);

    std::vector<std::vector<Piece>> pieces;
    for (const auto& [row, ignored] : group) pieces.push_back(Pieces(*row, Text(*row)));
    bool tested = false;
    for (size_t index = 0; index < pieces[0].size(); ++index) {
      const Piece& piece = pieces[0][index];
      SpeechPart part;
      if (piece.kind == "name") {
        part = {kNameHeader, SpeechPart::kName, piece.word};
        // Asking lets the game keep a name from coming round too soon, and tells it who was named.
        const int asked = Condition(event, kFreshNameCondition, piece.word, SpeechCondition::kAsk);
        if (terms.fresh_name) Require(phrase, asked, terms.fresh_name > 0);
      } else if (piece.kind == "team") {
        part = {kTeamHeader, SpeechPart::kVariant, piece.word};
      } else if (piece.kind == "count") {
        part = {kCountHeader, SpeechPart::kVariant, piece.word};
      } else if (!piece.kind.empty()) {
        part = {ChoiceHeader(first_row, piece.kind),
                SpeechPart::kFixed,
                0,
                {{piece.word, 0xFFFFFFFFu}}};
      } else {
        const bool test_here = terms.test_word && !tested;
        tested |= test_here;
        part = {SayingHeader(group, pieces, index,
                             test_here ? terms.test_bits : std::vector<uint8_t>{})};
        if (test_here) part.tests.push_back({terms.test_word, 0xFFFFFFFFu});
      }
      phrase.parts.push_back(part);
    }
    if (terms.test_word && !tested) first_row.Fail("a word test needs words to say");
    if (terms.fresh_name && !std::ranges::count(pieces[0], std::string("name"), &Piece::kind) &&
        terms.fresh_name > 0)
      first_row.Fail("fresh needs a name");
    return phrase;
  }

  // The n-th sayings of a group's rows. With a test, each take stands for every tested bit.
  uint16_t SayingHeader(const std::vector<std::pair<const Row*, Terms>>& group,
                        const std::vector<std::vector<Piece>>& pieces, size_t index,
                        const std::vector<uint8_t>& bits) {
    std::vector<SpeechRecording> takes;
    for (size_t i = 0; i < group.size(); ++i) {
      const std::string& words = pieces[i][index].text;
      const Delivery delivery = DeliveryOf(Text(*group[i].first));
      const int data = takes.size();
      takes.push_back({Say(words, delivery, i), {}});
      for (size_t b = 0; b < bits.size(); ++b) {
        if (b == 0)
          takes.back().attributes = {bits[0]};
        else
          takes.push_back({{}, {bits[b]}, data});
      }
    }
    const uint16_t id = NextId();
    AddSample("c" + std::to_string(id), Recordings(id, bits.empty() ? 0 : 1, takes));
    return id;
  }

  const Bank& bank_;
  int language_;
  const Voice& voice_;
  const Words& words_;
  std::map<int, Settings> settings_;
  std::map<std::string, std::vector<Choice>> choices_;
  std::map<std::string, uint16_t> choice_headers_;
  std::vector<ArchiveEntry> headers_, data_;
  uint16_t next_id_ = kFirstSayingHeader;
};

std::vector<std::string> TeamWords(int language, const Words& words) {
  std::vector<std::string> teams;
  for (const Team& team : ReadTeams()) {
    if (teams.size() == kLeagueTeams) break;
    teams.push_back(team.name);
  }
  for (const char* key : {"team29", "team30", "team31"}) teams.push_back(words.Get(key, language));
  if (teams.size() != kTeamWords) throw Error("speech: expected 32 team words");
  return teams;
}

void BuildSpeech(int language) {
  const std::vector<Row> voices = ReadRows("speech/voices.txt");
  if (voices.size() != kLanguages) throw Error("speech/voices.txt: error: one voice a language");
  const Voice voice(voices[language]);
  const Words words;
  const std::vector<Team> teams = ReadTeams();
  std::vector<Player> players = ReadPlayers(teams);

  BankMaker play_by_play(kPlayByPlay, language, voice, words);
  play_by_play.AddVariants(TeamWords(language, words));
  play_by_play.Build();
  play_by_play.BuildNames(players);

  BankMaker one_on_one(kOneOnOne, language, voice, words);
  one_on_one.AddVariants(TeamWords(language, words));
  one_on_one.Build();
}

}  // namespace

void BuildEnglishSpeech() { BuildSpeech(0); }
void BuildGermanSpeech() { BuildSpeech(1); }
void BuildFrenchSpeech() { BuildSpeech(2); }
void BuildSpanishSpeech() { BuildSpeech(3); }
void BuildItalianSpeech() { BuildSpeech(4); }

}  // namespace mkdata
