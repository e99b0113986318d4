// What the rest of the game asks about a network game. This version plays none.
#pragma once

inline bool MP_IsActive() { return false; }
inline bool MP_IsHost() { return false; }
inline bool MP_IsClient() { return false; }
