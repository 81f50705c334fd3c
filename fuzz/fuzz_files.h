#pragma once

// What the fuzz targets share: a program directory made once per process and files written
// into it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace bw::fuzz {

inline void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder under the system's temporary folder for the whole run, removed at a normal
// exit; a crashed run leaves it behind, named so it is easy to find.
class RunFolder {
 public:
  RunFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("brackwater-fuzz-" + std::to_string(rd()));
      std::error_code ec;
      if (std::filesystem::create_directory(path_, ec)) break;
    }
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline RunFolder& RunDir() {
  static RunFolder dir;
  return dir;
}
// The program directory of every Client and file of the run.
inline std::filesystem::path Home() { return RunDir().path() / "home"; }

// Makes the program directory with its folders, as the first start would.
inline void InstallHome() {
  std::error_code ec;
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    std::filesystem::create_directories(Home() / folder, ec);
  }
}

}  // namespace bw::fuzz
