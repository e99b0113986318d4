// What the two set-up screens of a network game share: the ready pop-up, and once both players are
// ready, the host's sending of the match's set-up with its progress. Window thread.
#pragma once

#include "game/frontend/screen/skeleton.h"
#include "platform/message_queue.h"

struct SetupReadyPlan {
  Screen* screen;
  // Once both are ready, before the host sends: the set-up is made on the host.
  void (*prepare_match)();
};

// For the screen's entry.
void SETUPREADY_Begin(const SetupReadyPlan& plan);
bool SETUPREADY_IsOpen();
void SETUPREADY_Show(bool open);
// The ready exchange's messages and the set-up's transfer. Whether the message was one of them.
bool SETUPREADY_OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
// The session is lost: the pop-up goes, and the screen leaves for the notice.
void SETUPREADY_Lost();

// The choice of the disconnect question's yes, which SETUPREADY_NextScreen takes.
constexpr int kChoiceDisconnect = 8;
// Asks whether to disconnect, and leaves on a yes.
void SETUPREADY_AskDisconnect();
// For the screen's exit and its next screen.
void SETUPREADY_Exit(int choice);
int SETUPREADY_NextScreen(int choice);
