// The pop-up over an in-game screen of a network game while this machine waits for the other to be
// ready. Window thread.
#pragma once

#include "platform/message_queue.h"

// Opens it over the frozen screen, unless it is open.
void READYPOPUP_Open();
// Closes it; `result` 1 goes on with the match, 0 gives the screen below back to the player.
void READYPOPUP_Close(int result);
bool READYPOPUP_IsOpen();

// What the screen below does once the pop-up has gone.
void READYPOPUP_SetClosed(void (*on_closed)(int result));

// The network's messages about the ready exchange, for the screen's message callback: this
// machine's ready opens it and its withdrawal closes it (the other machine's are not its own to
// show), and both ready close it to go on. Whether the message was one of them.
bool READYPOPUP_OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
