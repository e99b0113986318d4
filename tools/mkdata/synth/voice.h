// Speech, from the synthesiser of the system's text-to-speech package. data/speech/voices.txt sets
// up a commentator for each of the game's languages.
#pragma once

#include <string>

#include "mkdata/source.h"
#include "mkdata/synth/signal.h"

namespace mkdata {

// How a line is delivered. A call is louder, higher and quicker than the plain telling of a fact.
enum class Delivery { kPlain, kCall };

class Voice {
 public:
  // The row of voices.txt for one language.
  explicit Voice(const Row& settings);

  // The words, trimmed of their silence and levelled for the booth. Fails `row` when nothing comes.
  Signal Say(const Row& row, const std::string& words, Delivery delivery, int take) const;

 private:
  std::string name_;
  int rate_;
  int pitch_;
  int range_;
};

// A line that ends with "!" is a call.
Delivery DeliveryOf(const std::string& words);

}  // namespace mkdata
