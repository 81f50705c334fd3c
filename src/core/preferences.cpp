/*
 * Keeps the preferences twice: as the file's lines and as parsed values. Parse fills both from
 * text, Set changes the values and edits the matching lines in place, and Format joins the lines
 * again, so text that no known key claims passes through. Values cross between text and struct
 * through Apply and ValueOf, which must accept and produce the same forms, because Parse feeds a
 * default from ValueOf back into Apply.
 */
#include "core/preferences.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/key_value_lines.h"
#include "core/rule_files.h"

namespace bw {
namespace {

constexpr std::string_view kLimitKey = "main-window-limit";
constexpr std::string_view kEchoKey = "echo-colour";
constexpr std::string_view kFontKey = "font-points";
constexpr std::string_view kHistoryKey = "history-memory-mb";
// The keys are in lower case because SplitKeyValue lowers what it reads before the comparison.
// Their order here is the order in which Set appends missing lines. A new key needs an entry here
// and a branch in both Apply and ValueOf.
constexpr std::string_view kKeys[] = {kLimitKey, kEchoKey, kFontKey, kHistoryKey};

// A whole decimal number in [low, high], nothing else on the line.
bool ParseWhole(std::string_view text, std::size_t low, std::size_t high, std::size_t* out) {
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring the end of the text refuses trailing characters such as "3500x"; a number too large
  // for the type is refused through ec. On failure `out` keeps its value.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

bool ParsePoints(std::string_view text, double* out) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  // Written as a negated range so that NaN, which from_chars can read and which fails both
  // comparisons, is refused as well.
  if (!(value >= Preferences::kMinFontPoints && value <= Preferences::kMaxFontPoints)) return false;
  *out = value;
  return true;
}

bool ParseColour(std::string_view text, std::optional<Rgb>* out) {
  if (AsciiLowerCase(text) == "classic") {
    out->reset();
    return true;
  }
  // Exactly seven characters are needed, so short forms such as "#FFF" fail. The end test below
  // makes sure all six digits were hexadecimal.
  if (text.size() != 7 || text.front() != '#') return false;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
  if (ec != std::errc() || end != text.data() + 7) return false;
  *out = static_cast<Rgb>(value);
  return true;
}

// Applies one known key; false when the value is not one the key takes.
bool Apply(Preferences& p, std::string_view key, std::string_view value) {
  if (key == kLimitKey) {
    return ParseWhole(value, Preferences::kMinMainWindowLimit, Preferences::kMaxMainWindowLimit, &p.mainWindowLimit);
  }
  if (key == kEchoKey) return ParseColour(value, &p.echoColour);
  if (key == kFontKey) return ParsePoints(value, &p.fontPoints);
  // Whatever is not matched above is taken as the history key, so callers must pass a known key,
  // as Parse ensures with IsKnown.
  return ParseWhole(value, Preferences::kMinHistoryMemoryMb, Preferences::kMaxHistoryMemoryMb, &p.historyMemoryMb);
}

std::string FormatPoints(double points) {
  char text[32];
  // %g drops trailing zeros, so 12.0 is written as 12, and between 6 and 48 it uses no exponent, a
  // form ParsePoints would not take.
  std::snprintf(text, sizeof text, "%g", points);
  return text;
}

std::string ValueOf(const Preferences& p, std::string_view key) {
  if (key == kLimitKey) return std::to_string(p.mainWindowLimit);
  if (key == kEchoKey) return FormatEchoColour(p.echoColour);
  if (key == kFontKey) return FormatPoints(p.fontPoints);
  return std::to_string(p.historyMemoryMb);
}

bool IsKnown(std::string_view key) {
  for (std::string_view k : kKeys) {
    if (k == key) return true;
  }
  return false;
}

}  // namespace

std::string FormatEchoColour(std::optional<Rgb> colour) {
  if (!colour) return "classic";
  // Seven characters and the closing NUL fill this exactly; each colour part is masked to 0..255
  // and so takes two digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(*colour), GreenOf(*colour), BlueOf(*colour));
  return text;
}

// Starts from the defaults and goes through the lines in order, so the last line for a key
// decides. With "font-points=12" followed by "font-points=99", the second exceeds 48 and the size
// returns to 9.75, not 12.
void PreferencesFile::Parse(std::string_view content, const TraceFn& trace) {
  lines_ = SplitFileLines(content);
  preferences_ = Preferences{};
  for (const std::string& line : lines_) {
    std::string key, value;
    if (!SplitKeyValue(line, &key, &value) || !IsKnown(key)) continue;
    Preferences tried = preferences_;
    if (Apply(tried, key, value)) {
      preferences_ = tried;
    } else {
      // A later good line for the same key still counts; a bad one leaves the default.
      Apply(preferences_, key, ValueOf(Preferences{}, key));
      trace("Preferences: bad value \"" + value + "\" for " + key + "; the default " + ValueOf(Preferences{}, key) +
            " is used");
    }
  }
}

void PreferencesFile::Load(const std::filesystem::path& file, const TraceFn& trace) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    lines_.clear();
    preferences_ = Preferences{};
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    trace("Preferences " + file.string() + " cannot be read; the defaults are used");
    preferences_ = Preferences{};
    return;
  }
  std::ostringstream content;
  content << in.rdbuf();
  Parse(content.str(), trace);
}

// Every line gets CR LF, whatever line end it was read with.
std::string PreferencesFile::Format() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool PreferencesFile::Save(const std::filesystem::path& file, const TraceFn& trace) const {
  return WriteFileAtomically(file, Format(), [&](std::string_view m) { trace("Preferences not saved: " + std::string(m)); });
}

// Rewrites a known key's line even when its value is now the default, since the old line would
// otherwise bring back the old choice at the next load. The whole line is replaced, so "
// Font-Points = 12" set to 14 becomes "font-points=14".
void PreferencesFile::Set(const Preferences& preferences) {
  const Preferences defaults;
  for (std::string_view key : kKeys) {
    const std::string value = ValueOf(preferences, key);
    bool written = false;
    for (std::string& line : lines_) {
      std::string k, v;
      if (!SplitKeyValue(line, &k, &v) || k != key) continue;
      line = std::string(key) + "=" + value;  // every copy of a repeated key says the same
      written = true;
    }
    // A choice left at its default needs no line; one the player made gets its own.
    if (!written && value != ValueOf(defaults, key)) lines_.push_back(std::string(key) + "=" + value);
  }
  preferences_ = preferences;
}

}  // namespace bw
