// Runs every example of the user's guide through a Client on fakes, so the guide cannot say
// one thing while the program does another.
//
// How an example is written in docs/guide.md (the markers are HTML comments, which a Markdown
// renderer hides):
//
//   <!-- example: hunger -->           starts the example named "hunger"
//   ```trigger hunger                  a file: "macro NAME", "trigger NAME", "global-trigger NAME"
//   pattern1=You are hungry            or "file PATH" (relative to the program directory)
//   action=eat bread
//   ```
//   ```received                        text from the server, each line ending in CR LF;
//   You are hungry.                    <N> stands for the byte N (0..255)
//   ```
//   ```typed                           lines typed into the input line, Enter after each
//   ```                                ("bulk": one text sent from the Bulk dialog)
//   <!-- run: queue tick -->           a step of the program's own or a click (kRuns and
//                                      kRunsWithArgument below: "key End", "filter tells" ...)
//   <!-- expect sent: eat bread\r\n -->
//   <!-- expect
//   window 2: DONE\r\n
//   flag 5: on
//   -->
//
// An example runs on a fresh program directory, connected to a fake server, with the debug
// trace on, its steps in the order written. Expectation values take the escapes \r \n \t and
// \\, and, as received text does, <N> for the byte N. "sent" and "window N" compare what came
// since that subject's last check; "trace" and "log" look for the value anywhere in the
// example's whole trace or today's log. A window's text is compared as UTF-8, the guide's own
// encoding, so "é" in a check is the character shown, whatever bytes the server sent for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/utf8.h"
#include "shell/client.h"
#include "shell/fakes.h"
#include "temp_dir.h"
#include "window_text.h"

namespace bw::testing {
namespace {

// One thing for the runner to do, as read from the guide. The kind decides which fields count: a
// run step uses argument, an expectation argument and value, the typed, bulk and received blocks
// lines, and a file block argument and lines. ParseGuide fills the fields by position, so their
// order matters.
struct Step {
  enum Kind { kFile, kTyped, kReceived, kBulk, kRun, kExpect } kind;
  int line = 0;                    // in the guide, for the failure message
  std::string argument;            // file kind and name; run step; expectation subject
  std::string value;               // expectation value
  std::vector<std::string> lines;  // the fenced block's lines
};

// The steps stand in guide order, which is also the order they run in; a later check relies on
// what the earlier steps left behind.
struct Example {
  std::string name;
  int line = 0;
  std::vector<Step> steps;
};

// How gtest shows an example; CTest takes this into the test's name, so no line number here
// (the failing step's line is in the failure message).
void PrintTo(const Example& example, std::ostream* os) { *os << "the guide's example " << example.name; }

// The result of one parse. Both lists are filled side by side, so an example can be listed here
// although an error was found in it.
struct Guide {
  std::vector<Example> examples;
  std::vector<std::string> errors;
};

// WriteFile chooses the directory by these same words, so a kind added here needs its path there.
const char* const kFileKinds[] = {"macro", "trigger", "global-trigger", "file"};
// Steps matched as a whole string. RunStep compares with the same strings, so a name added here
// needs a branch there.
const char* const kRuns[] = {"queue tick", "reload triggers", "reload sites", "connect", "disconnect",
                             "history tab", "refresh logs"};
// Run steps followed by an argument: a key of the history window, a search text, a list entry.
const char* const kRunsWithArgument[] = {"key ", "seek ", "filter ", "load log "};
// RunStep uses a name's position in this list as the index into its array of HistoryKey values, so
// the two must keep the same order.
const char* const kHistoryKeys[] = {"Page Up", "Page Down", "Home", "End", "Up", "Down"};

// Trims spaces and tabs only; a text of nothing else becomes empty. ParseGuide has already dropped
// the carriage return at a line's end.
std::string Strip(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Searching backwards from position 0 can match at the start only, so the rest of a long line is
// not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Accepts a whole name from kRuns, or a prefix from kRunsWithArgument with something after it. A
// key must be one of kHistoryKeys, while a seek or filter text may be anything.
bool KnownRun(const std::string& run) {
  if (std::find(std::begin(kRuns), std::end(kRuns), run) != std::end(kRuns)) return true;
  for (const char* prefix : kRunsWithArgument) {
    if (!StartsWith(run, prefix) || run.size() == std::string(prefix).size()) continue;
    const std::string argument = run.substr(std::string(prefix).size());
    if (std::string(prefix) == "key ") return std::find(std::begin(kHistoryKeys), std::end(kHistoryKeys), argument) != std::end(kHistoryKeys);
    // At most three digits, so that the std::stoi in RunStep cannot overflow.
    if (std::string(prefix) == "load log ") return argument.size() < 4 && std::all_of(argument.begin(), argument.end(), [](unsigned char c) { return std::isdigit(c); });
    return true;
  }
  return false;
}

// Splits at any run of white space, so "window  2" with two spaces gives the same two words as
// with one. A blank text gives no words.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One to three digits without a sign, which std::stoi can convert without throwing. The range is
// left to the caller: "300" is a number here, and DecodeBytes then refuses it as a byte.
bool IsNumber(const std::string& s) {
  return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether an expectation subject is one the runner knows; the runner below mirrors this.
bool KnownSubject(const std::string& subject) {
  const auto w = Words(subject);
  if (subject == "sent" || subject == "trace" || subject == "trace without" || subject == "log" ||
      subject == "main window" || subject == "selector" || subject == "host box" || subject == "port box" ||
      subject == "undefined variable" || subject == "message box" || subject == "log list" ||
      subject == "history label" || subject == "input history")
    return true;
  // Check uses this number as an index into recorders_, which has kWindowCount entries.
  if (w.size() == 2 && w[0] == "window" && IsNumber(w[1])) return std::stoi(w[1]) < kWindowCount;
  // This test comes before the two accepted flag forms so that it bounds both "flag N" and "flag N
  // label".
  if (w.size() >= 2 && w[0] == "flag" && IsNumber(w[1]) && std::stoi(w[1]) > FlagTable::kHighest) return false;
  if (w.size() == 2 && w[0] == "flag" && IsNumber(w[1])) return true;
  if (w.size() == 3 && w[0] == "flag" && IsNumber(w[1]) && w[2] == "label") return true;
  if (w.size() == 2 && w[0] == "variable") return true;
  // A status subject with another middle word, such as "status colour 1", passes neither test
  // inside and reaches the final false.
  if (w.size() == 3 && w[0] == "status" && IsNumber(w[2])) {
    if (w[1] == "value") return std::stoi(w[2]) < StatusModel::kValueCount;
    if (w[1] == "text") return std::stoi(w[2]) < StatusModel::kTextCount;
  }
  if (w.size() == 4 && w[0] == "custom" && w[1] == "window" && IsNumber(w[2]) && w[3] == "label") {
    return std::stoi(w[2]) >= 1 && std::stoi(w[2]) <= 4;
  }
  return false;
}

// Replaces backslash pairs from left to right. On an unknown pair it sets *error and returns what
// it has so far, so the caller must look at the error before using the result.
std::string Unescape(const std::string& s, std::string* error) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A backslash at the very end has no partner; the NUL put in its place matches no case and is
    // reported as an unknown escape.
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    switch (next) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: *error = std::string("unknown escape \\") + next; return out;
    }
    // Steps over the second character of the pair. Two backslashes followed by n therefore give
    // one backslash and the letter n, not a line feed.
    ++i;
  }
  return out;
}

// "<N>" in received text is the byte N.
std::string DecodeBytes(const std::string& s, std::string* error) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only one to three digits between the brackets make a byte; any other "<" is kept as text. In
    // "<a<7>" the first bracket encloses "a<7" and stays, then the second one gives byte 7.
    if (s[i] == '<') {
      const auto close = s.find('>', i);
      if (close != std::string::npos && IsNumber(s.substr(i + 1, close - i - 1))) {
        const int byte = std::stoi(s.substr(i + 1, close - i - 1));
        if (byte > 255) {
          *error = "byte <" + std::to_string(byte) + "> is more than 255";
          return out;
        }
        out += static_cast<char>(byte);
        // Continues at the closing bracket, which the loop's own increment then passes.
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Goes through the guide line by line, with "example" pointing at the one that receives steps.
// Faults are collected with their line numbers and parsing goes on, so one run can report several;
// only a code block that is not closed ends the scan early, because its end is unknown.
Guide ParseGuide(const std::string& text) {
  Guide guide;
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      // A guide saved with CR LF must parse like one with LF. A carriage return left here would
      // also be doubled when JoinCrLf adds its own.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
  }
  // Returns nothing, which lets addExpectation write "return fail(...)" to report and leave in one
  // statement.
  auto fail = [&](int line, const std::string& why) {
    guide.errors.push_back("docs/guide.md:" + std::to_string(line) + ": " + why);
  };
  auto addExpectation = [&](Example* example, int line, const std::string& body) {
    // The first colon ends the subject, so the value may hold colons itself: "sent: say a:b" has
    // the subject "sent" and the value "say a:b".
    const auto colon = body.find(':');
    if (colon == std::string::npos) return fail(line, "expectation without \":\": " + body);
    Step step{Step::kExpect, line, Strip(body.substr(0, colon)), "", {}};
    if (!KnownSubject(step.argument)) return fail(line, "unknown expectation subject \"" + step.argument + "\"");
    std::string value = body.substr(colon + 1);
    // Just one space after the colon belongs to the notation; further ones are part of the value.
    // Blanks at the end are dropped before decoding, so a value that must end in a space is
    // written with <32>.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    std::string error;
    // Escapes go first and bytes second. The other way round, "<92>n" would become a backslash and
    // an n, and then be taken for a line feed.
    const std::string unescaped = Unescape(value, &error);
    if (error.empty()) step.value = DecodeBytes(unescaped, &error);
    if (!error.empty()) return fail(line, error);
    example->steps.push_back(std::move(step));
  };

  // Null until the first example marker, and again after a malformed one, so that steps which
  // follow are reported and not added to the example before.
  Example* example = nullptr;
  std::map<std::string, int> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    const std::string line = Strip(lines[i]);
    if (StartsWith(line, "<!-- example")) {
      const auto colon = line.find(':');
      const auto end = line.rfind("-->");
      // The closing mark must come after the colon, or the length computed for the name below
      // would wrap around to a huge value.
      if (colon == std::string::npos || end == std::string::npos || end < colon) {
        fail(lineNo, "an example marker reads <!-- example: NAME -->");
        example = nullptr;
        continue;
      }
      std::string name = Strip(line.substr(colon + 1, end - colon - 1));
      const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
      });
      // A bad or repeated name is reported, but the example is still added, so that its steps have
      // an owner and are parsed too.
      if (!plain) fail(lineNo, "example name \"" + name + "\" must be letters, digits and _");
      if (names.count(name) != 0) fail(lineNo, "example name \"" + name + "\" used before at line " + std::to_string(names[name]));
      names[name] = lineNo;
      guide.examples.push_back(Example{name, lineNo, {}});
      // Adding to the vector may move its elements, so the pointer is taken anew after each push.
      example = &guide.examples.back();
      continue;
    }
    if (StartsWith(line, "<!-- expect") || StartsWith(line, "<!-- run")) {
      const bool expect = StartsWith(line, "<!-- expect");
      if (example == nullptr) fail(lineNo, "expectation or run step outside an example");
      // Outside an example the comment is still parsed, into this throwaway one, so that its other
      // mistakes are reported as well.
      Example scratch;
      Example* target = example != nullptr ? example : &scratch;
      // 11 and 8 are the lengths of "<!-- expect" and "<!-- run".
      std::string rest = line.substr(expect ? 11 : 8);
      if (rest.find("-->") != std::string::npos) {
        // One line: "<!-- expect SUBJECT: VALUE -->" or "<!-- run: STEP -->".
        rest = Strip(rest.substr(0, rest.rfind("-->")));
        if (expect) {
          addExpectation(target, lineNo, rest);
        } else {
          const std::string run = Strip(StartsWith(rest, ":") ? rest.substr(1) : rest);
          if (!KnownRun(run)) fail(lineNo, "unknown run step \"" + run + "\"");
          target->steps.push_back(Step{Step::kRun, lineNo, run, "", {}});
        }
        continue;
      }
      if (!expect || !Strip(rest).empty()) {
        fail(lineNo, "a comment of several expectations starts with the line <!-- expect");
        continue;
      }
      // The form over several lines: each line that is not blank is one expectation, reported
      // under its own line number.
      std::size_t j = i + 1;
      for (; j < lines.size() && Strip(lines[j]) != "-->"; ++j) {
        if (!Strip(lines[j]).empty()) addExpectation(target, static_cast<int>(j) + 1, lines[j]);
      }
      if (j == lines.size()) fail(lineNo, "expectation comment never closed by a line -->");
      // Resumes after the closing line, since the loop adds one. If there was none, j is the
      // number of lines and the scan ends.
      i = j;
      continue;
    }
    if (StartsWith(line, "```")) {
      const std::string info = Strip(line.substr(3));
      std::vector<std::string> body;
      std::size_t j = i + 1;
      // The body is taken unstripped, because indentation in a file or in received text counts.
      // Only the closing fence is compared without its blanks.
      for (; j < lines.size() && Strip(lines[j]) != "```"; ++j) body.push_back(lines[j]);
      if (j == lines.size()) {
        fail(lineNo, "code block never closed");
        break;
      }
      // Skips the body before the kind is looked at, so markers printed inside an illustration are
      // not taken for real ones.
      i = j;
      const auto words = Words(info);
      const std::string kind = words.empty() ? "" : words[0];
      const bool isFile = std::find(std::begin(kFileKinds), std::end(kFileKinds), kind) != std::end(kFileKinds);
      const bool isAction = kind == "typed" || kind == "received" || kind == "bulk";
      if (!isFile && !isAction) continue;  // an illustration, not an example
      if (example == nullptr) {
        fail(lineNo, "```" + info + " block outside an example");
        continue;
      }
      if (isFile && words.size() != 2) {
        fail(lineNo, "a file block names one file: ```" + kind + " NAME");
        continue;
      }
      if (isAction && words.size() != 1) {
        fail(lineNo, "```" + kind + " takes nothing after it");
        continue;
      }
      // The info string is kept whole: for "trigger hunger", WriteFile splits it again into kind
      // and name.
      Step step{Step::kFile, lineNo, info, "", body};
      if (kind == "typed") step.kind = Step::kTyped;
      if (kind == "bulk") step.kind = Step::kBulk;
      if (kind == "received") {
        step.kind = Step::kReceived;
        // Decoded here and not when the example runs, so that a bad byte counts as a fault of the
        // guide. It is reported under the opening fence's line.
        for (auto& l : step.lines) {
          std::string error;
          l = DecodeBytes(l, &error);
          if (!error.empty()) fail(lineNo, error);
        }
      }
      example->steps.push_back(std::move(step));
    }
  }
  // An example without an expectation would pass whatever the program did. A refused expectation
  // is not stored, so an example with no other one is reported here too.
  for (const auto& e : guide.examples) {
    const bool checks = std::any_of(e.steps.begin(), e.steps.end(), [](const Step& s) { return s.kind == Step::kExpect; });
    if (!checks) fail(e.line, "example \"" + e.name + "\" checks nothing");
  }
  return guide;
}

// Binary mode keeps CR LF as it is in the file, which the comparisons need. A file that cannot be
// opened reads as empty.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Parsed at the first call and kept, so the instantiation, the test names and the tests share one
// result, and references into it stay valid.
const Guide& TheGuide() {
  static const Guide guide = ParseGuide(ReadAll(BRACKWATER_GUIDE));
  return guide;
}

// The last line gets its CR LF too; no lines give an empty text.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Makes control characters visible in failure messages, in the guide's notation: byte 27 shows as
// <27>. The unsigned type matters, as bytes from 128 up could otherwise be negative, count as
// below 32 and break up UTF-8 characters.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 32) out += "<" + std::to_string(c) + ">";
    else out += static_cast<char>(c);
  }
  return out;
}

// What was written into one window, and what of it a check has not looked at yet. A cleared
// window starts afresh, as the pager's window does at every page.
class WindowRecorder : public RichTextObserver {
 public:
  // The window is handed this object's address, which is why copying is deleted. The window must
  // outlive the recorder, whose destructor still calls it.
  explicit WindowRecorder(RichText& window) : window_(window) { window_.AddObserver(this); }
  ~WindowRecorder() override { window_.RemoveObserver(this); }
  WindowRecorder(const WindowRecorder&) = delete;
  WindowRecorder& operator=(const WindowRecorder&) = delete;

  // The whole text since the last clear, without marking any of it as seen; trace checks use it
  // and can search the same text repeatedly.
  std::string All() const { return EncodeUtf8(text_); }
  // Returns what was added since the previous call and marks it as seen: after "ab" was taken,
  // adding "c" gives "c". The position counts characters of the UTF-32 text, so the cut cannot
  // fall inside an encoded character.
  std::string TakeNew() {
    const std::string fresh = EncodeUtf8(text_.substr(std::min(seen_, text_.size())));
    seen_ = text_.size();
    return fresh;
  }
  void OnAppended(std::u32string_view text, TextStyle) override { text_.append(text); }
  // Text the window drops at its front stays in the record; removing it would shift seen_ and
  // shorten the trace that is searched.
  void OnFrontCut(std::u32string_view) override {}
  void OnCleared() override {
    text_.clear();
    seen_ = 0;
  }
  void OnRestyled(TextStyle) override {}

 private:
  RichText& window_;
  std::u32string text_;
  std::size_t seen_ = 0;
};

// One example's program: a started Client on fakes, connected, the trace on.
class ExampleRun {
 public:
  // The recorders are attached before Start and the trace is switched on before connecting, so
  // both are covered. Only the main window's opening text is marked as seen; the first check of
  // another window, or of "sent", also covers what came during this set-up.
  ExampleRun() {
    ClientOptions options;
    options.programDir = dir_.path() / "home";
    client_ = std::make_unique<Client>(ClientPorts{socket_, ui_, clock_, random_, pause_}, options);
    for (int w = 0; w < kWindowCount; ++w) recorders_[static_cast<std::size_t>(w)] = std::make_unique<WindowRecorder>(client_->window(w));
    client_->Start();
    client_->OnDebugToggled(true);
    client_->connectionBar().TypeSite("127.0.0.1");
    client_->connectionBar().TypePport("4000");
    Connect();
    recorders_[kMainWindow]->TakeNew();  // the examples begin once connected
  }

  void Run(const Step& step) {
    // Adds the step's place in the guide to any failure below, including those raised inside
    // Check.
    SCOPED_TRACE("docs/guide.md:" + std::to_string(step.line));
    switch (step.kind) {
      case Step::kFile: WriteFile(step); break;
      case Step::kTyped:
        // One Enter for each line, whereas a bulk block goes to the client in a single call.
        for (const auto& l : step.lines) client_->OnInputEnter(l);
        break;
      case Step::kBulk: {
        std::string text;
        // CR LF goes between the lines and not after the last: "a" and "b" become "a\r\nb".
        for (std::size_t i = 0; i < step.lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + step.lines[i];
        client_->OnBulkSend(text);
        break;
      }
      case Step::kReceived:
        // The whole block arrives as one piece of data, with a single arrival event.
        socket_.incoming = JoinCrLf(step.lines);
        client_->OnDataArrival();
        break;
      case Step::kRun: RunStep(step.argument); break;
      case Step::kExpect: Check(step); break;
    }
  }

 private:
  // Plays the network's part: the click asks for a connection, then the fake socket is put into
  // the connected state before the client is told of it.
  void Connect() {
    client_->OnConnectClicked();
    socket_.state = kSocketConnected;
    client_->OnConnected();
  }

  void WriteFile(const Step& step) {
    // ParseGuide lets only known kinds with exactly one name through, so both words exist and one
    // of the paths below is chosen.
    const auto words = Words(step.argument);
    const auto home = client_->programDir();
    std::filesystem::path path;
    if (words[0] == "macro") path = home / "macros" / (words[1] + ".macro");
    if (words[0] == "trigger") path = home / "triggers" / (words[1] + ".trigger");
    if (words[0] == "global-trigger") path = home / "gtriggers" / (words[1] + ".trigger");
    if (words[0] == "file") path = home / words[1];
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the triggers are reloaded.
    std::ofstream(path, std::ios::binary) << JoinCrLf(step.lines);
    // A trigger saved in the editor is in force at once; the others are read when used.
    if (words[0] == "trigger" || words[0] == "global-trigger") client_->ReloadTriggers();
  }

  void RunStep(const std::string& run) {
    if (run == "queue tick") {
      client_->OnQueueTick();
    } else if (run == "reload triggers") {
      client_->ReloadTriggers();
    } else if (run == "reload sites") {
      client_->OnSiteManagerClosed();
    } else if (run == "disconnect") {
      client_->OnDisconnectClicked();
    } else if (run == "connect") {
      // The constructor has already connected, so this step ends that connection first and then
      // makes a new one.
      client_->OnDisconnectClicked();
      Connect();
    } else if (run == "history tab") {
      client_->historyViewer().OnHistoryTabChosen(1);
    } else if (run == "refresh logs") {
      client_->historyViewer().RefreshLogFiles();
    } else if (StartsWith(run, "key ")) {
      const HistoryKey keys[] = {HistoryKey::kPageUp, HistoryKey::kPageDown, HistoryKey::kHome,
                                 HistoryKey::kEnd,    HistoryKey::kUp,       HistoryKey::kDown};
      // For "key End" the text after the four characters "key " is found at position 3, and
      // keys[3] is kEnd.
      const auto at = std::find(std::begin(kHistoryKeys), std::end(kHistoryKeys), run.substr(4)) - std::begin(kHistoryKeys);
      client_->historyViewer().OnKey(keys[at]);
    } else if (StartsWith(run, "seek ")) {
      client_->historyViewer().Seek(run.substr(5));
    } else if (StartsWith(run, "filter ")) {
      client_->historyViewer().Filter(run.substr(7));
    } else if (StartsWith(run, "load log ")) {
      client_->historyViewer().LoadLogFile(std::stoi(run.substr(9)));
    }
  }

  // Does for a plain string what TakeNew does for a window; the caller keeps the position in seen.
  std::string NewText(const std::string& all, std::size_t& seen) {
    const std::string fresh = all.substr(std::min(seen, all.size()));
    seen = all.size();
    return fresh;
  }

  // Compares one subject with the program's state. Only "sent" and "window N" use up what they
  // looked at; the other subjects can be checked again with the same result. A subject that
  // KnownSubject accepts needs a branch here, or the last one fails the test.
  void Check(const Step& step) {
    const auto w = Words(step.argument);
    // Named so that a failure reads "guide ... program ...".
    const auto agree = [&](const std::string& guide, const std::string& program) {
      EXPECT_EQ(guide, program) << step.argument;
    };
    const std::string& want = step.value;
    const std::string& subject = step.argument;
    if (subject == "sent") {
      agree(want, NewText(socket_.sent, sentSeen_));
    } else if (subject == "trace" || subject == "trace without") {
      const std::string trace = recorders_[kDebugWindow]->All();
      const bool found = trace.find(want) != std::string::npos;
      // One assertion serves both subjects: "trace" expects found to be true, "trace without"
      // expects it to be false.
      EXPECT_EQ(subject == "trace", found) << (found ? "the trace holds \"" : "the trace lacks \"") << Printable(want)
                                           << "\"; it reads:\n" << Printable(trace);
    } else if (subject == "log") {
      // The date comes from the fake clock, not from the real day. A log that does not exist reads
      // as empty, and the failure message then shows nothing after "it reads".
      const auto log = ReadAll(client_->programDir() / "logs" / client_->currentSite.shortName / LogFileName(clock_.Today()));
      EXPECT_NE(log.find(want), std::string::npos) << "today's log lacks \"" << Printable(want) << "\"; it reads:\n" << Printable(log);
    } else if (subject == "main window") {
      agree(want, ui_.visible ? "shown" : "hidden");
    } else if (subject == "message box") {
      // A fatal assertion, since back() on an empty list is undefined; it leaves Check, and the
      // test then stops.
      ASSERT_FALSE(ui_.boxes.empty()) << "no message box was shown";
      agree(want, ui_.boxes.back());
    } else if (subject == "selector") {
      std::string entries;
      // Lists are compared as one text joined by a comma and a space, so the entries a and b are
      // written "a, b", and an empty value stands for an empty list.
      for (const auto& e : client_->connectionBar().entries()) entries += (entries.empty() ? "" : ", ") + e;
      agree(want, entries);
    } else if (subject == "log list") {
      std::string names;
      for (const auto& n : client_->historyViewer().logFiles()) names += (names.empty() ? "" : ", ") + n;
      agree(want, names);
    } else if (subject == "history label") {
      agree(want, client_->historyViewer().label());
    } else if (subject == "input history") {
      std::string lines;
      for (const auto& l : client_->inputHistory().lines()) lines += (lines.empty() ? "" : ", ") + l;
      agree(want, lines);
    } else if (subject == "host box") {
      agree(want, client_->connectionBar().site());
    } else if (subject == "port box") {
      agree(want, client_->connectionBar().pport());
    } else if (subject == "undefined variable") {
      // Here the variable's name is the value, not part of the subject. A result above
      // variableCount means not found: with three variables, 4 or more.
      EXPECT_GT(client_->variables().FindVariable(want), client_->variables().variableCount()) << want << " is defined";
    } else if (w[0] == "window") {
      const auto n = static_cast<std::size_t>(std::stoi(w[1]));
      agree(want, recorders_[n]->TakeNew());
    } else if (w[0] == "flag" && w.size() == 2) {
      agree(want, client_->flags().Value(std::stoi(w[1])) == 1 ? "on" : "off");
    } else if (w[0] == "flag") {
      // Reached only by the three-word form, since "flag N" was handled just above.
      agree(want, client_->flags().Label(std::stoi(w[1])));
    } else if (w[0] == "variable") {
      const auto& vars = client_->variables();
      const auto i = vars.FindVariable(w[1]);
      ASSERT_LE(i, vars.variableCount()) << "variable " << w[1] << " is undefined";
      // FindVariable counts from 1 and the container from 0.
      agree(want, vars.variables()[static_cast<std::size_t>(i - 1)].value);
    } else if (w[0] == "custom") {
      agree(want, client_->windowLabels().Label(std::stoi(w[2])));
    } else if (w[0] == "status") {
      const int slot = std::stoi(w[2]);
      agree(want, w[1] == "value" ? client_->status().Value(slot) : client_->status().Text(slot));
    } else {
      ADD_FAILURE() << "no check for \"" << subject << "\"";
    }
  }

  // Members are destroyed from the last to the first: the recorders detach while the client's
  // windows still exist, the client goes before the fakes, and the directory goes last.
  TempDir dir_;
  FakeSocket socket_;
  FakeUi ui_;
  FakeClock clock_;
  FakeRandom random_;
  FakePause pause_;
  std::unique_ptr<Client> client_;
  std::array<std::unique_ptr<WindowRecorder>, kWindowCount> recorders_;
  std::size_t sentSeen_ = 0;
};

TEST(GuideTest, EveryExampleIsWellFormed) {
  // The failures are not fatal, so all faults of the guide appear in one run.
  for (const auto& error : TheGuide().errors) ADD_FAILURE() << error;
}

// Without examples the parameterised test below would have nothing to run. A guide that could not
// be read ends up here as well.
TEST(GuideTest, HasExamples) { EXPECT_FALSE(TheGuide().examples.empty()) << "no example found in " << BRACKWATER_GUIDE; }

// The parser itself: a fault in the guide's markup must fail, never be skipped.
TEST(GuideTest, MalformedMarkupIsReported) {
  // Each error is a part of the expected message. One fault may cause several: the unclosed
  // "typed" block also leaves its example without a check, so the messages are joined and
  // searched.
  const struct {
    const char* markdown;
    const char* error;
  } cases[] = {
      {"```typed\nlook\n```\n", "outside an example"},
      {"<!-- example: a -->\n<!-- expect sent: x -->\n<!-- example: a -->\n<!-- expect sent: x -->\n", "used before"},
      {"<!-- example: a b -->\n<!-- expect sent: x -->\n", "must be letters"},
      {"<!-- example: a -->\n```typed\nlook\n", "never closed"},
      {"<!-- example: a -->\n<!-- expect colour: red -->\n", "unknown expectation subject"},
      {"<!-- example: a -->\n<!-- expect sent x -->\n", "without \":\""},
      {"<!-- example: a -->\n<!-- expect\nsent: x\n", "never closed"},
      {"<!-- example: a -->\n<!-- run: dance -->\n<!-- expect sent: -->\n", "unknown run step"},
      {"<!-- example: a -->\n<!-- run: key Left -->\n<!-- expect sent: -->\n", "unknown run step"},
      {"<!-- example: a -->\n<!-- expect flag 84: on -->\n", "unknown expectation subject"},
      {"<!-- example: a -->\n<!-- expect status value 57: 1 -->\n", "unknown expectation subject"},
      {"<!-- example: a -->\n<!-- expect status text 5: x -->\n", "unknown expectation subject"},
      {"<!-- example: a -->\n<!-- expect status colour 1: x -->\n", "unknown expectation subject"},
      {"<!-- example: a -->\n```macro\nlook\n```\n<!-- expect sent: -->\n", "names one file"},
      {"<!-- example: a -->\n```typed\nlook\n```\n", "checks nothing"},
      {"<!-- example: a -->\n<!-- expect sent: \\q -->\n", "unknown escape"},
      {"<!-- example: a -->\n```received\n<300>\n```\n<!-- expect sent: -->\n", "more than 255"},
      {"<!-- example: a -->\n<!-- expect sent: <256> -->\n", "more than 255"},
  };
  for (const auto& c : cases) {
    const Guide guide = ParseGuide(c.markdown);
    std::string all;
    for (const auto& e : guide.errors) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << c.markdown << "\ngave: " << all;
  }
}

class GuideExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(GuideExampleTest, DoesWhatTheGuideSays) {
  const Example& example = GetParam();
  // A new client and directory for each example, so none depends on what another left behind.
  ExampleRun run;
  for (const auto& step : example.steps) {
    run.Run(step);
    // After a fatal failure the later steps would build on a state that is not there. Ordinary
    // mismatches do not stop the example, so its other checks still report.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExampleTest, ::testing::ValuesIn(TheGuide().examples),
                         [](const ::testing::TestParamInfo<Example>& param) {
                           // Malformed or repeated names are reported above; here they only
                           // need to be valid and unique, or the runner would abort.
                           const auto plain = [](const std::string& raw) {
                             std::string name;
                             for (unsigned char c : raw) name += std::isalnum(c) ? static_cast<char>(c) : '_';
                             return name.empty() ? std::string("unnamed") : name;
                           };
                           const auto& all = TheGuide().examples;
                           const std::string name = plain(param.param.name);
                           // Looks only at the examples before this one, so the first keeps its
                           // name and a repeat gets its index: "a" at positions 0 and 2 gives "a"
                           // and "a_2". The cleaned names are compared because "a b" and "a_b"
                           // become the same.
                           const bool repeated = std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(param.index),
                                                             [&](const Example& e) { return plain(e.name) == name; });
                           return repeated ? name + "_" + std::to_string(param.index) : name;
                         });

}  // namespace
}  // namespace bw::testing
