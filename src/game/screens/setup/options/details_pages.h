// The two pages of the details screen. Both edit g_details.current.
#pragma once

#include "game/frontend/layout/layout.h"

// `on_edit` runs whenever an edit has made the preset the custom one.
void DETAILS_BuildGamePlayPage(lminst* page, void (*on_edit)());
void DETAILS_ShowGamePlayValues();

// The display mode and the gamma take effect as they are chosen.
void DETAILS_BuildDisplayPage(lminst* page);
// Also works out afresh what the card has room for.
void DETAILS_ShowDisplayValues();
