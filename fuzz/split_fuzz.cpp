// The same server bytes handed to three connected Clients: whole, in pieces of random sizes,
// and one byte per receipt. What the player is shown and what is kept must not depend on
// where the network cut the stream: the windows (as far back as all three still hold them,
// since a window's trim depends on its writes), the history, the log (whose entries each
// end in CR LF, so it is compared without line breaks), the status fields and the telnet
// answers.
// (A session that answers the server compares only its answers; see Compare.)
// Cleaner Text is off and there are no triggers: both look at whole receipts by design.
// The first byte's top bit connects through a saved site with full colour.

#include <cstdio>
#include <cstdlib>

#include "fuzz_session.h"
#include "shell/fakes.h"

namespace {

struct Outcome {
  std::vector<std::u32string> text;
  std::vector<std::vector<bw::TextStyle>> styles;
  std::string history;
  std::string log;
  std::string sent;
  std::string pendingStatus;
};

std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two saved sites, the first plain (chosen at start-up), the second with full colour.
void InstallSites() {
  const auto site = [](const char* name) {
    return std::string("SITE=") + name + "\r\nSSNA=" + name + "\r\nSDNS=127.0.0.1\r\nSDNA=\r\nSDP_=4000\r\nSAP_=0\r\nSTRI=\r\nSDSC=\r\n\r\n#\r\n";
  };
  bw::fuzz::WriteFile(bw::fuzz::Home() / "CONN.VOR", site("plain") + site("full"));
  bw::fuzz::WriteFile(bw::fuzz::Home() / "site-options.txt", "[full]\r\ncolours=full\r\n");
}

// `pieces` gives the size of each receipt in turn.
template <typename Pieces>
Outcome Run(std::string_view stream, bool fullColour, Pieces pieces) {
  bw::fuzz::Session session;
  session.client->OnCleanerTextToggled(false);
  if (fullColour) session.client->ChooseSite(1);
  session.Connect();
  session.ReceiveInPieces(stream, pieces);
  Outcome out;
  for (int w = 0; w < bw::kWindowCount; ++w) {
    const bw::RichText& window = session.client->window(w);
    out.text.push_back(window.Text());
    std::vector<bw::TextStyle> styles;
    for (std::size_t i = 0; i < window.Length(); ++i) styles.push_back(window.StyleAt(i));
    out.styles.push_back(std::move(styles));
  }
  out.history = session.client->history().historyBuffer.str();
  out.log = WithoutLineBreaks(ReadAll(session.client->log().path()));
  out.sent = session.socket.sent;
  out.pendingStatus = session.client->pipeline().pendingStatus();
  return out;
}

// The end of a window's text, for the report.
void Show(const char* name, const std::u32string& text) {
  std::string bytes;
  for (std::size_t i = text.size() > 400 ? text.size() - 400 : 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\r') bytes += "\\r";
    else if (c == '\n') bytes += "\\n\n";
    else if (c >= 32 && c < 127) bytes += static_cast<char>(c);
    else bytes += "<" + std::to_string(static_cast<unsigned>(c)) + ">";
  }
  std::fprintf(stderr, "--- %s:\n%s\n", name, bytes.c_str());
}

[[noreturn]] void Differs(const char* what, const char* how) {
  std::fprintf(stderr, "%s differs when the stream is cut %s\n", what, how);
  std::abort();
}

// `fieldsComparable`: no field ends in ";", which would join its trace line to the next.
void Compare(const Outcome& whole, const Outcome& cut, const char* how, bool fieldsComparable) {
  if (whole.sent != cut.sent) Differs("the telnet answers", how);
  // An answer is echoed, logged and kept in the history as it is sent, in the middle of a
  // receipt or after it: with answers, only the answers themselves can be compared.
  if (!whole.sent.empty()) return;
  for (std::size_t w = 0; w < whole.text.size(); ++w) {
    if (w == bw::kDebugWindow) continue;  // compared as status fields, below
    const std::size_t n = std::min(whole.text[w].size(), cut.text[w].size());
    const auto tail = [n](const auto& v) { return std::vector(v.end() - static_cast<std::ptrdiff_t>(n), v.end()); };
    if (tail(whole.text[w]) != tail(cut.text[w])) {
      Show("whole", whole.text[w]);
      Show("cut", cut.text[w]);
      Differs("a window's text", how);
    }
    if (tail(whole.styles[w]) != tail(cut.styles[w])) Differs("a window's colours", how);
  }
  // The trace interleaves status fields with the window writer's lines in receipt order, so
  // only the fields are compared, and only while no trace line was trimmed away.
  const auto fields = [](const std::u32string& trace) {
    std::u32string out;
    const std::u32string mark = U"Interpreting ";
    for (auto pos = trace.find(mark); pos != std::u32string::npos; pos = trace.find(mark, pos + 1)) {
      out += trace.substr(pos, trace.find(U"\r\n", pos) - pos);
      out += U'\n';
    }
    return out;
  };
  const std::u32string& wholeTrace = whole.text[bw::kDebugWindow];
  const std::u32string& cutTrace = cut.text[bw::kDebugWindow];
  if (fieldsComparable && wholeTrace.rfind(U"hinstance:", 0) == 0 && cutTrace.rfind(U"hinstance:", 0) == 0 &&
      fields(wholeTrace) != fields(cutTrace)) {
    Show("whole", fields(wholeTrace));
    Show("cut", fields(cutTrace));
    Differs("the status fields", how);
  }
  if (whole.history != cut.history) Differs("the history", how);
  if (whole.log != cut.log) Differs("the log", how);
  if (whole.pendingStatus != cut.pendingStatus) Differs("the held status block", how);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::InstallHome();
  InstallSites();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the pieces, and the first one's top bit full colour; the rest
  // is the stream.
  const bool fullColour = (data[0] & 0x80) != 0;
  std::uint32_t state = 0x9e3779b9u ^ (static_cast<std::uint32_t>(data[0]) << 8 | data[1]);
  const std::string_view stream = bw::fuzz::AsText(data + 2, size - 2);
  const Outcome whole = Run(stream, fullColour, [&stream] { return stream.size(); });
  const bool fieldsComparable = stream.find(";\x19") == std::string_view::npos;
  const std::size_t largest = 1 + (data[0] % 64) * 8;
  Compare(whole, Run(stream, fullColour, [&state, largest] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return 1 + state % largest;
          }), "in random pieces", fieldsComparable);
  Compare(whole, Run(stream, fullColour, [] { return std::size_t{1}; }), "into single bytes", fieldsComparable);
  return 0;
}
