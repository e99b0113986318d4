// A multi-button that chooses one of a list of values: its arrows step round the list, and its
// middle opens it. A screen describes the button as it stands, and hands over what happened to it:
//
//   Selector Skill() { return {kSkill, kSkillList, kSkillNames, GAMESETUP.skill, SetSkill}; }
//   void OnSkill(KOVMLTIBUTDATA*, int code) { Skill().Handle(g_screen, code); }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "game/frontend/layout/create.h"

struct Selector {
  int object;
  int anchor;                          // of its list
  std::span<const char* const> names;  // text keys, by value; they must outlive an open list
  int value;
  void (*choose)(int value);  // runs once the button shows the new value
  uint32_t disabled = 0;      // a set bit takes that value out of the choice
  uint32_t list_flags = 0;    // VOLISTSTYLE_*; with VOLISTSTYLE_TEXTS the names are texts

  // The present value's text; "" for a value that the list does not have.
  const char* Name() const;
  // The nearest value that may be chosen, going round in the direction of 1 or -1.
  int Step(int direction) const;

  void Create(lminst* layout, MultiButtonCallback notify) const;
  void Show(lminst* layout) const;
  // Acts on a code that the multi-button notified.
  void Handle(lminst* layout, int code) const;
};

// Hands a multi-button's code to the one of `selectors` that stands for its object. False when none
// does.
bool SELECTOR_Handle(lminst* layout, int object, int code,
                     std::initializer_list<Selector> selectors);
