#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bw {

// Starting another program of the desktop.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // The full path of the executable `name` on PATH, or an empty text when there is none.
  virtual std::string FindOnPath(const std::string& name) = 0;
  // Starts the program in a process of its own without waiting for it; false when it did not start.
  virtual bool StartDetached(const std::string& path, const std::vector<std::string>& arguments) = 0;
};

// A system-information program of a Linux desktop and the arguments that open its overview.
struct SystemInfoProgram {
  std::string name;
  std::vector<std::string> arguments;
};

// The known programs in the order they are tried. The dedicated tools come first (whoever has
// one installed chose it), then the desktops' own pages; GNOME's settings come last because
// they refuse to run outside GNOME.
const std::vector<SystemInfoProgram>& SystemInfoPrograms();

// A message box with an OK button.
struct MessageBoxText {
  std::string title;
  std::string text;
};

// What the user sees when no system-information program could be started.
MessageBoxText SysInfoUnavailable();

// "&System Info...": starts the first known program found on PATH. When none is installed, or
// the one found does not start, returns the message the user sees instead.
std::optional<MessageBoxText> StartSysInfo(ProgramLauncher& launcher);

}  // namespace bw
