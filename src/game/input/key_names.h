// The names of the keys, by scan code.
#pragma once

// As the settings files spell it: "SC_ENTER", or "SC_0054" for a key without a name. The text lasts
// until the calling thread asks for the next.
const char* USERINPUT_KeyName(int scan_code);
int USERINPUT_KeyCode(const char* name);

// The text key of what is not bound or has no name. The marks are escaped so as to be no trigraph.
constexpr char kUnboundKey[] = "GLOBALTXT_?\?\?";

// As the player reads it, in his language.
const char* USERINPUT_KeyText(int scan_code);
