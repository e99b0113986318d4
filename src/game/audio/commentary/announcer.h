// The one-on-one announcer: his own bank, whose lines name the two players by a speaker word, call
// the checks, shots, misses, rebounds, contact and fouls, and the score. The hooks call him only in
// one-on-one. Game thread.
#pragma once

// What the hooks keep for him as the last event: a slam kind, or a ball off the glass.
constexpr int kAnnounceNoEvent = 255;
constexpr int kAnnounceBackboard = 254;

void Announce_Init();
void Announce_SetLastEvent(int code);
int Announce_LastEvent();
// Kinds: 0 steal, 1 block, 2 shot, 3 after a basket, 4 miss, 5 defence call, 6, 7 rim shake.
void Announce_Event(int kind);
void Announce_Check(bool flag);
void Announce_AfterBasket(bool scored);
void Announce_ScoreLine(bool afterbasket, bool noline);
void Announce_Rebound(bool offensive);
void Announce_Foul(int kind, int value);
void Announce_OffensiveFoul(bool first, bool second);
void Announce_StatLine(int playerid, bool scored);
void Announce_Contact(int player);

struct Announcer {
  int words[2];          // of the first and the second player: 1 or 16
  int ids[2];            // the player ids that gave them
  int offence, defence;  // side bytes, 0 or 5
  int lastevent;
  int lines;  // score lines said, 0-3
  bool tiesaid;
};
const Announcer& Announce_State();
