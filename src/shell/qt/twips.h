#pragma once

#include <QScreen>
#include <QWidget>

namespace bw {

// Lengths of the window design are in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
inline int TwipsToPixels(const QWidget* on, int twips) {
  const QScreen* screen = on != nullptr ? on->screen() : nullptr;
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
  return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

// Places a widget in its parent at a position and size given in twips.
inline void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsToPixels(widget, left), TwipsToPixels(widget, top), TwipsToPixels(widget, width),
                      TwipsToPixels(widget, height));
}

}  // namespace bw
