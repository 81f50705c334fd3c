// A server stream on a site with GMCP on (and UTF-8 for half the inputs), handed to three
// connected Clients whole, in random pieces and one byte per receipt. The server's offer
// comes first, so that the client agrees and reads the messages that follow. What is shown,
// logged and kept, the status slots the messages fill, and what the client answers must not
// depend on where the network cut the stream.
// (A terminal-type answer is echoed where the request falls in a receipt; with one in the
// answers only the answers are compared.)

#include <cstdio>
#include <cstdlib>

#include "fuzz_session.h"
#include "sites/site_file.h"
#include "sites/site_options.h"

namespace {

const std::string kGmcpWill = "\xff\xfb\xc9";  // IAC WILL GMCP

struct Outcome {
  std::vector<std::u32string> text;
  std::vector<std::vector<bw::TextStyle>> styles;
  std::vector<std::string> status;
  std::string history;
  std::string log;
  std::string sent;
};

std::filesystem::path HomeFor(bool utf8) { return bw::fuzz::Home() / (utf8 ? "gmcp-utf8" : "gmcp"); }

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

template <typename Pieces>
Outcome Run(bool utf8, std::string_view stream, Pieces pieces) {
  bw::fuzz::Session session(HomeFor(utf8));
  session.Connect();
  session.ReceiveInPieces(stream, pieces);
  Outcome out;
  for (int w = 0; w < bw::kWindowCount; ++w) {
    if (w == bw::kDebugWindow) continue;  // the trace's lines follow the receipts
    const bw::RichText& window = session.client->window(w);
    out.text.push_back(window.Text());
    std::vector<bw::TextStyle> styles;
    for (std::size_t i = 0; i < window.Length(); ++i) styles.push_back(window.StyleAt(i));
    out.styles.push_back(std::move(styles));
  }
  const bw::StatusModel& status = session.client->status();
  for (int k = 0; k < bw::StatusModel::kValueCount; ++k) out.status.push_back(status.Value(k));
  for (int k = 0; k < bw::StatusModel::kTextCount; ++k) out.status.push_back(status.Text(k));
  out.history = session.client->history().historyBuffer.str();
  out.log = WithoutLineBreaks(ReadAll(session.client->log().path()));
  out.sent = session.socket.sent;
  return out;
}

[[noreturn]] void Differs(const char* what, const char* how) {
  std::fprintf(stderr, "%s differs when the GMCP stream is cut %s\n", what, how);
  std::abort();
}

void Compare(const Outcome& whole, const Outcome& cut, const char* how) {
  if (whole.sent != cut.sent) Differs("the answers", how);
  if (whole.sent.find(bw::kTerminalTypeAnswer) != std::string::npos) return;
  if (whole.status != cut.status) Differs("the status slots", how);
  for (std::size_t w = 0; w < whole.text.size(); ++w) {
    // A window's trim depends on its writes: compare as far back as both still hold.
    const std::size_t n = std::min(whole.text[w].size(), cut.text[w].size());
    const auto tail = [n](const auto& v) { return std::vector(v.end() - static_cast<std::ptrdiff_t>(n), v.end()); };
    if (tail(whole.text[w]) != tail(cut.text[w])) Differs("a window's text", how);
    if (tail(whole.styles[w]) != tail(cut.styles[w])) Differs("a window's colours", how);
  }
  if (whole.history != cut.history) Differs("the history", how);
  if (whole.log != cut.log) Differs("the log", how);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const bool utf8 : {false, true}) {
    const std::filesystem::path home = HomeFor(utf8);
    bw::fuzz::InstallHome(home);
    bw::SiteRecord site;
    site.name = "Mud";
    site.shortName = "sMud";
    site.host = "127.0.0.1";
    site.port = 4000;
    bw::SaveSiteList(bw::SiteFilePath(home), {site}, [](std::string_view) {});
    bw::fuzz::WriteFile(bw::SiteOptionsFile::PathIn(home),
                        std::string("[sMud]\r\ngmcp=on\r\n") + (utf8 ? "encoding=utf-8\r\n" : ""));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the pieces and the encoding; the second seeds the pieces.
  const bool utf8 = (data[0] & 0x80) != 0;
  std::uint32_t state = 0x9e3779b9u ^ (static_cast<std::uint32_t>(data[0]) << 8 | data[1]);
  const std::string stream = kGmcpWill + std::string(bw::fuzz::AsText(data + 2, size - 2));
  const Outcome whole = Run(utf8, stream, [&stream] { return stream.size(); });
  const std::size_t largest = 1 + (data[0] % 64) * 8;
  Compare(whole, Run(utf8, stream, [&state, largest] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return 1 + state % largest;
          }), "in random pieces");
  Compare(whole, Run(utf8, stream, [] { return std::size_t{1}; }), "into single bytes");
  return 0;
}
