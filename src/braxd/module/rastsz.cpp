// The driver that the game takes for its software one.

#include "braxd/module/identity.h"

const braxd::Identity braxd::kIdentity = {0x534F4654 /* SOFT */, true};
