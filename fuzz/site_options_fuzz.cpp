// The input as the site options file: parsed, formatted and parsed again (the second text
// and every site's options must be what the first gave); then each site's options set to
// others chosen by the input, and the file read back must give those options.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "sites/site_options.h"

namespace {

void Check(bool holds, const char* what, const std::string& site = "") {
  if (holds) return;
  std::fprintf(stderr, "site options round trip: %s [%s]\n", what, site.c_str());
  std::abort();
}

// The names of the sections, read independently of the parser: a line that is "[name]"
// between blanks.
std::vector<std::string> SectionNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') names.emplace_back(line.substr(1, line.size() - 2));
    start = end + 1;
  }
  return names;
}

bw::SiteOptions Chosen(FuzzedDataProvider& in) {
  bw::SiteOptions o;
  o.encoding = in.ConsumeBool() ? bw::SiteEncoding::kUtf8 : bw::SiteEncoding::kWindows1252;
  o.tls = in.ConsumeBool();
  o.compress = in.ConsumeBool();
  o.gmcp = in.ConsumeBool();
  o.naws = in.ConsumeBool();
  o.fullColour = in.ConsumeBool();
  if (in.ConsumeBool()) o.pin = std::string(64, "0123456789abcdef"[in.ConsumeIntegral<unsigned>() % 16]);
  const char prefix = static_cast<char>(in.ConsumeIntegral<unsigned char>());
  if (bw::IsValidMacroPrefix(prefix)) o.macroPrefix = prefix;
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes choose the options set below; the rest is the file.
  const std::size_t choices = std::min<std::size_t>(size, 16);
  FuzzedDataProvider chooser(data, choices);
  const std::string content(reinterpret_cast<const char*>(data) + choices, size - choices);
  const auto quiet = [](std::string_view) {};

  bw::SiteOptionsFile first;
  first.Parse(content, quiet);
  const std::string text = first.Format();
  bw::SiteOptionsFile second;
  second.Parse(text, quiet);
  Check(second.Format() == text, "a second format changed the text");
  const std::vector<std::string> names = SectionNames(content);
  for (const std::string& name : names) Check(second.Get(name) == first.Get(name), "a site's options changed", name);

  // New options for every site; each named site, and a new one, must read back as set.
  bw::SiteOptionsFile edited;
  edited.Parse(text, quiet);
  std::vector<std::pair<std::string, bw::SiteOptions>> set;
  for (const std::string& name : names) {
    set.emplace_back(name, Chosen(chooser));
    edited.Set(name, set.back().second);
  }
  set.emplace_back("new site", Chosen(chooser));
  edited.Set(set.back().first, set.back().second);
  bw::SiteOptionsFile reread;
  reread.Parse(edited.Format(), quiet);
  // A name may stand twice: the first section counts, and so the last Set of it.
  std::set<std::string> checked;
  for (auto it = set.rbegin(); it != set.rend(); ++it) {
    if (!checked.insert(it->first).second) continue;
    Check(reread.Get(it->first) == it->second, "options set on a site read back differently", it->first);
  }
  return 0;
}
