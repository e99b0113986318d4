#include "game/screens/entries.h"

#include <algorithm>

#include "game/audio/music.h"
#include "game/frontend/screen/skeleton.h"
#include "game/settings/game_settings.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "layouts/zunomusicp.h"

namespace {

using namespace layouts::zunomusicp;

struct Song {
  const char* file;
  Object box, name, artist;
};

constexpr Song kSongs[] = {{"song001.asf", kSong1Box, kSong1Name, kSong1Artist},
                           {"song002.asf", kSong2Box, kSong2Name, kSong2Artist},
                           {"song003.asf", kSong3Box, kSong3Name, kSong3Artist},
                           {"song004.asf", kSong4Box, kSong4Name, kSong4Artist},
                           {"song005.asf", kSong5Box, kSong5Name, kSong5Artist}};
constexpr int kSongCount = std::size(kSongs);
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
  const int song = static_cast<int>(std::ranges::find(kSongs, check_box, &Song::box) - kSongs);
  const bool ticked = LAYMAN_GetCheck(g_screen, check_box);
  MUSIC_SetSongBit(song, ticked);
  if (GAMESETUP.musicvol == 0) return;
  if (ticked) return Music_PlaySong(kSongs[song].file);

  const int next = MUSIC_NextSelected(song);
  if (next != kNoSong && !Music_IsSongPlaying(song)) return;
  Music_Stop();
  if (next != kNoSong) Music_PlaySong(kSongs[next].file);
}

void MUSIC_OnSelectAll(int) {
  const bool was_silent = MUSIC_NextSelected(0) == kNoSong;
  for (int song = 0; song < kSongCount; ++song) {
    MUSIC_SetSongBit(song, true);
    LAYMAN_SetCheck(g_screen, kSongs[song].box, true);
  }
  if (was_silent) Music_PlaySong(kSongs[0].file);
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
    g_screen.CreateTexts({kSongs[song].name, kSongs[song].artist});
    LAYMAN_CreateCheckbox(g_screen, kSongs[song].box, Pressed<MUSIC_OnCheckMSG>,
                          MUSIC_IsSongSelected(song));
  }
  g_screen.CreateButtons({kSelectAllButton}, Clicked<MUSIC_OnSelectAll>);

  g_screen.AddToolbar(MUSIC_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarButtonBits & ~kToolbarNextBit);
  g_screen.Show();
}
