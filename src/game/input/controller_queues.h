// The queues in which a match gets its controllers' input, a word a frame. Any thread.
#pragma once

void ControllerInput_Init();
void ControllerInput_Flush();

// Whether a match samples the controllers. Setting returns the old value.
bool ControllerInput_IsEnabled();
bool ControllerInput_SetEnabled(bool enabled);
