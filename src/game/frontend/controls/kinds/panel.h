// A panel holds the controls of one layout, and lends them its layer and transition mask.
#pragma once

#include "game/frontend/controls/control.h"

namespace voct {

class Panel : public ControlOf<KOVBACKGROUND> {
 public:
  explicit Panel(const KOVBACKGROUND& descriptor);
  ~Panel() override;

  // The windows of the open panels, oldest first.
  static std::vector<HWND> All();

  bool IsModal() const;
  Sound ListSound() const;
  // Enables what a modal panel disabled, before the panel has gone.
  void GiveScreenBack() const { EnableOthers(); }

  // Submits what lies beneath a control, over an area of the main window.
  void Erase(const RECT& area) const;
  // The same, only for a transparent panel that has a texture.
  void SubmitLooseTexture(const RECT& area) const;
  // A transparent frame whose texture of 32 bits lets what lies behind show through.
  bool HasSeeThroughGround() const;

  LRESULT Handle(const Message& message) override;
  void Resubmit() override;
  SHAPE* Picture() const override;

 private:
  bool Prepare() override;
  DWORD WindowStyle() const override;
  DWORD ExtendedStyle() const override;
  void OnCreate() override;
  void OnDestroy() override;
  bool HasSurface() const override;
  FEDRAWTYPE DrawType() const override;
  void Render() override;
  void Paint(const RECT& area) override;

  SHAPE* Backdrop() const;
  void SubmitShape(SHAPE* shape, FEDRAWTYPE type, const RECT& clip) const;
  void SubmitBackdrop(const RECT& clip) const;
  void SubmitPart(RECT part) const;

  bool HasOwnerBesideFrame() const;
  void DisableOthers();
  void EnableOthers() const;

  void StartOpening();
  void StartAnimation(PanelAnimation direction);
  static void AnimateAll();
  void Animate(int step);
  void FinishClosing() const;
};

}  // namespace voct
