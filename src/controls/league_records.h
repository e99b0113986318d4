// The records of the two controls that show a row of the league, of which they hold a copy.
#pragma once

#include "controls/records.h"
#include "game/state/player.h"
#include "game/state/team.h"

// Logos

enum : uint32_t {
  VOLOGOSTATE_MOUSEDOWN = 0x01,
  VOLOGOSTATE_INSIDE = 0x02,
  VOLOGOSTATE_DIRTY = 0x04,
  VOLOGOSTATE_ONUPPER = 0x08,
  VOLOGOSTATE_ONLOWER = 0x10,
  VOLOGOSTATE_ONCREST = 0x20,
  VOLOGOSTATE_VISIBLE = 0x40,
  VOLOGOSTATE_ENABLED = 0x80,

  VOLOGOSTYLE_SMALL = 0x001,
  VOLOGOSTYLE_COMPOSITE = 0x002,  // a stack of those of the next three pieces that are asked for
  VOLOGOSTYLE_UPPER = 0x004,
  VOLOGOSTYLE_CREST = 0x008,
  VOLOGOSTYLE_LOWER = 0x010,
  VOLOGOSTYLE_UPPERREACTS = 0x020,
  VOLOGOSTYLE_CRESTREACTS = 0x040,
  VOLOGOSTYLE_LOWERREACTS = 0x080,
  VOLOGOSTYLE_NAMED = 0x100,  // a plain logo with the team's name over it
};

struct KOVLOGOCONTROL : CONTROLHEAD {
  SETEAM team;
  const char* hint;
  ControlCallback<KOVLOGOCONTROL> notify;
};

// Portraits

enum : uint32_t {
  VOPORTSTATE_MOUSEDOWN = 0x01,
  VOPORTSTATE_INSIDE = 0x02,
  VOPORTSTATE_DIRTY = 0x04,
  VOPORTSTATE_VISIBLE = 0x08,
  VOPORTSTATE_ENABLED = 0x10,
  VOPORTSTATE_3D = 0x20,  // the player viewer draws it

  VOPORTSTYLE_BUTTON = 0x01,  // the small background, which has a button's looks
  VOPORTSTYLE_MEDIUM = 0x02,
  VOPORTSTYLE_LARGE = 0x04,
  VOPORTSTYLE_NAME = 0x08,
  VOPORTSTYLE_NUMBER = 0x10,
};

struct KOVPORTCONTROL : CONTROLHEAD {
  SEPLAYER player;  // cleared for an empty slot
  SETEAM team;
  const char* hint;
  ControlCallback<KOVPORTCONTROL> notify;
  HWND first_linked_text;   // position and height
  HWND second_linked_text;  // weight
  char first_text[20];
  char second_text[20];
};
