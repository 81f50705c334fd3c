#pragma once

#include <QString>
#include <QStringList>

#include "shell/command_line.h"

namespace bw {

// Reads the program's arguments (the program's name first) with Qt's option parser and
// decides what they mean. `usage` receives the text --help prints.
CommandLine ReadCommandLine(const QStringList& arguments, QString* usage);

}  // namespace bw
