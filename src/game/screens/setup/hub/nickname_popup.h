// Asks for the name that the player goes by in network games, and saves it.
#pragma once

// `on_closed` runs on the window thread once the pop-up has gone.
void NICKPOP_Show(void (*on_closed)());
