// A label, or a one-line edit field.

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/key_reflectors.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/cursor.h"
#include "game/state/felock.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/display/main_window.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/shapes/shape.h"

namespace voct {
namespace {

constexpr uintptr_t kCaretTimer = 4;
constexpr UINT kCaretMilliseconds = 400;

// A block with room for `capacity` characters, holding as much of `text`.
MemPtr<char> CopyOf(const char* text, int capacity) {
  MemPtr<char> copy(static_cast<char*>(MEM_alloc("VOTEXTDATA", capacity + 1, MEM_defaultflags)));
  if (copy) CopyTextOut(text, copy.get(), capacity + 1);
  return copy;
}

class Text : public ControlOf<KOVTEXTCONTROL> {
 public:
  explicit Text(const KOVTEXTCONTROL& descriptor)
      : ControlOf(descriptor, {VOTEXTSTATE_DIRTY, VOTEXTSTATE_VISIBLE, VOTEXTSTATE_ENABLED}) {
    background = {background.folder, background.file};
    saved_text = nullptr;
  }

  ~Text() override { CloseArt(background); }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_GETTEXT: return CopyOut(text, message);
      case kMsgGetStyle: return style;
      case kMsgSetColour: return SetColour(message.wparam, static_cast<uint32_t>(message.lparam));
      case WM_SETTEXT: SetText(reinterpret_cast<const char*>(message.lparam)); break;
      case WM_CLEAR: Empty(); break;
      case kMsgFitToText: Resize(WidthOf(0, 0), height); break;
      case kMsgSetStyle: SetStyle(static_cast<uint32_t>(message.lparam)); break;
      case kMsgSetTextBackground: SetBackground(message); break;
      case kMsgBeginEditing: BeginEditing(); break;
      case kMsgEndEditing: EndEditing(nullptr); break;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: OnFocus(message.id == WM_SETFOCUS); break;
      case WM_LBUTTONDOWN: OnPress(message.point()); break;
      case WM_LBUTTONUP: OnRelease(); break;
      case WM_KEYDOWN: OnKey(static_cast<int>(message.wparam)); break;
      case WM_CHAR: OnCharacter(static_cast<char>(message.wparam)); break;
      case WM_TIMER:
        if (!VOCT_IsAppActive() || !IsEditing()) return 0;
        state ^= VOTEXTSTATE_BLINK;
        break;
      case kMsgPointerEntered:
      case kMsgPointerLeft:
        Set(VOTEXTSTATE_HOT, message.id == kMsgPointerEntered);
        AnnounceHover(message);
        break;
      default: return ControlOf::Handle(message);
    }
    Redraw();
    return 0;
  }

 private:
  // Life and looks

  bool Prepare() override {
    if (background.file) {
      if (!OpenArt(background, "febgs", background_frame)) return false;
      if (Styled(VOTEXTSTYLE_SIZETOPICTURE)) {
        width = background.shape->width;
        height = background.shape->height;
      }
    }
    if (Styled(VOTEXTSTYLE_OWNBUFFER) && !TakeBuffer()) return false;

    const POINT size = Measure(0, 0);
    if (width == 0 || Styled(VOTEXTSTYLE_FITWIDTH)) width = size.x;
    if (height == 0) height = size.y;
    return true;
  }

  // Without a length, the field can shrink but not grow.
  bool TakeBuffer() {
    capacity_ = max_length > 0 ? max_length : Length();
    if (max_length <= 0) max_length = capacity_ - 1;
    buffer_ = CopyOf(text, capacity_);
    text = buffer_.get();
    return text;
  }

  void OnCreate() override {
    if (IsField()) SetTimer(self, kCaretTimer, kCaretMilliseconds, nullptr);
  }

  void OnDestroy() override {
    if (IsField()) SetFocus(GRAPH_gethwnd());
    VOCT_UnreflectKeys(self);
  }

  FEDRAWTYPE DrawType() const override {
    return Styled(VOTEXTSTYLE_FILLED | VOTEXTSTYLE_PICTURE) ? kDrawKeyed : kDrawBlended;
  }

  void Render() override {
    // The text may be the caller's, and have become shorter.
    caret = std::clamp(caret, 0, Length());
    first_visible = std::clamp(first_visible, 0, Length());
    if (!Styled(VOTEXTSTYLE_OWNERDRAWN)) VOCT_Controls().RenderTextControl(this);
  }

  void Paint(const RECT&) override {
    RenderIfDirty();
    EraseAndSubmit();
  }

  LRESULT SetColour(WPARAM which, uint32_t value) {
    uint32_t* const colours[] = {&colour, &border_colour, &fill_colour};
    if (which >= std::size(colours)) return colour;
    Redraw();
    return std::exchange(*colours[which], value);
  }

  void SetStyle(uint32_t wanted) {
    const FEDRAWTYPE before = DrawType();
    style = wanted;
    if (DrawType() != before) RenewSurface();
  }

  void SetBackground(const Message& message) {
    if (!Styled(VOTEXTSTYLE_PICTURE)) return;
    const PictureName name = *reinterpret_cast<const PictureName*>(message.wparam);
    CloseArt(background);
    background = {name.folder, name.file};
    background_frame = static_cast<int16_t>(message.lparam);
    if (OpenArt(background, "febgs", background_frame) && Styled(VOTEXTSTYLE_SIZETOPICTURE))
      Resize(background.shape->width, background.shape->height);
  }

  // The text

  int Length() const { return text ? static_cast<int>(std::strlen(text)) : 0; }

  // A field without a buffer of its own edits the caller's.
  char* Characters() const { return const_cast<char*>(text); }

  POINT Measure(int start, int count) const {
    KOVTEXTCONTROL measured = *this;
    if (!text) measured.text = "";
    POINT size = {};
    VOCT_Controls().GetTextControlDimensions(&measured, &size.x, &size.y, start, count);
    return size;
  }

  int WidthOf(int start, int count) const { return Measure(start, count).x; }

  void TextChanged() {
    caret = std::min(caret, Length());
    first_visible = std::min(first_visible, Length());
    if (Styled(VOTEXTSTYLE_FITWIDTH)) PostMessageA(self, kMsgFitToText, 0, 0);
  }

  void SetText(const char* wanted) {
    if (!buffer_) {
      if (wanted != text) Forget();
      text = wanted;
    } else if (wanted != text) {
      CopyTextOut(wanted, buffer_.get(), std::clamp(max_length, 0, capacity_) + 1);
    }
    TextChanged();
  }

  void Empty() {
    if (!IsField() || Length() == 0) return;
    Characters()[0] = '\0';
    TextChanged();
  }

  void RemoveAt(int index) {
    std::memmove(Characters() + index, text + index + 1, Length() - index);
    TextChanged();
  }

  bool Fits(char character) const {
    if (!text || Length() >= max_length - 1) return false;
    if (max_width == 0) return true;
    const char alone[] = {character, '\0'};
    FONT_Select(font);
    return FONT_TextWidth(kFontCurrent, alone) + FONT_TextWidth(kFontCurrent, text) < max_width;
  }

  void Insert(char character) {
    if (!character || !FE_IsInteractive() || !Fits(character) || (filter && !filter(character)))
      return;
    std::memmove(Characters() + caret + 1, text + caret, Length() - caret + 1);
    Characters()[caret++] =
        Styled(VOTEXTSTYLE_UPPERCASE) ? platform::ToUpper(character) : character;
    TextChanged();
    Play(Sound::kKey);
  }

  // Editing

  bool IsField() const { return Styled(VOTEXTSTYLE_EDIT); }
  bool IsEditing() const { return IsField() && Has(VOTEXTSTATE_FOCUS) && IsUsable(); }

  void Remember() {
    saved_ = CopyOf(text, Length());
    saved_text = saved_.get();
  }

  void Forget() {
    saved_.reset();
    saved_text = nullptr;
  }

  void Restore() {
    if (!saved_text || !text) return;
    std::strcpy(Characters(), saved_text);
    TextChanged();
  }

  void BeginEditing() {
    if (!Has(VOTEXTSTATE_FOCUS)) Remember();
    SetFocus(self);
    Set(VOTEXTSTATE_FOCUS);
  }

  void EndEditing(HWND successor) {
    Clear(VOTEXTSTATE_FOCUS);
    Forget();
    SetFocus(successor);
    if (Text* field = Find<Text>(successor)) field->Remember();
  }

  void OnFocus(bool gained) {
    Set(VOTEXTSTATE_FOCUS, gained);
    if (Styled(VOTEXTSTYLE_NOCAPTURE)) return;
    if (gained) {
      MOUSE_Hide();
      FE_RequestRedraw();
      SetCapture(self);
    } else {
      MOUSE_Show();
      ReleaseCapture();
    }
  }

  void PlaceCaret(int click) {
    const int spare = width - WidthOf(0, 0);
    if (Styled(VOTEXTSTYLE_CENTRE))
      click -= spare / 2;
    else if (Styled(VOTEXTSTYLE_RIGHT))
      click -= spare;

    first_visible = std::min(first_visible, Length());
    caret = first_visible;
    while (caret < Length() && click >= WidthOf(first_visible, caret - first_visible + 1)) ++caret;
  }

  void OnPress(POINT point) {
    if (!IsUsable()) return;
    if (IsField()) {
      if (point.x < 0 || point.y < 0 || point.x > width || point.y > height) return;
      BeginEditing();
      PlaceCaret(point.x);
    }
    if (!notify || !FE_IsInteractive()) return;
    Tell(notify, WM_LBUTTONDOWN);
    Play(Sound::kTextClick);
  }

  void OnRelease() {
    if (IsUsable() && (!IsField() || GetFocus() == self)) Tell(notify, WM_LBUTTONUP);
  }

  void OnKey(int key) {
    if (!IsEditing()) return;
    Tell(key_callback, key);
    if (!IsAlive()) return;

    if (key == VK_HOME || key == VK_END) {
      caret = key == VK_HOME ? 0 : Length();
      first_visible = 0;
    } else if (key == VK_LEFT || key == VK_RIGHT) {
      caret = std::clamp(caret + (key == VK_LEFT ? -1 : 1), 0, Length());
    } else if (key == VK_DELETE && caret < Length()) {
      RemoveAt(caret);
      Play(Sound::kKey);
    } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
      PostMessageA(self, WM_CHAR, '0' + key - VK_NUMPAD0, 0);
    }
    Set(VOTEXTSTATE_BLINK);
  }

  void OnCharacter(char character) {
    if (!IsEditing()) return;
    caret = std::min(caret, Length());
    switch (character) {
      case VK_BACK:
        if (caret > 0) RemoveAt(--caret);
        Play(Sound::kKey);
        break;
      case VK_TAB:
        if (next) Leave(VK_TAB, next);
        break;
      case VK_RETURN:
      case VK_ESCAPE: Leave(character, GRAPH_gethwnd()); break;
      default: Insert(character);
    }
  }

  void Leave(int key, HWND successor) {
    const bool accepted = !validator || !FE_IsInteractive() || Tell(validator, key);
    caret = 0;
    first_visible = 0;
    if (accepted && IsAlive()) {
      if (key == VK_ESCAPE && Styled(VOTEXTSTYLE_ESCAPERESTORES)) Restore();
      EndEditing(successor);
    }
    Play(key == VK_RETURN ? Sound::kEnter : Sound::kKey);
  }

  MemPtr<char> buffer_;
  int capacity_ = 0;
  MemPtr<char> saved_;
};

}  // namespace

Control* MakeText(const char* tag, const void* descriptor) { return Make<Text>(tag, descriptor); }

}  // namespace voct

void VOCT_SetTextNext(HWND text, HWND next) {
  const ScopedLock lock(FELOCK);
  KOVTEXTCONTROL* t = voct::Find<voct::Text>(text);
  ASSERT(t);
  if (!t) return;
  ASSERT(t->style & VOTEXTSTYLE_EDIT);
  t->next = next;
}

void VOCT_ClearText(HWND text) { SendMessageA(text, WM_CLEAR, 0, 0); }

void VOCT_ReflectTextKeys(HWND text) { USERINPUT_AddKeyReflector(text, VK_ESCAPE, VK_RIGHT); }
