// Chooses the player of a practice game, and leads on to the controllers.
#pragma once

void PRACTICE_Enter();
