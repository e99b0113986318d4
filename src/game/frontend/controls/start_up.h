// The pieces of VOCT_InitControls and VOCT_ReleaseControls.
#pragma once

#include "platform/types.h"

namespace voct {

// The window classes, and the main window's handlers that make and destroy controls.
void RegisterKinds();
void UnregisterKinds();

// The handlers that walk all controls, and the events of their rendezvous.
void StartResubmitting();
void StopResubmitting();

void StartIdleTimers();
void StopIdleTimers();

void RemoveHooks();
void ReleaseMouseWheel();

// The message of the wheel's driver, and the rows that a notch scrolls.
UINT WheelMessage();
int WheelScrollLines();
constexpr int kWheelScrollsPages = -1;

}  // namespace voct

void VOCT_InstallHooks();
void VOCT_InitMouseWheel();
