// The resources of the control renderer.

#include "mkdata/builders/controls/control_art.h"
#include "mkdata/output.h"

namespace mkdata {

void BuildControls() {
  ControlArt art;
  DrawPanelArt(art);
  DrawButtonArt(art);
  DrawSliderArt(art);
  for (const auto& [id, file] : art) WriteWorkFile(std::to_string(id), file.Finish());
}

}  // namespace mkdata
