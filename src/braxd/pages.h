// The display pages, and showing the front one.
#pragma once

#include <vector>

#include "braxd/driver.h"

namespace braxd {

class Pages {
 public:
  Pages() = default;
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;
  ~Pages();

  // Makes black pages of that size; a count of 0 gives the memory back.
  void Create(int width, int height, int count);

  // No pixels for kNoPage, or before there are pages. The pixels may be changed.
  BRAXELLOCK Page(int page);

  // The back page becomes the front one, and the oldest the new back page. Of two pages or more,
  // the front one is shown where it lies until it is asked for again.
  void Flip();
  // Shows a copy of the front page, which may go on changing.
  void ShowFront();

  // Brightens what is shown above 1 and darkens it below; the pages keep their values.
  void SetGamma(float gamma);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::vector<uint16_t>> pages_;  // front, back, and the one in waiting
  std::vector<uint16_t> gamma_table_;         // for each pixel value; empty at a gamma of 1
  std::vector<uint16_t> corrected_;
  const uint16_t* lent_ = nullptr;  // the page that the display shows without a copy
  void Show(bool lend);
  void TakeBack();
};

}  // namespace braxd
