// A driver that draws nothing and says that it is a 3dfx board's. The build hides some of its
// exports.
#include "braxd/driver.h"

namespace {

template <typename Result>
Result Answer() {
  return Result();
}

template <>
const BRAXELABOUT* Answer() {
  static constexpr BRAXELABOUT kAbout = {braxel::kId3dfx2};
  return &kAbout;
}

}  // namespace

#define IDLE_ENTRY(name, bytes, result, parameters) \
  KOV_EXPORT result BRAXEL_##name parameters { return Answer<result>(); }
BRAXEL_ENTRIES(IDLE_ENTRY)
