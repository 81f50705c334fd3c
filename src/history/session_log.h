#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/local_date.h"
#include "output/debug_trace.h"

namespace bw {

// "H." + yyyymmdd + ".txt"
std::string LogFileName(const LocalDate& date);

// The folder holding a site's logs: "logs" itself for an empty short name, else its
// sub-folder of that name. Nothing for a short name that is not one plain folder name.
std::optional<std::filesystem::path> SiteLogFolder(const std::filesystem::path& programDir, std::string_view shortName);

// The daily log of the current site. Entries are text followed by CR LF, byte for byte, and
// every entry is flushed as it is written, so a crash loses nothing that was logged.
class SessionLog {
 public:
  SessionLog(std::filesystem::path programDir, DebugTrace& trace);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Closes any open log, then opens (creating when missing) today's file of the site for
  // appending. When that fails the site's folder under "logs" is created and the open tried
  // once more; if that fails too, no log is open.
  void OpenDailyLog(const LocalDate& today, std::string_view shortName);
  // Does nothing while no log is open.
  void AppendLog(std::string_view text);
  void CloseLog();

  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path programDir_;
  DebugTrace& trace_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace bw
