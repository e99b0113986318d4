#include "game/screens/entries.h"

#include <algorithm>
#include <optional>

#include "game/audio/music.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/render/renderer.h"
#include "game/settings/game_options.h"
#include "game/settings/game_settings.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/options.h"

namespace {

namespace layout = layouts::options;

constexpr int kSliderPage = 10;

enum class Kind { kSlider, kCheckBox, kButton };

// An option and its two objects.
struct Row {
  Kind kind;
  int label;
  int control;
  SettingField field;
  std::optional<GameOption> shared = {};    // where the other player of a network game gets it too
  std::span<const char* const> names = {};  // of a button's values
};

constexpr const char* kShotControlNames[] = {"TXT_CPU", "TXT_USER"};
constexpr const char* kPortraitNames[] = {"TXT_2D", "TXT_3D"};
constexpr const char* kLanguageNames[] = {"TXT_ENGLISH", "TXT_GERMAN", "TXT_FRENCH", "TXT_SPANISH",
                                          "TXT_ITALIAN"};

constexpr Row kMusic = {Kind::kSlider, layout::kMusicLabel, layout::kMusic, &GAMESETUP.musicvol};
constexpr Row kSpeech = {Kind::kSlider, layout::kSpeechLabel, layout::kSpeech,
                         &GAMESETUP.speechvol};
constexpr Row kArenaSpeech = {Kind::kSlider, layout::kArenaSpeechLabel, layout::kArenaSpeech,
                              &GAMESETUP.arenaspeechvol};
constexpr Row kColourSpeech = {Kind::kSlider, layout::kColourSpeechLabel, layout::kColourSpeech,
                               &GAMESETUP.colourspeechvol};
constexpr Row kEffects = {Kind::kSlider, layout::kEffectsLabel, layout::kEffects,
                          &GAMESETUP.sfxvol};
constexpr Row kCrowd = {Kind::kSlider, layout::kCrowdLabel, layout::kCrowd, &GAMESETUP.crowdvol};
constexpr Row kAutoReplay = {Kind::kSlider, layout::kAutoReplayLabel, layout::kAutoReplay,
                             &GAMESETUP.autoreplay, kOptionAutoReplay};
constexpr Row kAssist = {Kind::kCheckBox, layout::kAssistLabel, layout::kAssist,
                         &GAMESETUP.compassist, kOptionComputerAssist};
constexpr Row kSlowMotion = {Kind::kCheckBox, layout::kSlowMotionLabel, layout::kSlowMotion,
                             &GAMESETUP.slowmo, kOptionSlowMotion};
constexpr Row kMomentum = {Kind::kCheckBox, layout::kMomentumLabel, layout::kMomentum,
                           &GAMESETUP.momentum, kOptionMomentum};
constexpr Row kFastPause = {Kind::kCheckBox, layout::kFastPauseLabel, layout::kFastPause,
                            &GAMESETUP.fastpause, kOptionFastPause};
constexpr Row kTransitions = {Kind::kCheckBox, layout::kTransitionsLabel, layout::kTransitions,
                              &MATCHSETUP.screentransitions};
constexpr Row kReferee = {Kind::kCheckBox, layout::kRefereeLabel, layout::kReferee,
                          &GAMESETUP.referee, kOptionReferee};
constexpr Row kBackground = {Kind::kCheckBox, layout::kBackgroundLabel, layout::kBackground,
                             &DETAILSVARS.movingbg};
constexpr Row kOutOfPlay = {Kind::kCheckBox, layout::kOutOfPlayLabel, layout::kOutOfPlay,
                            &GAMESETUP.outofplay, kOptionOutOfPlay};
constexpr Row kPortraits = {
    Kind::kButton, layout::kPortraitsLabel, layout::kPortraits, &feglobal.portraitstyle, {},
    kPortraitNames};
constexpr Row kShotControl = {Kind::kButton,        layout::kShotControlLabel,
                              layout::kShotControl, &GAMESETUP.shotcontrol,
                              kOptionShotControl,   kShotControlNames};
constexpr Row kSpeechLanguage = {Kind::kButton,
                                 layout::kSpeechLanguageLabel,
                                 layout::kSpeechLanguage,
                                 &feglobal.speechlanguage,
                                 {},
                                 kLanguageNames};

constexpr Row kRows[] = {kMusic,     kSpeech,      kArenaSpeech,   kColourSpeech, kEffects,
                         kCrowd,     kAutoReplay,  kAssist,        kSlowMotion,   kMomentum,
                         kFastPause, kTransitions, kReferee,       kBackground,   kOutOfPlay,
                         kPortraits, kShotControl, kSpeechLanguage};

void OPTIONS_ShowOption(int option);
void OPTIONS_Exit(int choice);

Screen g_screen({.name = "options",
                 .shape = ScreenShape::kOverlay,
                 .on_option = OPTIONS_ShowOption,
                 .cancel_choice = layout::kCancelButton,
                 .cancel_wipe = kWipeOutZoom,
                 .on_exit = OPTIONS_Exit});

const Row& RowOf(int object) {
  return *std::ranges::find_if(
      kRows, [object](const Row& row) { return row.label == object || row.control == object; });
}

// A switch that was stored as a negative number is on.
const char* NameOfValue(const Row& row) {
  const int value = row.field.Get();
  return TEXT_Get(row.names[value < 0 ? 1 : value % row.names.size()]);
}

void ShowRow(const Row& row) {
  const int value = row.field.Get();
  switch (row.kind) {
    case Kind::kSlider: return LAYMAN_SetSliderPos(g_screen, row.control, value, /*notify=*/false);
    case Kind::kCheckBox: return LAYMAN_SetCheck(g_screen, row.control, value != 0);
    case Kind::kButton: return LAYMAN_SetText(g_screen, row.control, NameOfValue(row));
  }
}

// Showing a slider would snap its thumb back under the pointer that drags it.
void OPTIONS_ShowOption(int option) {
  for (const Row& row : kRows) {
    if (row.shared != option) continue;
    if (row.kind != Kind::kSlider || LAYMAN_GetSliderPos(g_screen, row.control) != row.field.Get())
      ShowRow(row);
  }
}

void Store(const Row& row, int value) {
  if (row.shared) {
    GAMEOPT_Set(*row.shared, value);
  } else {
    const ScopedLock lock(FELOCK);  // the frame and the music read these
    row.field.Set(value);
  }
}

// The speech is either English or in the language of the texts.
void Toggle(int object) {
  const Row& row = RowOf(object);
  const int on = row.control == kSpeechLanguage.control ? feglobal.language : 1;
  Store(row, row.field.Get() ? 0 : on);
  if (!row.shared) ShowRow(row);
}

void OPTIONS_OnSliderMSG(KOVSLIDERDATA* slider, int) {
  Store(RowOf(slider->id), slider->position);
  if (slider->id == kMusic.control) Music_ApplyVolume();
}

void OPTIONS_OnButtonMSG(int button) { g_screen.Leave(button); }

void Accept() {
  if (GAMESETUP.speechvol == 0) GAMESETUP.colourspeechvol = 0;
  OPTIONS_SaveIni();
  GAMESETUP.refereeactive =
      GAMESETUP.referee && !GAMESETUP.threepoint && !GAMESETUP.oneonone && !GAMESETUP.practice;
}

void Cancel() {
  const ScopedLock lock(FELOCK);
  OPTIONS_RestoreCopy();
  if (!g_bInMatch) Music_ApplyVolume();
}

void OPTIONS_Exit(int choice) {
  choice == layout::kOkButton ? Accept() : Cancel();
  if (GAMESETUP.musicvol == 0) Music_Stop();
  RENDER_ApplyDisplayOptions();
}

void CreateRow(const Row& row) {
  g_screen.CreateTexts({row.label},
                       row.kind == Kind::kSlider ? nullptr : TextCallback{Pressed<Toggle>});
  if (row.kind == Kind::kSlider) {
    LAYMAN_CreateSlider(g_screen, row.control, 0, kFullVolume, kSliderPage, 1, nullptr, nullptr,
                        OPTIONS_OnSliderMSG);
  } else if (row.kind == Kind::kButton) {
    LAYMAN_CreateButton(g_screen, row.control, "", nullptr, Clicked<Toggle>);
  } else {
    LAYMAN_CreateCheckbox(g_screen, row.control, Pressed<Toggle>, false);
  }
  ShowRow(row);
}

void Disable(std::initializer_list<Row> rows) {
  for (const Row& row : rows) g_screen.SetEnabled({row.label, row.control}, false);
}

void DisableWhatDoesNotApply() {
  Disable({kArenaSpeech, kColourSpeech});
  if (g_bInMatch) Disable({kSpeechLanguage});
  if (MP_IsActive()) LAYMAN_Hide(g_screen, layout::kCancelButton);

  if (GAMESETUP.mode == kModeThreePoint) {
    Disable({kAutoReplay, kAssist, kSlowMotion, kShotControl, kMomentum, kReferee});
  } else if (GAMESETUP.mode == kModePractice) {
    LAYMAN_SetText(g_screen, kCrowd.label, TEXT_Get("TXT_BACKGROUND_SFX"));
    Disable({kAutoReplay, kSpeech, kReferee, kMomentum, kAssist, kCrowd, kSpeechLanguage});
  } else if (GAMEMODE_IsOneOnOne()) {
    Disable({kSpeech, kTransitions, kReferee});
  }
}

}  // namespace

void OPTIONS_Enter() {
  g_screen.Load();
  OPTIONS_SaveCopy();

  // There is no Italian speech to choose.
  const bool has_own_speech = feglobal.language != kEnglish && feglobal.language != kItalian;
  g_screen.CreateTexts(
      {layout::kTitle, layout::kSoundHeading, layout::kPlayHeading, layout::kPresentationHeading});
  for (const Row& row : kRows)
    if (row.control != kSpeechLanguage.control || has_own_speech) CreateRow(row);
  g_screen.CreateButtons({layout::kOkButton, layout::kCancelButton}, Clicked<OPTIONS_OnButtonMSG>);

  DisableWhatDoesNotApply();
  g_screen.Show();
}
