/*
 * Runs one "#" statement: RunStatement prepares the line, takes its first word as the keyword and
 * calls the handler listed for it in kStatements. Handlers eat their arguments from the front of a
 * plain string with Word, and Tail finds the received-text marks again for what is left.
 * Conditionals hand that rest to the host as commands, and INJECT hands text over as if received,
 * so RunStatement can be entered again before it returns. prepared_ is the state these nested runs
 * share, and each run restores it.
 */
#include "macro/statement_runner.h"

#include <cmath>
#include <utility>

#include "core/number_format.h"
#include "core/numeric_value.h"
#include "core/depth_guard.h"
#include "core/text.h"

namespace bw {

// Ties a keyword and its optional short form to a handler, which gets the text after the keyword
// and may consume it.
struct StatementRunner::Statement {
  std::string_view keyword;
  std::string_view shortForm;  // "" when there is none
  void (StatementRunner::*run)(std::string& args);
};

// Searched from the top, first match wins. Entries must be in capitals, because the typed keyword
// is upper-cased before it is compared.
const StatementRunner::Statement StatementRunner::kStatements[] = {
    {"INK", "", &StatementRunner::Ink},
    {"SETFLAG", "SF", &StatementRunner::SetFlag},
    {"LABELFLAG", "LF", &StatementRunner::LabelFlag},
    {"SWITCHFLAG", "SWF", &StatementRunner::SwitchFlag},
    {"CLEARFLAGS", "CF", &StatementRunner::ClearFlags},
    {"LABELWINDOW", "LW", &StatementRunner::LabelWindow},
    {"UNLABELWINDOW", "ULW", &StatementRunner::UnlabelWindow},
    {"SETVAL", "SV", &StatementRunner::SetVal},
    {"UNSETVAL", "UV", &StatementRunner::UnsetVal},
    {"MSGBOX", "MB", &StatementRunner::MsgBox},
    {"ECHO", "E", &StatementRunner::Echo},
    {"INJECT", "I", &StatementRunner::Inject},
    {"QUEUE", "Q", &StatementRunner::Queue},
    {"NOP", "REM", &StatementRunner::Nop},
    {"BOSS", "", &StatementRunner::Boss},
    {"IFGT", "", &StatementRunner::IfGt},
    {"IFLT", "", &StatementRunner::IfLt},
    {"IFGTE", "", &StatementRunner::IfGte},
    {"IFLTE", "", &StatementRunner::IfLte},
    {"IFEQ", "", &StatementRunner::IfEq},
    {"IFDIF", "IFNEQ", &StatementRunner::IfDif},
    {"IFNULL", "", &StatementRunner::IfNull},
    {"IFNOTNULL", "", &StatementRunner::IfNotNull},
    {"MATH", "", &StatementRunner::Math},
    {"OVERRIDE", "", &StatementRunner::Override},
    {"HELP", "", &StatementRunner::Help},
};

namespace {

constexpr std::string_view kHelpLines[] = {
    "OVERRIDE par1 : sets an override directory for macros",
    "SETFLAG/SF par1 par2 : sets a flag par1 to par2 (0/1)",
    "INK par1 : enables / disables writing to main window (INK 0/1)",
    "LABELFLAG/LF par1 par2 : sets a flag name par1 to par2 ",
    "LABELWINDOW/LW par1 par2 : sets the window name par1 to par2 ",
    "UNLABELWINDOWS/ULW : unsets the windows name ",
    "SWITCHFLAG/SWF par1 : switch the flag par1",
    "SETVAL/SV par1 par2 : sets a variable par1 to value par2",
    "UNSETVAL/UV par1 : unsets the variable par1",
    "ECHO/E par1 line : prints on window par1 the line",
    "NOP/REP : does nothing",
    "INJECT/I par1: acts as if par1 has been received",
    "QUEUE/Q par1 : Queues par1 for later use (random timing less tha  53 seconds)",
    "BOSS : hides the window",
    "HELP : prints this stuff",
    "IFEQ : if equal",
    "IFGT : if greater",
    "IFLT : if lower",
    "IFDIF/IFNEQ : if different",
    "IFGTE : if greater or equal",
    "IFLTE : if lower or equal",
    "MATH par1 par2 par3 par4: sets a variable par1 to the value of par2(par3,par4). par2 is an operand of + - * / ",
};


}  // namespace

// Cuts the first word off `line` and returns it in capitals. A space after the word is removed
// with it, but a line break stays: "A\r\nB" gives "A" and leaves "\r\nB", and further calls then
// give "" and remove nothing. Two spaces in a row yield an empty word between them.
std::string NextWord(std::string& line, bool utf8) {
  const auto Upper = [utf8](std::string_view text) { return utf8 ? AsciiUpperCase(text) : UpperCase(text); };
  const auto space = line.find(' ');
  const auto brk = line.find(kCrLf);
  if (brk != std::string::npos && (space == std::string::npos || brk < space)) {
    std::string word = Upper(line.substr(0, brk));
    line.erase(0, brk);
    return word;
  }
  if (space == std::string::npos) {
    std::string word = Upper(line);
    line.clear();
    return word;
  }
  std::string word = Upper(line.substr(0, space));
  line.erase(0, space + 1);
  return word;
}

std::string StatementRunner::Word(std::string& line) const { return NextWord(line, utf8Text); }

void StatementRunner::RunStatement(const CommandText& line) {
  // The leading "#" is dropped. The whole line is then put in capitals, arguments included, before
  // variables are filled in; only words taken with Word are capitalised again, so a value in the
  // text of an ECHO keeps its case.
  CommandText upper = line.Sub(line.empty() ? 0 : 1);
  // On a UTF-8 site only ASCII letters have capitals here: the other bytes are parts of
  // characters, which the single-byte table would break.
  upper.text = utf8Text ? AsciiUpperCase(upper.text) : UpperCase(upper.text);
  const CommandText prepared = variables_.Substitute(TrimCommand(upper));
  if (budget_ != nullptr && !budget_->Charge(prepared.size())) return;
  // A conditional or injected text may run another statement while this one is still active. The
  // outer text is put back on leaving, even by an exception, so prepared_ never points at a
  // destroyed local.
  const CommandText* outer = std::exchange(prepared_, &prepared);
  struct Restore {
    const CommandText*& current;
    const CommandText* outer;
    ~Restore() { current = outer; }
  } restore{prepared_, outer};
  // Handlers may shorten this copy only from the front: Tail relies on it still being the end of
  // `prepared`.
  std::string args = prepared.text;
  const std::string keyword = Word(args);
  for (const auto& statement : kStatements) {
    if (keyword == statement.keyword || (!statement.shortForm.empty() && keyword == statement.shortForm)) {
      (this->*statement.run)(args);
      return;
    }
  }
  trace_("Unknown key word " + keyword);
  host_.UnknownStatement(keyword);
}

// Returns -1 after tracing when the number is outside the table. The test is made before the
// conversion to an integer, so 83.5 is refused and not brought into range.
int StatementRunner::FlagNumber(const std::string& word) {
  const double x = NumericValue(word);
  if (x > FlagTable::kHighest || x < FlagTable::kLowest) {
    trace_("Flag " + FormatGeneral(x) + " out of boundries " + std::to_string(FlagTable::kLowest) + "," +
           std::to_string(FlagTable::kHighest));
    return -1;
  }
  return ToInt32(x);
}

void StatementRunner::Ink(std::string& args) {
  const std::string p = Word(args);
  // Any other word, or none, turns writing off.
  host_.SetMainInk(p == "ON" || p == "TRUE" || NumericValue(p) == 1.0);
}

void StatementRunner::SetFlag(std::string& args) {
  const std::string n = Word(args);
  const std::string v = Word(args);
  const int flag = FlagNumber(n);
  // Only the exact word "0" clears the flag; "#SF 5" without a second word sets it.
  if (flag >= 0) flags_.SetValue(flag, v == "0" ? 0 : 1);
}

void StatementRunner::LabelFlag(std::string& args) {
  const std::string n = Word(args);
  std::string label = Word(args);
  const int flag = FlagNumber(n);
  if (flag >= 0) flags_.SetLabel(flag, std::move(label));
}

void StatementRunner::SwitchFlag(std::string& args) {
  const int flag = FlagNumber(Word(args));
  if (flag >= 0) flags_.SetValue(flag, flags_.Value(flag) == 1 ? 0 : 1);
}

void StatementRunner::ClearFlags(std::string&) {
  trace_("Clearing all flags");
  flags_.Reset();
}

void StatementRunner::LabelWindow(std::string& args) {
  const double x = NumericValue(Word(args));
  std::string label = Word(args);
  if (x < 1 || x > 4) {
    trace_("Window " + FormatGeneral(x) + " out of boundries 1,4");
    return;
  }
  labels_.SetLabel(ToInt32(x), std::move(label));
}

void StatementRunner::UnlabelWindow(std::string&) { labels_.Reset(); }

// The value is all the text after the name, so "#SV HP 10 20" stores "10 20". Carriage returns are
// taken out, and with no text the value is empty.
void StatementRunner::SetVal(std::string& args) {
  const std::string name = Word(args);
  variables_.SetVariable(name, Replace(args, "\r", ""));
}

void StatementRunner::UnsetVal(std::string& args) { variables_.SetVariable(Word(args), ""); }

void StatementRunner::MsgBox(std::string& args) { host_.ShowMessageBox(args); }

void StatementRunner::Echo(std::string& args) {
  const std::int32_t w = ToInt32(NumericValue(Word(args)));
  if (budget_ != nullptr && !budget_->Charge(args.size() * WorkBudget::kShownByteCost)) return;
  host_.WriteWindow(args + "\r\n", w);
}

void StatementRunner::Inject(std::string& args) {
  // Injected text can fire triggers whose actions inject again; this depth is counted apart from
  // the nesting of command lines.
  if (injectDepth_ >= kMaxInjectDepth) {
    trace_("INJECT not run: injected text nested deeper than " + std::to_string(kMaxInjectDepth));
    return;
  }
  if (budget_ != nullptr && !budget_->Charge(args.size() * WorkBudget::kShownByteCost)) return;
  DepthGuard guard(injectDepth_);
  host_.ProcessIncoming(args);
}

// One received byte in the queued text is enough to set the flag passed along, since the plain
// string carries no marks.
void StatementRunner::Queue(std::string& args) { host_.QueueData(args, Tail(args).HasData()); }

void StatementRunner::Nop(std::string&) {}

void StatementRunner::Boss(std::string&) { host_.HideMainWindow(); }

template <typename Compare>
void StatementRunner::IfNumbers(std::string& args, Compare compare) {
  // The operands are read in separate statements because C++ does not fix the order in which a
  // call's arguments are evaluated, and each read shortens args.
  const double a = NumericValue(Word(args));
  const double b = NumericValue(Word(args));
  if (compare(a, b)) host_.RunCommandLines(Tail(args));
}

void StatementRunner::IfGt(std::string& args) { IfNumbers(args, [](double a, double b) { return a > b; }); }
void StatementRunner::IfLt(std::string& args) { IfNumbers(args, [](double a, double b) { return a < b; }); }
void StatementRunner::IfGte(std::string& args) { IfNumbers(args, [](double a, double b) { return a >= b; }); }
void StatementRunner::IfLte(std::string& args) { IfNumbers(args, [](double a, double b) { return a <= b; }); }

// Compares words as text, unlike the ordering tests: "1" and "1.0" are different here, though
// IFGTE takes them as equal numbers. Letter case does not count, as Word puts both in capitals.
void StatementRunner::IfEq(std::string& args) {
  const std::string a = Word(args);
  const std::string b = Word(args);
  if (a == b) host_.RunCommandLines(Tail(args));
}

void StatementRunner::IfDif(std::string& args) {
  const std::string a = Word(args);
  const std::string b = Word(args);
  if (a != b) host_.RunCommandLines(Tail(args));
}

// The rest starts with a variable reference: still there when the variable is undefined,
// gone when it is empty, replaced by the value otherwise.
void StatementRunner::IfNull(std::string& args) {
  const CommandText rest = TrimCommand(Tail(args));
  if (rest.empty()) return;
  const char first = rest.text[0];
  // The reference is gone, so the variable is empty and the command comes first. It has to be a
  // statement or a macro call: any other text at this place is taken for a value, and nothing
  // runs.
  if (first == '#' || first == macroPrefix) {
    host_.RunCommandLines(rest);
  } else if (first == '%') {
    // The undefined reference is skipped as one word. The copy only measures what remains, so that
    // the command can be cut from `rest` with its marks.
    std::string words = rest.text;
    Word(words);
    host_.RunCommandLines(rest.Sub(rest.size() - words.size()));
  }
}

void StatementRunner::IfNotNull(std::string& args) {
  const CommandText rest = TrimCommand(Tail(args));
  if (rest.empty()) return;
  const char first = rest.text[0];
  // The opposite of IFNULL: these starts mean an empty or undefined variable, so nothing runs.
  if (first == '#' || first == macroPrefix || first == '%') return;
  std::string words = rest.text;
  Word(words);
  // From "10 #BOSS", 8 bytes, the word leaves 5, so the cut is at 3 and "#BOSS" runs.
  host_.RunCommandLines(rest.Sub(rest.size() - words.size()));
}

// Finds the marks by length alone: with "IFEQ A A #BOSS", 14 bytes, and 5 left in args, the tail
// starts at 9. Text that cannot be such a tail comes back without marks.
CommandText StatementRunner::Tail(const std::string& args) const {
  if (prepared_ == nullptr || args.size() > prepared_->size()) return CommandText(args);
  return prepared_->Sub(prepared_->size() - args.size());
}

void StatementRunner::Math(std::string& args) {
  const std::string target = Word(args);
  const std::string op = Word(args);
  const double x = NumericValue(Word(args));
  const double y = NumericValue(Word(args));
  // This stays the result for an unknown operator and for a division by 0, so the target becomes 0
  // in both cases.
  double result = 0.0;
  if (op == "+") {
    result = x + y;
  } else if (op == "-") {
    result = x - y;
  } else if (op == "*") {
    result = x * y;
  } else if (op == "/") {
    if (y == 0.0) trace_("Division by 0");
    else result = x / y;
  }
  // The operands are checked too, because a finite number divided by infinity gives a finite 0.
  if (!std::isfinite(result) || !std::isfinite(x) || !std::isfinite(y)) {
    trace_("MATH result is not a finite number: " + target + " left unchanged");
    return;
  }
  variables_.SetVariable(target, FormatGeneral(result));
}

// Without a word the override is cleared. The name is passed on as typed but in capitals; whether
// it is a plain folder name is checked when a macro is called.
void StatementRunner::Override(std::string& args) {
  const std::string dir = Word(args);
  host_.SetMacroOverrideDir(dir);
  trace_(dir.empty() ? std::string("Override Directory has been cleared.") : "Override Directory is now: " + dir);
}

void StatementRunner::Help(std::string&) {
  for (const auto line : kHelpLines) trace_(line);
  host_.ShowHelp(kHelpLines);
}

}  // namespace bw
