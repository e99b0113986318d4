// A player's portrait, which also fills two texts with his position and measures.

#include <iterator>

#include "controls/league_records.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/controls/kinds/panel.h"
#include "game/frontend/portraits.h"
#include "game/state/feglobal.h"

namespace voct {
namespace {

constexpr const char* kPositionKeys[] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF",
                                         "GLOBALTXT_SG", "GLOBALTXT_PG"};
constexpr uint32_t kEmptyFill = 0xFF808080;
constexpr int kPortraitStyle3D = 1;

class Portrait : public ControlOf<KOVPORTCONTROL> {
 public:
  explicit Portrait(const KOVPORTCONTROL& descriptor)
      : ControlOf(descriptor, {VOPORTSTATE_DIRTY, VOPORTSTATE_VISIBLE, VOPORTSTATE_ENABLED}) {
    Clear(VOPORTSTATE_MOUSEDOWN | VOPORTSTATE_INSIDE);
    TakeNaturalSize(VOCT_Controls().GetPortraitControlDimensions);
  }

  LRESULT Handle(const Message& message) override {
    auto* const test = VOCT_Controls().SetPortraitControlHitFlags;
    switch (message.id) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN: HitTest(test, message); return 0;
      case WM_LBUTTONUP:
        if (EndsPress(test, message, VOPORTSTATE_MOUSEDOWN) && Has(VOPORTSTATE_INSIDE))
          Send(BM_CLICK);
        return 0;
      case BM_CLICK: Tell(notify, BM_CLICK); return 0;
      case WM_SHOWWINDOW:
        if (Has(VOPORTSTATE_3D)) FE_ShowPortrait(this, message.wparam != 0);
        return ControlOf::Handle(message);
      case kMsgPointerLeft: HitTest(test, message); [[fallthrough]];
      case kMsgPointerEntered: AnnounceHover(message); return 0;
      case kMsgSetPortrait:
        Show(reinterpret_cast<const SEPLAYER*>(message.lparam),
             reinterpret_cast<const SETEAM*>(message.wparam));
        return 0;
      case kMsgLinkPortraitTexts:
        EmptyLinkedTexts();
        first_linked_text = reinterpret_cast<HWND>(message.wparam);
        second_linked_text = reinterpret_cast<HWND>(message.lparam);
        UpdateLinkedTexts();
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  void Render() override { VOCT_Controls().RenderPortraitControl(this); }

  // With the 3D style the viewer draws the player in the control's place, when it has room for
  // him; over a match the match's own actor stands for him.
  void OnCreate() override {
    if (feglobal.portraitstyle != kPortraitStyle3D) return;
    const RECT area = AreaOf(self);
    const Panel* panel = Find<Panel>(parent);
    // A portrait of no size is a small one, as the flat one is.
    constexpr uint32_t kSizes = VOPORTSTYLE_BUTTON | VOPORTSTYLE_MEDIUM | VOPORTSTYLE_LARGE;
    const uint32_t drawflags = style | (style & kSizes ? 0u : uint32_t{VOPORTSTYLE_BUTTON});
    Set(VOPORTSTATE_3D, FE_AddPortrait(player, team, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top, this,
                                       panel ? panel->transition_mask : 0, drawflags));
  }

  void OnDestroy() override {
    EmptyLinkedTexts();
    if (Has(VOPORTSTATE_3D)) FE_RemovePortrait(this);
  }

  void Paint(const RECT& area) override {
    if (!Has(VOPORTSTATE_3D)) ControlOf::Paint(area);
  }
  void Resubmit() override {
    if (!Has(VOPORTSTATE_3D)) ControlOf::Resubmit();
  }

  // They point into this record.
  void EmptyLinkedTexts() const {
    for (HWND linked : {first_linked_text, second_linked_text}) SetWindowTextA(linked, "");
  }

  void Show(const SEPLAYER* new_player, const SETEAM* new_team) {
    player = new_player ? *new_player : SEPLAYER{};
    if (new_team) team = *new_team;
    if (Has(VOPORTSTATE_3D)) FE_RePosePortrait(player, team, this);
    UpdateLinkedTexts();
    Redraw();
  }

  void UpdateLinkedTexts() {
    const bool empty = player.FNAME[0] == '\0';
    first_text[0] = '\0';
    second_text[0] = '\0';
    if (!empty) {
      const size_t role = player.POSITION;
      TEXT_Format(first_text, "%s %s",
                  role < std::size(kPositionKeys) ? TEXT_Get(kPositionKeys[role]) : "",
                  LOCALE_FormatHeight(nullptr, player.HEIGHT));
      LOCALE_FormatWeight(second_text, player.WEIGHT);
    }
    SetWindowTextA(first_linked_text, first_text);
    SetWindowTextA(second_linked_text, second_text);
    for (HWND linked : {first_linked_text, second_linked_text})
      SendMessageA(linked, kMsgSetColour, kTextFill, empty ? kEmptyFill : team.BORDER);
  }
};

}  // namespace

Control* MakePortrait(const char* tag, const void* descriptor) {
  return Make<Portrait>(tag, descriptor);
}

}  // namespace voct
