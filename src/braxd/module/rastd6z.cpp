// The driver that the game takes for a 3D card.

#include "braxd/module/identity.h"

const braxd::Identity braxd::kIdentity = {0x43415244 /* CARD */, false};
