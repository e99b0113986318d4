// Presents the two players of a one-on-one game, and leads on to the controllers.
#pragma once

void ONEONONE_Enter();
