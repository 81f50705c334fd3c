// The input as a command line, its words separated by NUL bytes, read as the option parser
// hands them on ("--home=DIR", "--site=NAME", other words beginning with "-" as unknown
// options, the rest as positional words), then decided and checked against two saved sites.
// Aborts when the error line could act on a terminal, or when a connection is decided for an
// address no socket can take.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_files.h"
#include "shell/command_line.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "command line: %s\n", what);
  std::abort();
}

std::vector<std::string> Words(std::string_view input) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\0') continue;
    words.emplace_back(input.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = Words(bw::fuzz::AsText(data, size));
  bw::CommandLineArgs args;
  for (const std::string& word : words) {
    const std::string_view w = word;
    if (w.substr(0, 7) == "--home=") args.home = word.substr(7);
    else if (w.substr(0, 7) == "--site=") args.site = word.substr(7);
    else if (w == "--help") args.help = true;
    else if (w == "--version") args.version = true;
    else if (w.size() > 1 && w.front() == '-') {
      // As the reader does: only the first unknown option's spelling is looked for.
      const std::string_view name = w.substr(w.find_first_not_of('-') == w.npos ? w.size() : w.find_first_not_of('-'));
      if (args.unknownOptions.empty()) args.unknownOptions.push_back(bw::WrittenOptionName(words, name.substr(0, name.find('='))));
    } else {
      args.positional.push_back(word);
    }
  }
  bw::SiteList sites(2);
  sites[0].shortName = "mud";
  sites[1].shortName = "mush";
  const bw::CommandLine line = bw::CheckSiteName(bw::DecideCommandLine(args), sites);

  using Action = bw::CommandLine::Action;
  Check((line.action == Action::kError) == !line.error.empty(), "an error without its line, or a line without an error");
  for (char c : line.error) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 0x20 && byte != 0x7F, "a control byte in the error line");
  }
  if (line.action == Action::kRun && !line.host.empty()) {
    Check(line.host.size() <= bw::kMaxHostLength, "a host longer than any name");
    Check(line.port >= 1, "port 0");
    Check(line.site.empty(), "an address and a site at once");
  }
  return 0;
}
