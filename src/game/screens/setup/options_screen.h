// The overlay with the volumes, and the options of play and of presentation.
#pragma once

void OPTIONS_Enter();
