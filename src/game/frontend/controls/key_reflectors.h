// Windows that would get a copy of the key messages in a range of virtual keys, were reflection on.
// The controls add themselves; the input service's key hook reflects. Any thread.
#pragma once

#include "platform/types.h"

// Removing takes null for every window, and 0 and 0 for every range.
void USERINPUT_AddKeyReflector(HWND window, int first_key, int last_key);
void USERINPUT_RemoveKeyReflectors(HWND window, int first_key, int last_key);

// Posts the key message to each window whose range holds its key.
void USERINPUT_ReflectKey(UINT message, WPARAM wparam, LPARAM lparam);
