/*
 * Opens a system-information program by walking an ordered table, looking each name up on PATH and
 * starting the first one found; an empty result means it started, otherwise the caller gets a
 * message to show.
 */
#include "shell/system_info.h"

#include "core/version.h"

namespace bw {

const std::vector<SystemInfoProgram>& SystemInfoPrograms() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<SystemInfoProgram> programs = {
      {"hardinfo2", {}},
      {"hardinfo", {}},
      {"kinfocenter", {}},
      {"xfce4-about", {}},
      {"cinnamon-settings", {"info"}},
      {"gnome-control-center", {"info-overview"}},
  };
  return programs;
}

MessageBoxText SysInfoUnavailable() { return {kProgramTitle, "System Information Is Unavailable At This Time"}; }

std::optional<MessageBoxText> StartSysInfo(ProgramLauncher& launcher) {
  for (const SystemInfoProgram& program : SystemInfoPrograms()) {
    const std::string path = launcher.FindOnPath(program.name);
    if (path.empty()) continue;
    if (launcher.StartDetached(path, program.arguments)) return std::nullopt;
    break;  // the one installed would not start: say so rather than open a surprise
  }
  return SysInfoUnavailable();
}

}  // namespace bw
