#include "braxd/pages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display.h"

namespace braxd {

Pages::~Pages() { TakeBack(); }

void Pages::Create(int width, int height, int count) {
  TakeBack();
  width_ = width;
  height_ = height;
  pages_.assign(count, std::vector<uint16_t>(width * height));
}

BRAXELLOCK Pages::Page(int page) {
  if (pages_.empty() || (page != braxel::kFrontPage && page != braxel::kBackPage)) return {};
  auto& pixels = pages_[page == braxel::kBackPage && pages_.size() > 1];
  if (pixels.data() == lent_) TakeBack();
  return {pixels.data(), width_ * int{sizeof pixels[0]}, TEXTURE_RGB_565, width_, height_};
}

void Pages::Flip() {
  if (pages_.empty()) return;
  std::rotate(pages_.begin(), pages_.begin() + 1, pages_.end());
  // Nothing draws on the front page until someone asks for it, and a single page is always the
  // one drawn on.
  Show(pages_.size() > 1);
}

void Pages::ShowFront() { Show(false); }

void Pages::Show(bool lend) {
  if (pages_.empty()) return;
  const std::vector<uint16_t>* shown = &pages_.front();
  if (!gamma_table_.empty()) {
    corrected_.resize(shown->size());
    std::ranges::transform(*shown, corrected_.begin(), [&](uint16_t p) { return gamma_table_[p]; });
    shown = &corrected_;
    lend = false;  // the corrected copy is made again for the next frame
  }
  if (lend) {
    lent_ = shown->data();
    platform::PresentPage(lent_, width_, height_);
  } else {
    lent_ = nullptr;
    platform::PresentFrame(shown->data(), width_, height_, width_ * sizeof(uint16_t));
  }
}

// The display copies the page that it shows, so that the page may change.
void Pages::TakeBack() { platform::KeepPresentedPage(std::exchange(lent_, nullptr)); }

void Pages::SetGamma(float gamma) {
  gamma_table_.clear();
  if (!(gamma > 0) || gamma == 1) return;
  const auto ramp = [gamma](int top) {
    std::vector<int> levels;
    for (int level = 0; level <= top; ++level)
      levels.push_back(std::lround(top * std::pow(1.0 * level / top, 1.0 / gamma)));
    return levels;
  };
  const auto five_bits = ramp(31), six_bits = ramp(63);
  for (int red : five_bits)
    for (int green : six_bits)
      for (int blue : five_bits) gamma_table_.push_back(red << 11 | green << 5 | blue);
}

}  // namespace braxd
