#pragma once

#include "shell/system_info.h"

namespace bw {

// Finds programs on PATH and starts them detached, as the desktop would.
class QtProgramLauncher : public ProgramLauncher {
 public:
  std::string FindOnPath(const std::string& name) override;
  bool StartDetached(const std::string& path, const std::vector<std::string>& arguments) override;
};

}  // namespace bw
