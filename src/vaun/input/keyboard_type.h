// One family of Japanese keyboards numbers its keys in its own way.
#pragma once

// Asks the system which keyboard it has, and passes the answer to KEY_setkeyboardtype.
void KEY_probekeyboardtype();
void KEY_setkeyboardtype(int type, int subtype);

// The standard scan code for one of that keyboard's, 0 to 127; 0 for a key that has none.
int KEY_standardscancode(int scan_code);
