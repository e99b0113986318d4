#include "game/screens/setup/music_screen.h"

#include "game/audio/music.h"
#include "game/screens/skeleton.h"
#include "game/shell/settings/game_settings.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

namespace {

// Objects of zunomusicp.lay. Each song has one of the last three, in order.
enum Object {
  kSongHeading = 0,
  kTitle = 1,
  kSelectAll = 7,
  kNote = 10,
  kArtistHeading = 13,
  kFirstCheckBox = 2,
  kFirstSongName = 14,
  kFirstArtist = 25,
};

constexpr const char* kSongFiles[] = {"song001.asf", "song002.asf", "song003.asf", "song004.asf",
                                      "song005.asf"};
constexpr int kSongCount = std::size(kSongFiles);
constexpr int kNoSong = -1;

void MUSIC_EnterDone() {
  Music_StartTimer();
  Music_PlaySong(nullptr);
}

// The choice stays in effect either way.
void MUSIC_Exit(int choice) {
  if (choice == kChoiceNext) MUSIC_SaveIni();
}

Screen g_screen({.name = "zunomusicp",
                 .texts = "zunomusic",
                 .on_shown = MUSIC_EnterDone,
                 .on_exit = MUSIC_Exit});

bool MUSIC_IsSongSelected(int song) { return feglobal.selectedsongs >> song & 1; }

void MUSIC_SetSongBit(int song, bool on) {
  feglobal.selectedsongs = (feglobal.selectedsongs & ~(1 << song)) | on << song;
}

// Going round, so that `song` itself comes last.
int MUSIC_NextSelected(int song) {
  for (int distance = 1; distance <= kSongCount; ++distance) {
    const int next = (song + distance) % kSongCount;
    if (MUSIC_IsSongSelected(next)) return next;
  }
  return kNoSong;
}

void MUSIC_OnCheckMSG(int check_box) {
  const int song = check_box - kFirstCheckBox;
  const bool ticked = LAYMAN_GetCheck(g_screen, check_box);
  MUSIC_SetSongBit(song, ticked);
  if (GAMESETUP.musicvol == 0) return;
  if (ticked) return Music_PlaySong(kSongFiles[song]);

  const int next = MUSIC_NextSelected(song);
  if (next != kNoSong && !Music_IsSongPlaying(song)) return;
  Music_Stop();
  if (next != kNoSong) Music_PlaySong(kSongFiles[next]);
}

void MUSIC_OnSelectAll(int) {
  const bool was_silent = MUSIC_NextSelected(0) == kNoSong;
  for (int song = 0; song < kSongCount; ++song) {
    MUSIC_SetSongBit(song, true);
    LAYMAN_SetCheck(g_screen, kFirstCheckBox + song, true);
  }
  if (was_silent) Music_PlaySong(kSongFiles[0]);
}

// No picture of a full screen has the pop-ups' mask, so nothing moves.
void MUSIC_OnToolBarMSG(int choice) {
  g_screen.Leave(choice, kWipeInFromLeft, kPopupTransitionMask);
}

}  // namespace

void MUSIC_Enter() {
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kSongHeading, kArtistHeading, kNote});
  for (int song = 0; song < kSongCount; ++song) {
    g_screen.CreateTexts({kFirstSongName + song, kFirstArtist + song});
    LAYMAN_CreateCheckbox(g_screen, kFirstCheckBox + song, Pressed<MUSIC_OnCheckMSG>,
                          MUSIC_IsSongSelected(song));
  }
  g_screen.CreateButtons({kSelectAll}, Clicked<MUSIC_OnSelectAll>);

  g_screen.AddToolbar(MUSIC_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarButtonBits & ~kToolbarNextBit);
  g_screen.Show();
}
