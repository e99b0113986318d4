#include "game/screens/league/stats/stats_screen.h"

#include "game/base/screen.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/state/screen_id.h"

int STATS_NextScreen(int choice) {
  return choice == kChoiceGameSetup ? int{kScreenGameSetup} : SCREEN_AfterGame();
}

void STATS_LeaveTables(int choice) {
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

GridColumnDefinition STATS_Column(int alignment) {
  constexpr int kLineHeight = 15;
  GridColumnDefinition column = TableColumn(alignment);
  column.line_height = kLineHeight;
  column.current_text_colour = COLOURCACHE.text1;
  return column;
}

void STATS_AddColumn(lminst* layout, int grid, int id, int alignment, const char* title,
                     CellCallback cell) {
  const GridColumnDefinition column = STATS_Column(alignment);
  LAYMAN_AddGridColumn(layout, grid, id, &column, title, cell);
}

void YearNames::Fill(int first, int last, const char* separator) {
  texts.clear();
  names.clear();
  for (int year = first; year <= last; ++year)
    texts.push_back(std::to_string(year) + separator + std::to_string(year + 1));
  for (const std::string& text : texts) names.push_back(text.c_str());
}
