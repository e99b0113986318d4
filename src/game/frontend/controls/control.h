// What all kinds of control share: their life, their surface, the road of a redraw and the lock.
// For this folder only; everything here needs FELOCK held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "controls/exports.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/controls/services.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/frame.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"

namespace voct {

struct Message {
  UINT id;
  WPARAM wparam;
  LPARAM lparam;

  POINT point() const { return UnpackPoint(lparam); }
};

// Holds FELOCK while the window thread works on controls. A control that is destroyed meanwhile
// keeps its memory until the outermost of these ends, so a callback cannot pull it from under the
// code that called it.
class ControlLock {
 public:
  [[nodiscard]] ControlLock();
  ~ControlLock();
  ControlLock(const ControlLock&) = delete;
  ControlLock& operator=(const ControlLock&) = delete;
};

// Gives up every ControlLock of the thread while a screen's callback runs.
class CallingOut {
 public:
  [[nodiscard]] CallingOut();
  ~CallingOut();
  CallingOut(const CallingOut&) = delete;
  CallingOut& operator=(const CallingOut&) = delete;

 private:
  int holds_;
};

// Where a kind keeps the three common bits in its state word.
struct StateBits {
  uint32_t dirty;
  uint32_t visible;
  uint32_t enabled;
};
constexpr StateBits kPlainBits = {VOPLAINSTATE_DIRTY, VOPLAINSTATE_VISIBLE, VOPLAINSTATE_ENABLED};

class Control {
 public:
  virtual ~Control() = default;

  CONTROLHEAD& head() const { return head_; }

  // Completes the record and makes its window. On failure the control is gone.
  HWND Open(const char* class_name);

  // The window procedure. A kind answers what is its own and passes the rest on to this.
  virtual LRESULT Handle(const Message& message);

  // Hands the present picture to the draw list without rendering it.
  virtual void Resubmit();

  // What the control shows, or null.
  virtual SHAPE* Picture() const;

 protected:
  Control(CONTROLHEAD& head, StateBits bits) : head_(head), bits_(bits) {}

  // Loads the art and settles the size, before there is a window. False refuses the control.
  virtual bool Prepare() { return true; }
  virtual DWORD WindowStyle() const { return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS; }
  virtual DWORD ExtendedStyle() const { return WS_EX_NOPARENTNOTIFY; }
  virtual const char* Title() const { return ""; }
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnResize();

  virtual bool HasSurface() const { return true; }
  virtual FEDRAWTYPE DrawType() const { return kDrawKeyed; }  // kDrawBlended has 32 bits a pixel
  virtual void Render() = 0;
  // `area` is what needs painting, in the main window's coordinates.
  virtual void Paint(const RECT& area);
  virtual void Redraw();

  bool Has(uint32_t state_bits) const { return head_.state & state_bits; }
  bool HasAll(uint32_t state_bits) const { return (head_.state & state_bits) == state_bits; }
  void Set(uint32_t state_bits, bool on = true);
  void Clear(uint32_t state_bits) { Set(state_bits, false); }
  bool Styled(uint32_t style_bits) const { return head_.style & style_bits; }

  bool IsAlive() const { return alive_; }
  bool IsVisible() const { return Has(bits_.visible); }
  // Enabled, and in an enabled panel.
  bool IsUsable() const { return Has(bits_.enabled) && IsWindowEnabled(head_.parent); }

  void RedrawNow(const RECT* area = nullptr);
  void RenderIfDirty();
  void RenewSurface();
  void Submit(const RECT& clip, FEDRAWTYPE type) const;
  // For a picture that does not cover what was there before.
  void EraseAndSubmit() const;
  void Resize(int width, int height) const;
  void ReleaseOwnCapture() const;

  // Hidden while the panel opens, which shows it at the end.
  DWORD StyleWaitingForPanel() const;

  LRESULT Send(UINT id, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessageA(head_.self, id, wparam, lparam);
  }
  LRESULT PassOn(const Message& message) const {
    return DefWindowProcA(head_.self, message.id, message.wparam, message.lparam);
  }

 private:
  void Create(HWND window);
  void Destroy();
  void Place(const WINDOWPOS& place);
  void DropSurface();

  friend LRESULT ControlProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);

  CONTROLHEAD& head_;
  StateBits bits_;
  bool alive_ = true;
};

LRESULT ControlProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);

// Null for any other window, and for a control that has been destroyed.
Control* FindControl(HWND window);

template <typename Kind>
Kind* Find(HWND window) {
  return dynamic_cast<Kind*>(FindControl(window));
}

// A control is its record, with the behaviour that the record's fields call for.
template <typename Record>
class ControlOf : public Record, public Control {
 public:
  using Descriptor = Record;

  LRESULT Handle(const Message& message) override {
    if constexpr (requires { this->hint; }) {
      if (message.id == kMsgSetHint) this->hint = reinterpret_cast<const char*>(message.lparam);
      if (message.id == kMsgGetHint) return CopyOut(this->hint, message);
    }
    if constexpr (requires { this->caption; }) {
      if (message.id == WM_GETTEXT) return CopyOut(this->caption, message);
      if (message.id == WM_SETTEXT) {
        this->caption = reinterpret_cast<const char*>(message.lparam);
        VOCT_EraseControl(this->self, nullptr);
        RedrawNow();
      }
    }
    return Control::Handle(message);
  }

 protected:
  ControlOf(const Record& descriptor, StateBits bits) : Record(descriptor), Control(*this, bits) {}

  // Calls a screen's callback, if it is set and the front end is interactive.
  template <typename Result, typename... Parameters, typename... Arguments>
  Result Tell(Result (*callback)(Record*, Parameters...), Arguments... arguments) {
    if (!callback || !IsAlive() || !FE_IsInteractive()) return Result();
    const CallingOut unlocked;
    return callback(this, arguments...);
  }

  // Shows or clears the hint as the pointer comes or goes, and tells the hover callback.
  void AnnounceHover(const Message& message) {
    ShowHint(message.id == kMsgPointerEntered ? this->hint : nullptr);
    if constexpr (requires { this->hover; }) Tell(this->hover, message.id);
  }

  // Whether the pointer of a mouse message changed the look; if so it is redrawn.
  bool HitTest(HitFunction<Record>* test, const Message& message) {
    if (!test(this, static_cast<uint32_t>(message.wparam), static_cast<uint32_t>(message.lparam)))
      return false;
    Redraw();
    return true;
  }

  // The same for a release: whether it ended a press that `down` recorded.
  bool EndsPress(HitFunction<Record>* test, const Message& message, uint32_t down) {
    const bool was_down = Has(down);
    return HitTest(test, message) && was_down && !Has(down);
  }

  template <typename Measure>
  void TakeNaturalSize(Measure measure) {
    int natural_width = this->width;
    int natural_height = this->height;
    measure(this, &natural_width, &natural_height);
    this->width = natural_width;
    this->height = natural_height;
  }

  // Answers a request for a text with its size, terminator included. Without a text the answer is 0
  // and the buffer stays as it is.
  static LRESULT CopyOut(const char* text, const Message& request) {
    if (!text) return 0;
    return CopyTextOut(text, reinterpret_cast<char*>(request.lparam), request.wparam);
  }
};

// Copies a descriptor into a new control on the heap. Null without memory.
template <typename Kind>
Control* Make(const char* tag, const void* descriptor) {
  void* block = MEM_alloc(tag, sizeof(Kind), MEM_defaultflags);
  if (!block) return nullptr;
  return new (block) Kind(*static_cast<const typename Kind::Descriptor*>(descriptor));
}

// A window's client area in the main window's coordinates.
RECT AreaOf(HWND window);

std::vector<HWND> ChildrenOf(HWND parent);

}  // namespace voct
