// Places and sizes of the windows are kept in twips, as they were designed: 15 twips to a pixel.
#pragma once

#include <QRect>

namespace nv {

inline constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// left, top, width, height in twips.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

}  // namespace nv
