#include "sites/site_file.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/numeric_value.h"
#include "core/text.h"

namespace bw {
namespace {

constexpr std::string_view kSiteKey = "SITE=";
constexpr std::string_view kEndLine = "#";
constexpr std::size_t kKeyLength = 5;

// A line ends at CR LF or at a lone CR; a lone LF belongs to the line. A last line without
// an ending still counts, an ending at the very end opens no empty line after it.
std::vector<std::string_view> SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '\r') continue;
    lines.push_back(content.substr(start, i - start));
    if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

// The value of a key line: everything after its five-character key, whatever the key says.
std::string Value(std::string_view line) {
  return line.size() > kKeyLength ? std::string(line.substr(kKeyLength)) : std::string();
}

std::int32_t PortValue(std::string_view line) { return ToInt32(NumericValue(Value(line))); }

// Reads one record whose "SITE=" line has just been taken; `next` moves past what it uses.
SiteRecord ReadRecord(const std::vector<std::string_view>& lines, std::size_t& next, const SiteFileTrace& trace) {
  SiteRecord site;
  site.name = Value(lines[next - 1]);
  auto take = [&](auto&& store) {
    if (next >= lines.size()) return false;
    store(lines[next++]);
    return true;
  };
  // The six lines after "SITE=" are taken by position; only "SITE=" itself is ever compared.
  const bool complete = take([&](std::string_view l) { site.shortName = Value(l); }) &&
                        take([&](std::string_view l) { site.host = Value(l); }) &&
                        take([&](std::string_view l) { site.altHost = Value(l); }) &&
                        take([&](std::string_view l) { site.port = PortValue(l); }) &&
                        take([&](std::string_view l) { site.altPort = PortValue(l); }) &&
                        take([&](std::string_view l) { site.initString = Value(l); });
  // The SDSC= line is read for its place only, but a "#" standing there still ends the record.
  bool ended = false;
  if (!complete || !take([&](std::string_view l) { ended = l == kEndLine; })) {
    trace("Site file: site \"" + site.name + "\" ends before its SDSC= line; the missing fields are left empty");
    return site;
  }
  while (!ended && next < lines.size()) {
    const std::string_view line = lines[next++];
    if (line == kEndLine) {
      ended = true;
    } else {
      site.description.append(line);
      site.description.append(kCrLf);
    }
  }
  // The writer ends the description with CR LF of its own; a lone CR LF is all an empty
  // description leaves, and it stays.
  if (site.description.size() > kCrLf.size()) site.description.resize(site.description.size() - kCrLf.size());
  return site;
}

SiteList ParseSites(std::string_view content, const SiteFileTrace& trace) {
  const auto lines = SplitLines(content);
  SiteList sites;
  std::size_t next = 0;
  while (next < lines.size()) {
    // Case-sensitive on purpose: "site=" is text between records.
    if (!lines[next++].starts_with(kSiteKey)) continue;
    sites.push_back(ReadRecord(lines, next, trace));
  }
  return sites;
}

bool CreateEmptyIfMissing(const std::filesystem::path& file, const SiteFileTrace& trace) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  if (ec) {
    trace("Site file " + file.string() + " cannot be looked up: " + ec.message());
    return false;
  }
  if (exists) return true;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    trace("Site file " + file.string() + " cannot be created");
    return false;
  }
  return true;
}

// The whole file, or nothing when it is not a readable plain file.
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) content.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return content;
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.append(value);
  out.append(kCrLf);
}

std::string FormatSites(const SiteList& list) {
  std::string out;
  for (const SiteRecord& site : list) {
    AppendLine(out, kSiteKey, site.name);
    AppendLine(out, "SSNA=", site.shortName);
    AppendLine(out, "SDNS=", site.host);
    AppendLine(out, "SDNA=", site.altHost);
    AppendLine(out, "SDP_=", std::to_string(site.port));
    AppendLine(out, "SAP_=", std::to_string(site.altPort));
    AppendLine(out, "STRI=", site.initString);
    AppendLine(out, "SDSC=", "");
    // The description's own line breaks are CR LF already; one more ends its last line.
    AppendLine(out, site.description, "");
    AppendLine(out, kEndLine, "");
  }
  return out;
}

}  // namespace

std::filesystem::path SiteFilePath(const std::filesystem::path& programDir) { return programDir / "CONN.VOR"; }

void LoadSiteList(const std::filesystem::path& file, SiteList& list, const SiteFileTrace& trace) {
  if (!CreateEmptyIfMissing(file, trace)) return;
  const auto content = ReadAll(file);
  if (!content) {
    trace("Site file " + file.string() + " cannot be read");
    return;
  }
  list = ParseSites(*content, trace);
}

bool SaveSiteList(const std::filesystem::path& file, const SiteList& list, const SiteFileTrace& trace) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
  if (!out) {
    trace("Site file " + fresh.string() + " cannot be created; " + file.string() + " is unchanged");
    return false;
  }
  const std::string content = FormatSites(list);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  std::error_code ec;
  if (out.fail()) {
    trace("Site file " + fresh.string() + " cannot be written; " + file.string() + " is unchanged");
    std::filesystem::remove(fresh, ec);
    return false;
  }
  std::filesystem::rename(fresh, file, ec);
  if (ec) {
    trace("Site file " + file.string() + " cannot be replaced: " + ec.message());
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace bw
