/*
 * Gives a test its own randomly numbered directory on disk, which lasts as long as the object
 * does.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace bw::testing {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "brackwater-test-") {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / (prefix + std::to_string(rd()));
      std::error_code ec;
      // False when the directory already exists, so another number is drawn.
      if (std::filesystem::create_directory(path_, ec)) break;
    }
  }
  ~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bw::testing
