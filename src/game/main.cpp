#include <string>

#include "game/screens/screen_table.h"
#include "game/shell/application.h"
#include "platform/text.h"

int main(int count, char** arguments) {
  std::string command_line;
  for (int i = 1; i < count; ++i) {
    if (i > 1) command_line += ' ';
    command_line += platform::FromUtf8(arguments[i]);
  }
  SCREEN_FillTable();
  WinMain(command_line);
}
