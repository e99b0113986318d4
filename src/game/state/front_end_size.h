// The front end is laid out for this size, and scaled to the display.
#pragma once

constexpr int kFrontEndWidth = 640;
constexpr int kFrontEndHeight = 480;
