#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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
// every entry is written through to the file as it comes, so a crash loses nothing that was
// logged. A write that fails (a full disk, a size limit) takes back whatever part of its
// entry reached the file, so the log holds whole entries only; the failure is traced and
// noticed once, and the entries lost until writing works again are counted and traced then.
class SessionLog {
 public:
  // Tells the player, without waiting for them, that the log has stopped being written.
  using NoticeFn = std::function<void(const std::string&)>;

  SessionLog(std::filesystem::path programDir, DebugTrace& trace, NoticeFn notice = {});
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

  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  bool WriteEntry(std::string_view text, int* error);

  std::filesystem::path programDir_;
  DebugTrace& trace_;
  NoticeFn notice_;
  int fd_ = -1;
  std::filesystem::path path_;
  std::uint64_t lostEntries_ = 0;  // since the last write that failed
  bool failureNoticed_ = false;    // the player has been told once this run
};

}  // namespace bw
