#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace bw {

// The program's emblem at the sizes drawn for it; the desktop takes the nearest.
inline QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {48, 64, 128, 256}) icon.addFile(QString(":/brackwater/icons/%1x%1/brackwater.png").arg(size));
  return icon;
}

// The same emblem as the about box's 35 by 34 picture.
inline QPixmap AboutPicture() { return QPixmap(":/brackwater/brackwater-35x34.png"); }

}  // namespace bw
