#include "history/session_log.h"

#include <string>
#include <system_error>

namespace bw {
namespace {

// A short name comes from the site file; it names one folder under "logs" and nothing else.
bool IsSafeFolderName(std::string_view name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

}  // namespace

std::string LogFileName(const LocalDate& date) { return "H." + FormatYmd(date) + ".txt"; }

std::optional<std::filesystem::path> SiteLogFolder(const std::filesystem::path& programDir, std::string_view shortName) {
  if (!IsSafeFolderName(shortName)) return std::nullopt;
  std::filesystem::path folder = programDir / "logs";
  if (!shortName.empty()) folder /= std::string(shortName);
  return folder;
}

SessionLog::SessionLog(std::filesystem::path programDir, DebugTrace& trace)
    : programDir_(std::move(programDir)), trace_(trace) {}

SessionLog::~SessionLog() { CloseLog(); }

void SessionLog::OpenDailyLog(const LocalDate& today, std::string_view shortName) {
  CloseLog();
  const auto site = SiteLogFolder(programDir_, shortName);
  if (!site) {
    trace_("Log not opened: the short name \"" + std::string(shortName) + "\" is not a folder name");
    return;
  }
  const std::filesystem::path& folder = *site;
  const auto file = folder / LogFileName(today);

  // Binary append: entries are stored byte for byte, CR LF included.
  file_ = std::fopen(file.c_str(), "ab");
  if (file_ == nullptr && !shortName.empty()) {
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);  // one level: "logs" itself must exist
    file_ = std::fopen(file.c_str(), "ab");
  }
  path_ = file_ != nullptr ? file : std::filesystem::path();
}

void SessionLog::AppendLog(std::string_view text) {
  if (file_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fwrite("\r\n", 1, 2, file_);
  std::fflush(file_);
}

void SessionLog::CloseLog() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

}  // namespace bw
