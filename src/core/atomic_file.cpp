/*
 * Writes a sibling file named with ".new" and renames it over the target only after the write and
 * close succeeded. Later failures remove the sibling again.
 */
#include "core/atomic_file.h"

#include <fstream>
#include <system_error>

namespace bw {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  std::error_code ec;
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (!out) {
      *error = fresh.string() + " cannot be created";
      return false;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes what is still buffered, so the check below also sees errors that write did
    // not report.
    out.close();
    if (out.fail()) {
      *error = fresh.string() + " cannot be written";
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  std::filesystem::rename(fresh, file, ec);
  if (ec) {
    *error = file.string() + " cannot be replaced: " + ec.message();
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace bw
