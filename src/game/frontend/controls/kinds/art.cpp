// One frame of a shape file, or all of them in turn.

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace voct {
namespace {

constexpr uintptr_t kAnimationTimer = 6;
constexpr int kDefaultInterval = 60;

class Art : public ControlOf<KOVGENARTDATA> {
 public:
  explicit Art(const KOVGENARTDATA& descriptor) : ControlOf(descriptor, kPlainBits) {
    art = {art.folder, art.file};
    frames = 0;
  }

  ~Art() override { CloseArt(art); }

  LRESULT Handle(const Message& message) override {
    const POINT point = message.point();
    switch (message.id) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: Tell(notify, message.id, point.x, point.y); return 0;
      case kMsgPointerEntered:
      case kMsgPointerLeft: Tell(hover, message.id, point.x, point.y); return 0;
      case WM_TIMER: Animate(); return 0;
      case kMsgSetPicture:
        SetPicture(reinterpret_cast<const PictureName*>(message.lparam),
                   static_cast<int>(message.wparam));
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  bool Prepare() override {
    if (!art.file) return true;
    if (!Load()) return false;
    if (Styled(VOARTSTYLE_SIZETOFRAME)) {
      width = art.shape->width;
      height = art.shape->height;
    }
    return true;
  }

  void OnCreate() override {
    if (!Styled(VOARTSTYLE_ANIMATED)) return;
    if (interval == 0) interval = kDefaultInterval;
    SetTimer(self, kAnimationTimer, interval, nullptr);
  }

  // An owner who draws the surface may hold on to it.
  void OnResize() override {
    if (!Styled(VOARTSTYLE_OWNERDRAWN)) Control::OnResize();
  }

  FEDRAWTYPE DrawType() const override {
    return Styled(VOARTSTYLE_ALPHA) ? kDrawBlended : kDrawKeyed;
  }

  void Render() override {
    if (!Styled(VOARTSTYLE_OWNERDRAWN)) VOCT_Controls().RenderGenericArtControl(this);
  }

  void Paint(const RECT&) override {
    // There is no telling when an owner has drawn.
    if (Styled(VOARTSTYLE_OWNERDRAWN)) Set(VOPLAINSTATE_DIRTY);
    RenderIfDirty();
    EraseAndSubmit();
  }

  bool Load() {
    const bool opened = OpenArt(art, "miscfe", frame);
    frames = opened ? SHAPE_count(art.contents) : 0;
    Select(frame);
    return opened;
  }

  void Select(int wanted) {
    frame = wanted >= 0 && wanted < frames ? wanted : 0;
    if (art.contents) art.shape = SHAPE_entry(art.contents, frame);
  }

  void SetPicture(const PictureName* name, int wanted) {
    if (name && name->file) {
      CloseArt(art);
      art = {name->folder, name->file};
      frame = wanted;
      if (Load() && Styled(VOARTSTYLE_SIZETOFRAME)) Resize(art.shape->width, art.shape->height);
    } else {
      Select(wanted);
    }
    Redraw();
  }

  void Animate() {
    if (!VOCT_IsAppActive()) return;
    Select(frame + 1);
    if (IsUsable()) Redraw();
  }
};

}  // namespace

Control* MakeArt(const char* tag, const void* descriptor) { return Make<Art>(tag, descriptor); }

}  // namespace voct

void VOCT_SetArtPicture(HWND art, const char* file, const char* folder, int frame) {
  const PictureName name = {folder, file};
  SendMessageA(art, kMsgSetPicture, frame, reinterpret_cast<LPARAM>(&name));
}
