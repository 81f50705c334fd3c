#pragma once

// What the fuzz targets share: a program directory made once per process and files written
// into it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "temp_dir.h"

namespace bw::fuzz {

inline void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One folder for the whole run, removed at a normal exit; a crashed run leaves it behind,
// named so it is easy to find.
inline testing::TempDir& RunDir() {
  static testing::TempDir dir("brackwater-fuzz-");
  return dir;
}
// The program directory of every Client and file of the run.
inline std::filesystem::path Home() { return RunDir().path() / "home"; }

// Makes the program directory with its folders, as the first start would.
inline void InstallHome(const std::filesystem::path& home = Home()) {
  std::error_code ec;
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    std::filesystem::create_directories(home / folder, ec);
  }
}

}  // namespace bw::fuzz
