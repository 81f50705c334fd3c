#include "shell/qt/qt_program_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace bw {

std::string QtProgramLauncher::FindOnPath(const std::string& name) {
  const QString path = QStandardPaths::findExecutable(QString::fromStdString(name));
  return QFile::encodeName(path).toStdString();
}

bool QtProgramLauncher::StartDetached(const std::string& path, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args.append(QString::fromStdString(a));
  // No shell between us and the program: the arguments reach it as they are.
  return QProcess::startDetached(QFile::decodeName(path.c_str()), args);
}

}  // namespace bw
