#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rgb.h"
#include "core/trace_fn.h"

namespace bw {

// The player's choices about the window. Every default is the classic behaviour, so a player
// who never opens the dialog sees the program exactly as it always was.
struct Preferences {
  static constexpr std::size_t kClassicMainWindowLimit = 3500;
  static constexpr std::size_t kMinMainWindowLimit = 1000;
  static constexpr std::size_t kMaxMainWindowLimit = 2'000'000;
  static constexpr double kClassicFontPoints = 9.75;
  static constexpr double kMinFontPoints = 6;
  static constexpr double kMaxFontPoints = 48;
  static constexpr std::size_t kMinHistoryMemoryMb = 16;
  static constexpr std::size_t kMaxHistoryMemoryMb = 65536;

  std::size_t mainWindowLimit = kClassicMainWindowLimit;  // characters kept in the main window
  std::optional<Rgb> echoColour;                          // none: echoes in the window's colour
  double fontPoints = kClassicFontPoints;                 // the output windows' font size
  std::size_t historyMemoryMb = 1024;                     // the session history's memory cap

  bool operator==(const Preferences&) const = default;
};

// preferences.txt in the program directory: "key=value" lines and "#" comments. Written only
// when the player saves; comments, blank lines and keys this program does not know survive a
// save as they were, and a known key keeps its place.
class PreferencesFile {
 public:
  static constexpr std::string_view kFileName = "preferences.txt";
  static std::filesystem::path PathIn(const std::filesystem::path& programDir) { return programDir / kFileName; }

  // A missing file gives the defaults. A bad value is traced and its default used.
  void Load(const std::filesystem::path& file, const TraceFn& trace);
  // Written atomically; false with a trace line when that fails.
  bool Save(const std::filesystem::path& file, const TraceFn& trace) const;

  const Preferences& Get() const { return preferences_; }
  void Set(const Preferences& preferences);

  // The text Save writes, and its reading.
  std::string Format() const;
  void Parse(std::string_view content, const TraceFn& trace);

 private:
  std::vector<std::string> lines_;  // as read or set, without their line ends
  Preferences preferences_;
};

// "#RRGGBB" for a colour; "classic" for none.
std::string FormatEchoColour(std::optional<Rgb> colour);

}  // namespace bw
