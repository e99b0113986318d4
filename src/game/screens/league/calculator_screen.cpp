#include "game/screens/league/calculator_screen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/engine.h"
#include "game/league/tables/player_stats.h"
#include "game/state/felock.h"
#include "layouts/plyrcalc.h"

namespace {

using namespace layouts::plyrcalc;

constexpr int kLongest = 255;

// The keys, and what each adds to both strings.
struct Key {
  int object;
  const char* token;
  char typed;  // the character that presses it
};
constexpr Key kKeys[] = {
    {kKey0, "0", '0'},       {kKey1, "1", '1'},  {kKey2, "2", '2'},  {kKey3, "3", '3'},
    {kKey4, "4", '4'},       {kKey5, "5", '5'},  {kKey6, "6", '6'},  {kKey7, "7", '7'},
    {kKey8, "8", '8'},       {kKey9, "9", '9'},  {kPoint, ".", '.'}, {kDivide, "/", '/'},
    {kOpenParen, "(", '('},  {kMinus, "-", '-'}, {kTimes, "*", '*'}, {kPlus, "+", '+'},
    {kCloseParen, ")", ')'},
};
constexpr char kBackspaceKey = '\b';
constexpr int kFirstKeypadDigit = 0x60;

void PLYRCALC_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
Screen g_screen({.name = "plyrcalc",
                 .shape = ScreenShape::kOverlay,
                 .on_message = PLYRCALC_OnGlobalMsg});

// What was typed is kept from one visit to the next.
struct Formula {
  std::string display, expression;
  struct Mark {
    size_t display_end, expression_end;
  };
  std::vector<Mark> undo;  // where both ended before each token
};
Formula g_formula;

void ShowDisplay() { LAYMAN_SetText(g_screen, kDisplay, g_formula.display.c_str()); }

// A field that divides or adds is one term of the expression, whatever comes before or after it.
std::string AsTerm(const char* expression) {
  if (!std::strpbrk(expression, "+-*/")) return expression;
  int depth = 0;
  for (const char* at = expression; *at; ++at) {
    depth += *at == '(' ? 1 : *at == ')' ? -1 : 0;
    if (depth == 0 && at[1]) return std::string("(") + expression + ")";
  }
  return expression;
}

bool PLYRCALC_Fits(const std::string& display, const std::string& expression) {
  return g_formula.display.size() + display.size() <= kLongest &&
         g_formula.expression.size() + expression.size() <= kLongest;
}

void PLYRCALC_PushUndo() {
  g_formula.undo.push_back({g_formula.display.size(), g_formula.expression.size()});
}

void PLYRCALC_PopUndo() {
  if (g_formula.undo.empty()) return;
  const Formula::Mark mark = g_formula.undo.back();
  g_formula.undo.pop_back();
  g_formula.display.resize(mark.display_end);
  g_formula.expression.resize(mark.expression_end);
}

void PLYRCALC_ClearUndo() {
  g_formula.undo.clear();
  g_formula.display.clear();
  g_formula.expression.clear();
}

// A token that would make either string too long is refused.
void Append(const std::string& display, const std::string& expression) {
  if (!PLYRCALC_Fits(display, expression)) return;
  PLYRCALC_PushUndo();
  g_formula.display += display;
  g_formula.expression += expression;
  ShowDisplay();
}

void PLYRCALC_OnButtonMSG(int object) {
  switch (object) {
    case kBackspace: PLYRCALC_PopUndo(); return ShowDisplay();
    case kClear: PLYRCALC_ClearUndo(); return ShowDisplay();
    case kEquals:
    case kDone: return g_screen.Leave(kChoiceNext);
  }
  const Key* key = std::ranges::find(kKeys, object, &Key::object);
  if (key != std::end(kKeys)) Append(key->token, key->token);
}

// The field list

int FieldCount() { return engine.custom_stat_count; }

const char* PLYRCALC_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  return row < FieldCount() ? se_playerstats_custom_name(row) : nullptr;
}

LRESULT PLYRCALC_PickedClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row, UINT message) {
  if (message != WM_LBUTTONDOWN || row < 0 || row >= FieldCount()) return 0;
  Append(se_playerstats_custom_short_name(row), AsTerm(se_playerstats_custom_expression(row)));
  return 0;
}

// The keyboard presses the keys.

void Press(int object) {
  PLYRCALC_OnButtonMSG(object);
  Sound_PlayFrontEndEffect(Sound::kKey);
}

void PLYRCALC_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_KEYDOWN && wparam >= kFirstKeypadDigit && wparam < kFirstKeypadDigit + 10)
    return Press(kKeys[wparam - kFirstKeypadDigit].object);
  if (message != WM_CHAR) return;
  if (wparam == kBackspaceKey) return Press(kBackspace);
  const Key* key = std::ranges::find(kKeys, static_cast<char>(wparam), &Key::typed);
  if (key != std::end(kKeys)) Press(key->object);
}

void CreateKeys() {
  for (const Key& key : kKeys)
    LAYMAN_CreateButton(g_screen, key.object, key.token, nullptr, Clicked<PLYRCALC_OnButtonMSG>);
  LAYMAN_CreateButton(g_screen, kEquals, "=", nullptr, Clicked<PLYRCALC_OnButtonMSG>);
  g_screen.CreateButtons({kBackspace, kClear, kDone}, Clicked<PLYRCALC_OnButtonMSG>);
}

void CreateFieldList() {
  lminst* layout = g_screen;
  layout->objects[kFields].style |=
      VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_MARGINS;
  layout->objects[kFormulaLabel].style |= VOTEXTSTYLE_SHOWEND;
  int rows;
  {
    const ScopedLock lock(FELOCK);
    rows = FieldCount();
  }
  LAYMAN_CreateDataGrid(g_screen, kFields, rows, /*header_rows=*/0, 0, 0, 0, nullptr, nullptr,
                        PLYRCALC_PickedClick, "plyrcalc.gcd");
  const GridColumnDefinition column = TableColumn(VOALIGN_LEFT);
  LAYMAN_AddGridColumn(g_screen, kFields, 0, &column, "", PLYRCALC_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kFields);
  LAYMAN_CreateSlider(g_screen, kFieldsSlider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kFields, kFieldsSlider);
}

}  // namespace

const char* PLYRCALC_Expression() { return g_formula.expression.c_str(); }

void PLYRCALC_Enter() {
  g_screen.Load();
  CreateKeys();
  g_screen.CreateTexts({kTitle, kFormulaLabel});
  LAYMAN_CreateText(g_screen, kDisplay, g_formula.display.c_str(), kLongest + 1);
  CreateFieldList();
  g_screen.Show();
}
