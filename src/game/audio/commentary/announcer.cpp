#include "game/audio/commentary/announcer.h"

#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>

#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/speech_banks.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/random.h"
#include "game/state/team_record.h"
#include "sound/speech.h"

namespace {

Announcer g_announcer = {{1, 16}, {-1, -1}, 0, 5, kAnnounceNoEvent, 0, false};

constexpr int kChamp = 350;  // the players whose recordings are fixed
constexpr int kChallenger = 765;
constexpr int kFirstWord = 1;
constexpr int kSecondWord = 16;
constexpr int kMostPending = 14;

bool Gate() { return SPEECHFLAGS & kSpeechOneOnOne && SPCH_Pending(0) < kMostPending; }

void Say(int phrase, std::initializer_list<int32_t> words) {
  Speech_QueueWords(phrase, std::span(words.begin(), words.size()));
  SPEECH_MarkStarted();
}

int WordOfSide(int side) { return g_announcer.words[side == 5 ? 1 : 0]; }
int OffenceSpeaker() { return WordOfSide(g_announcer.offence); }
int DefenceSpeaker() { return WordOfSide(g_announcer.defence); }

void SetSides(int offence) {
  g_announcer.offence = offence == 5 ? 5 : 0;
  g_announcer.defence = g_announcer.offence == 5 ? 0 : 5;
}

int Score(int side) { return TEAMRECS[side == 5 ? 1 : 0].score; }

void ResetCount() {
  if (g_announcer.lines == 3) g_announcer.lines = 0;
}

// A side's lead as one bit; the shift is kept in range on a tie.
int LeadBit(int lead) { return 1 << ((lead - 1) & 31); }

void Words() {
  const int first = GAMESETUP.oneononeplr1, second = GAMESETUP.oneononeplr2;
  if (first == g_announcer.ids[0] && second == g_announcer.ids[1]) return;
  g_announcer.ids[0] = first;
  g_announcer.ids[1] = second;
  const auto fixed = [](int id, int otherwise) {
    return id == kChamp ? kFirstWord : id == kChallenger ? kSecondWord : otherwise;
  };
  if (first == second) {
    const int word = first == kChamp        ? kFirstWord
                     : first == kChallenger ? kSecondWord
                                            : kSecondWord;
    g_announcer.words[0] = g_announcer.words[1] = word;
    return;
  }
  g_announcer.words[0] = fixed(first, kFirstWord);
  g_announcer.words[1] = fixed(second, kSecondWord);
  if (g_announcer.words[0] == g_announcer.words[1])
    g_announcer.words[first == kChamp || first == kChallenger ? 1 : 0] =
        g_announcer.words[0] == kFirstWord ? kSecondWord : kFirstWord;
}

}  // namespace

const Announcer& Announce_State() { return g_announcer; }

void Announce_Init() {
  Words();
  g_announcer.lines = 0;
  g_announcer.tiesaid = false;
  g_announcer.lastevent = kAnnounceNoEvent;
}

void Announce_SetLastEvent(int code) { g_announcer.lastevent = code; }
int Announce_LastEvent() { return g_announcer.lastevent; }

void Announce_Event(int kind) {
  if (!Gate() || MATCHGLOBALS.situation != kSituationNone) return;
  const int last = g_announcer.lastevent;
  switch (kind) {
    case 0: return Say(8, {DefenceSpeaker()});
    case 1: return Say(9, {DefenceSpeaker()});
    case 2: {
      const int shot = last == 8 || last == 10 ? 2 : last == kAnnounceBackboard ? 4 : 1;
      return Say(10, {OffenceSpeaker(), shot});
    }
    case 3: return Say(11, {OffenceSpeaker()});
    case 4: return Say(13, {DefenceSpeaker()});
    case 5: return Say(14, {OffenceSpeaker()});
    case 6: return Say(15, {DefenceSpeaker()});
    case 7: return Say(26, {OffenceSpeaker()});
    default: return;
  }
}

void Announce_Check(bool flag) {
  const int draw = RAND_Next();
  if (!Gate()) return;
  ResetCount();
  SetSides(CURRENTBALL->possession);
  if (!flag) {
    g_announcer.lastevent = kAnnounceNoEvent;
    return;
  }
  const int ours = Score(g_announcer.offence), theirs = Score(g_announcer.defence);
  if (ours - theirs > 1 && ours >= GAMESETUP.ptstowin - 1) {
    Say(19, {OffenceSpeaker()});
    return;
  }
  const int home = Score(0), away = Score(5);
  if ((draw & 255) <= 200 || (home <= 4 && away < 5) || g_announcer.lines != 0)
    Say(0, {OffenceSpeaker()});
  else
    Announce_ScoreLine(false, true);
  g_announcer.lastevent = kAnnounceNoEvent;
}

void Announce_AfterBasket(bool scored) {
  const int draw = RAND_Next();
  if (!Gate()) return;
  ResetCount();
  g_announcer.lastevent = kAnnounceNoEvent;
  if (!scored) return Announce_Event(4);
  if ((draw & 255) < 180 || g_announcer.lines != 0)
    Announce_Event(3);
  else
    Announce_ScoreLine(true, false);
}

void Announce_ScoreLine(bool afterbasket, bool noline) {
  const int h = Score(0), a = Score(5);
  const int r = RAND_Next();
  if (h <= 2 && a <= 2) return;
  const bool tie = h == a;
  const int leader = h >= a ? 0 : 5, trailer = leader == 5 ? 0 : 5;
  const int lead = std::abs(h - a);
  if (afterbasket) {
    if (noline) return;
    const int ours = Score(g_announcer.offence), theirs = Score(g_announcer.defence);
    ++g_announcer.lines;
    if (ours > theirs && !(r & 0x80)) return Say(24, {OffenceSpeaker(), LeadBit(ours - theirs)});
    if (tie) return Say(21, {OffenceSpeaker()});
    if (theirs == 0 && ours >= GAMESETUP.ptstowin - 2) return Say(18, {OffenceSpeaker()});
    return Say(20, {OffenceSpeaker(), LeadBit(ours)});
  }
  if (r & 0x80) return;
  const bool first_tie = tie && !g_announcer.tiesaid;
  const int first = (r & 255) >= 64 ? trailer : leader;
  const int second = first == trailer ? leader : trailer;
  Say(22, {WordOfSide(first)});
  if (!first_tie) {
    Say(first == trailer ? 17 : 16, {WordOfSide(second), LeadBit(lead)});
  } else {
    Say(21, {WordOfSide(second)});
    g_announcer.tiesaid = true;
  }
  ++g_announcer.lines;
}

void Announce_Rebound(bool offensive) {
  if (!Gate()) return;
  if (offensive) return Say(29, {OffenceSpeaker()});
  Say(7, {DefenceSpeaker()});
  std::swap(g_announcer.offence, g_announcer.defence);
}

void Announce_Foul(int kind, int value) {
  if (!Gate()) return;
  const int phrase = kind == 0 ? 3 : value != 0 ? 5 : 28;
  Say(phrase, {OffenceSpeaker()});
  Say(6, {DefenceSpeaker()});
}

void Announce_OffensiveFoul(bool first, bool second) {
  if (!Gate()) return;
  if (first)
    Say(4, {DefenceSpeaker()});
  else if (second)
    Say(6, {DefenceSpeaker()});
}

void Announce_StatLine(int playerid, bool scored) {
  const int index = playerid == g_announcer.ids[1] && playerid != g_announcer.ids[0] ? 1 : 0;
  if (scored)
    Say(11, {g_announcer.words[index]});
  else
    Say(13, {g_announcer.words[1 - index]});
}

void Announce_Contact(int player) {
  if (!Gate()) return;
  Say(23, {g_announcer.words[player != 0 ? 1 : 0]});
}
