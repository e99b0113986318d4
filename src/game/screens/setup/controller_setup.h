// The screen on which each controller joins the away side, the home side or neither.
#pragma once

void CONTSET_Enter();
