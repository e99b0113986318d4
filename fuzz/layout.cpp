// Layout files: every object's section, as a screen's layout is read before its frame is made.

#include <string_view>

#include "fuzz/fuzz.h"
#include "game/frontend/layout/layout.h"

void FUZZ_Input(FuzzBytes input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  if (lminst* layout = LAYMAN_Parse("fuzz.lay", text)) LAYMAN_Free(layout);
}
