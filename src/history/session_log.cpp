/*
 * Appends session text to a dated file under "logs" through a file descriptor. OpenDailyLog closes
 * the log in use, then sets fd_ and path_ together; AppendLog hands each text to WriteEntry and
 * keeps count of the failures. A negative fd_ means no log is open, and AppendLog then drops the
 * text without counting it. The trace hears of the first loss in a row and of the total later,
 * while the notice is given once for opening and writing together.
 */
#include "history/session_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  // An empty short name passes the check above and leaves "logs" itself as the folder.
  if (!shortName.empty()) folder /= std::string(shortName);
  return folder;
}

SessionLog::SessionLog(std::filesystem::path programDir, DebugTrace& trace, NoticeFn notice)
    : programDir_(std::move(programDir)), trace_(trace), notice_(std::move(notice)) {}

SessionLog::~SessionLog() { CloseLog(); }

void SessionLog::OpenDailyLog(const LocalDate& today, std::string_view shortName) {
  // Done before the name is checked, so a refused name leaves no log open rather than the previous
  // one.
  CloseLog();
  const auto site = SiteLogFolder(programDir_, shortName);
  if (!site) {
    trace_("Log not opened: the short name \"" + std::string(shortName) + "\" is not a folder name");
    return;
  }
  const std::filesystem::path& folder = *site;
  const auto file = folder / LogFileName(today);

  // Appended byte for byte, CR LF included; unbuffered, so each entry is in the file at once.
  const auto open = [&file] { return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644); };
  fd_ = open();
  // errno is saved at once, because later calls may overwrite it before the reason is put into
  // words.
  int openError = errno;
  // Tried after any failure, not just a missing folder. The result of create_directory is not
  // looked at: if it failed, the second open fails too and gives the reason.
  if (fd_ < 0 && !shortName.empty()) {
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);  // one level: "logs" itself must exist
    fd_ = open();
    openError = errno;
  }
  path_ = fd_ >= 0 ? file : std::filesystem::path();
  if (fd_ >= 0) return;
  const std::string reason = std::strerror(openError);
  trace_("Log " + file.string() + " cannot be opened: " + reason);
  if (!failureNoticed_ && notice_) {
    failureNoticed_ = true;
    notice_("The session log cannot be opened (" + reason + "): " + file.string() +
            ". The session goes on without a log.");
  }
}

// Writes the entry whole or not at all; on failure `error` holds the reason.
bool SessionLog::WriteEntry(std::string_view text, int* error) {
  // The size before writing is the length to which a torn entry is cut back.
  struct stat before {};
  if (::fstat(fd_, &before) != 0) {
    *error = errno;
    return false;
  }
  // Text and line end share one buffer, so they normally reach the file in a single write.
  std::string entry;
  entry.reserve(text.size() + 2);
  entry.append(text);
  entry.append("\r\n");
  std::size_t done = 0;
  // A write may take only a part: of a 12-byte entry it may accept 8, and the next round offers
  // the other 4. An interrupted call is simply repeated.
  while (done < entry.size()) {
    const ssize_t n = ::write(fd_, entry.data() + done, entry.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      // A torn entry would join the next one: the file goes back to where this one began.
      if (done > 0 && ::ftruncate(fd_, before.st_size) != 0) {
        trace_("Log " + path_.string() + ": a part of an entry could not be taken back: " + std::strerror(errno));
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SessionLog::AppendLog(std::string_view text) {
  if (fd_ < 0) return;
  int error = 0;
  if (WriteEntry(text, &error)) {
    if (lostEntries_ > 0) {
      trace_("Log " + path_.string() + " is written again; " + std::to_string(lostEntries_) +
             (lostEntries_ == 1 ? " entry was" : " entries were") + " lost");
      lostEntries_ = 0;
    }
    return;
  }
  // The count rises on every loss, but only the first of a row, when it was still 0, goes on to
  // the messages below.
  if (lostEntries_++ > 0) return;  // told already; counting
  const std::string reason = std::strerror(error);
  trace_("Log " + path_.string() + " cannot be written: " + reason + "; entries are lost until it can");
  // OpenDailyLog sets the same flag, so a notice given there silences this one.
  if (!failureNoticed_ && notice_) {
    failureNoticed_ = true;
    notice_("The session log cannot be written (" + reason + "). The session goes on; what is lost is counted in the debug trace.");
  }
}

// Also run by the destructor and before each opening; a second call does nothing. Losses are
// reported while path_ still names the file, and the count starts again at 0 for the next log.
void SessionLog::CloseLog() {
  if (fd_ < 0) return;
  if (lostEntries_ > 0) {
    trace_("Log " + path_.string() + " closed; " + std::to_string(lostEntries_) +
           (lostEntries_ == 1 ? " entry was" : " entries were") + " lost");
    lostEntries_ = 0;
  }
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace bw
