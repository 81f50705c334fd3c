/*
 * Reads, edits and writes an options file made of [short name] sections with key=value lines.
 * Parse keeps the text of each line beside the options decoded from it, so Format can write back
 * comments and unknown keys as they were read. Get answers from the decoded options; Set changes
 * both the lines and the options, which must stay in agreement. Load fills the sections, and
 * changes reach the disk only through Save.
 */
#include "sites/site_options.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/key_value_lines.h"
#include "core/rule_files.h"

namespace bw {
namespace {

// Parse applies only keys listed here, and Set writes them in this order. A new key also needs a
// branch in Apply and in ValueOf, which treats any key it does not test for as the macro prefix.
constexpr std::string_view kKeys[] = {"encoding", "tls", "pin", "compress", "gmcp", "macro-prefix", "naws", "colours"};

bool IsSectionLine(std::string_view line, std::string* name) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  *name = std::string(line.substr(1, line.size() - 2));
  return true;
}

// Leaves *on untouched when the word is not recognised, so the option keeps its earlier value.
bool ParseSwitch(std::string_view value, bool* on) {
  const std::string v = AsciiLowerCase(value);
  if (v == "on" || v == "yes" || v == "true" || v == "1") *on = true;
  else if (v == "off" || v == "no" || v == "false" || v == "0") *on = false;
  else return false;
  return true;
}

// Applies one known key; false when the value is not one the key takes.
bool Apply(SiteOptions& o, std::string_view key, std::string_view value) {
  if (key == "encoding") {
    const std::string v = AsciiLowerCase(value);
    if (v == "utf-8" || v == "utf8") o.encoding = SiteEncoding::kUtf8;
    else if (v == "windows-1252" || v == "cp1252") o.encoding = SiteEncoding::kWindows1252;
    else return false;
    return true;
  }
  if (key == "tls") return ParseSwitch(value, &o.tls);
  if (key == "compress") return ParseSwitch(value, &o.compress);
  if (key == "gmcp") return ParseSwitch(value, &o.gmcp);
  if (key == "naws") return ParseSwitch(value, &o.naws);
  if (key == "pin") {
    if (value.empty()) {
      o.pin.clear();
      return true;
    }
    // A rejected text leaves the pin empty, and the false result makes Parse trace it.
    o.pin = NormalizePin(value);
    return !o.pin.empty();
  }
  if (key == "colours") {
    const std::string v = AsciiLowerCase(value);
    if (v == "full") o.fullColour = true;
    else if (v == "classic") o.fullColour = false;
    else return false;
    return true;
  }
  if (key == "macro-prefix") {
    if (value.size() != 1 || !IsValidMacroPrefix(value[0])) return false;
    o.macroPrefix = value[0];
    return true;
  }
  return false;
}

std::string ValueOf(const SiteOptions& o, std::string_view key) {
  if (key == "encoding") return o.encoding == SiteEncoding::kUtf8 ? "utf-8" : "windows-1252";
  if (key == "tls") return o.tls ? "on" : "off";
  if (key == "compress") return o.compress ? "on" : "off";
  if (key == "gmcp") return o.gmcp ? "on" : "off";
  if (key == "naws") return o.naws ? "on" : "off";
  if (key == "pin") return o.pin;
  if (key == "colours") return o.fullColour ? "full" : "classic";
  return std::string(1, o.macroPrefix);
}

}  // namespace

// Accepts printable ASCII from '!' (33) to '~' (126) except the three characters named; bytes
// above 127 fail whether char is signed or not.
bool IsValidMacroPrefix(char c) { return c > ' ' && c < 127 && c != '#' && c != ';' && c != '\\'; }

// A pin is exactly 64 hex digits, returned in lower case; anything else, separators included,
// gives an empty text.
std::string NormalizePin(std::string_view text) {
  if (text.size() != 64) return {};
  std::string out = AsciiLowerCase(text);
  for (char c : out) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return out;
}

void SiteOptionsFile::Parse(std::string_view content, const Trace& trace) {
  sections_.clear();
  // An unnamed section takes the lines before the first header, so sections_.back() is valid from
  // the first line on.
  sections_.push_back({});
  for (std::string& line : SplitFileLines(content)) {
    std::string name, key, value;
    if (IsSectionLine(line, &name)) {
      sections_.push_back({name, {}, {}});
    } else if (SplitKeyValue(line, &key, &value) && !sections_.back().name.empty()) {
      // An unknown key is not reported; its line is still kept below.
      const bool known = std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
      SiteOptions& options = sections_.back().options;
      if (known && !Apply(options, key, value)) {
        trace("Site options [" + sections_.back().name + "]: bad value \"" + value + "\" for " + key +
              "; the default is used");
      }
    }
    // Runs for headers too: a header has just opened its section and becomes that section's first
    // line. The move must come after the line has been examined.
    sections_.back().lines.push_back(std::move(line));
  }
}

void SiteOptionsFile::Load(const std::filesystem::path& file, const Trace& trace) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    sections_.clear();
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    trace("Site options " + file.string() + " cannot be read");
    return;
  }
  std::ostringstream content;
  content << in.rdbuf();
  Parse(content.str(), trace);
}

std::string SiteOptionsFile::Format() const {
  std::string out;
  for (const Section& section : sections_) {
    for (const std::string& line : section.lines) {
      out += line;
      out += "\r\n";
    }
  }
  return out;
}

bool SiteOptionsFile::Save(const std::filesystem::path& file, const Trace& trace) const {
  return WriteFileAtomically(file, Format(), [&](std::string_view m) { trace("Site options not saved: " + std::string(m)); });
}

SiteOptionsFile::Section* SiteOptionsFile::Find(std::string_view name) {
  for (Section& section : sections_) {
    // Unnamed sections never match, so looking up an empty name finds nothing. When a header is
    // repeated, the first section is the one used.
    if (!section.name.empty() && section.name == name) return &section;
  }
  return nullptr;
}

const SiteOptionsFile::Section* SiteOptionsFile::Find(std::string_view name) const {
  // The other overload modifies nothing, so dropping const here changes no section.
  return const_cast<SiteOptionsFile*>(this)->Find(name);
}

SiteOptions SiteOptionsFile::Get(std::string_view shortName) const {
  const Section* section = Find(shortName);
  return section != nullptr ? section->options : SiteOptions{};
}

void SiteOptionsFile::Set(std::string_view shortName, const SiteOptions& options) {
  if (shortName.empty()) return;
  Section* section = Find(shortName);
  if (section == nullptr) {
    if (options == SiteOptions{}) return;  // nothing to say about this site
    // Keeps the unnamed leading section in front, as Parse does, when no file was loaded.
    if (sections_.empty()) sections_.push_back({});
    sections_.push_back({std::string(shortName), {"[" + std::string(shortName) + "]"}, {}});
    section = &sections_.back();
  }
  // Lines already present are rewritten even when the value is the default; a missing key gets a
  // line only when its value differs from the default.
  const SiteOptions defaults;
  for (std::string_view key : kKeys) {
    const std::string value = ValueOf(options, key);
    bool written = false;
    for (std::string& line : section->lines) {
      std::string k, v;
      if (!SplitKeyValue(line, &k, &v) || k != key) continue;
      line = std::string(key) + "=" + value;  // the last one counts when a key repeats
      written = true;
    }
    if (!written && value != ValueOf(defaults, key)) section->lines.push_back(std::string(key) + "=" + value);
  }
  section->options = options;
}

}  // namespace bw
