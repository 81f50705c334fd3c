#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class SiteEncoding { kWindows1252, kUtf8 };

// What a player turns on per site beyond the plain telnet of the site file. The defaults are
// that plain telnet: a site without a section behaves exactly as before.
struct SiteOptions {
  SiteEncoding encoding = SiteEncoding::kWindows1252;
  bool tls = false;
  std::string pin;  // SHA-256 fingerprint of a certificate trusted for this site: 64 hex digits, lower case
  bool compress = false;
  bool gmcp = false;
  bool naws = false;  // tell the server the main window's size in characters
  char macroPrefix = '@';
  bool fullColour = false;  // colours=full: 256-colour, truecolour, backgrounds, underline, inverse
  bool operator==(const SiteOptions&) const = default;
};

// Whether `c` may start macro calls: any printable character but the statement mark, the
// command separator and the escape.
bool IsValidMacroPrefix(char c);
// A fingerprint as 64 hex digits in lower case, or "" when `text` is not one.
std::string NormalizePin(std::string_view text);

// site-options.txt in the program directory: a section "[short name]" per site, "key=value"
// lines, "#" comments. It is kept beside the site file, which other programs read by line
// position. Lines and keys this program does not know survive a save as they were.
class SiteOptionsFile {
 public:
  using Trace = std::function<void(std::string_view)>;

  static std::filesystem::path PathIn(const std::filesystem::path& programDir) {
    return programDir / "site-options.txt";
  }

  // A missing file is an empty one. A bad value is traced and its default used.
  void Load(const std::filesystem::path& file, const Trace& trace);
  // Written atomically; false with a trace line when that fails.
  bool Save(const std::filesystem::path& file, const Trace& trace) const;

  SiteOptions Get(std::string_view shortName) const;
  void Set(std::string_view shortName, const SiteOptions& options);

  // The text Save writes.
  std::string Format() const;
  void Parse(std::string_view content, const Trace& trace);

 private:
  struct Section {
    std::string name;                // "" for the lines before the first section
    std::vector<std::string> lines;  // as read, without their line ends
    SiteOptions options;
  };
  Section* Find(std::string_view name);
  const Section* Find(std::string_view name) const;

  std::vector<Section> sections_;
};

}  // namespace bw
