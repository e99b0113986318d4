// The headline that slides from the top (row 36) and the centre status message (row 47): a text
// on a blue box as wide as the text.
#pragma once

struct Overlay;

void OVERLAY_DrawHeadline(Overlay* message);
// The status message starts hidden, shows while its value is 1 and never times out.
void OVERLAY_InitStatus(Overlay* message);
void OVERLAY_DrawStatus(Overlay* message);
