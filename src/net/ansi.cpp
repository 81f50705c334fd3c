#include "net/ansi.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/brackwater_error.h"

namespace bw {
namespace {

// The final characters that HandleCsi knows: colours, clear screen, and the cursor and
// erase requests it drops or reports.
constexpr std::string_view kFinalSet = "msuJABCD`adeFEHfZL@MPJKXST";

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int AddClamped(int component, int add) { return std::min(component + add, 255); }

Rgb Brightened(Rgb base, int add) {
  return MakeRgb(AddClamped(RedOf(base), add), AddClamped(GreenOf(base), add), AddClamped(BlueOf(base), add));
}

constexpr Rgb kGreyBase = MakeRgb(128, 128, 128);

// The base colours of full colour's digits: the classic ones, but black is black, since a
// background may now stand behind it.
constexpr Rgb kFullBase[8] = {MakeRgb(0, 0, 0),     MakeRgb(128, 0, 0),   MakeRgb(0, 128, 0),
                              MakeRgb(128, 128, 0), MakeRgb(0, 0, 128),   MakeRgb(128, 0, 128),
                              MakeRgb(0, 128, 128), MakeRgb(128, 128, 128)};

// A parameter as a number: digits only, empty meaning 0; -1 for anything else. Numbers are
// capped, well above any code or colour component.
int NumberOf(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = std::min(value * 10 + (c - '0'), 99999);
  }
  return value;
}

// The parameters of one colour sequence in turn; an extended colour reads on past its own.
class ParamReader {
 public:
  explicit ParamReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& piece) {
    if (done_) return false;
    const auto semi = text_.find(';', pos_);
    if (semi == std::string_view::npos) {
      piece = text_.substr(pos_);
      done_ = true;
    } else {
      piece = text_.substr(pos_, semi - pos_);
      pos_ = semi + 1;
    }
    return true;
  }
  // From the start of `first` to the end of the last piece read.
  std::string_view Since(std::string_view first) const {
    const auto from = static_cast<std::size_t>(first.data() - text_.data());
    const std::size_t to = done_ ? text_.size() : pos_ - 1;
    return text_.substr(from, to - from);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

void FullReset(AnsiState& state) {
  state.color = kGreyBase;
  state.normalIntensity = true;
  state.bold = state.blink = state.reverse = state.underline = false;
  state.exactColor = state.hasBackground = false;
  state.foreground = state.background = 0;
}

void SetExact(AnsiState& state, bool background, Rgb colour) {
  if (background) {
    state.hasBackground = true;
    state.background = colour;
  } else {
    state.exactColor = true;
    state.foreground = colour;
  }
}

// A code that full colour knows; false for any other.
bool ApplyFullCode(int code, AnsiState& state) {
  switch (code) {
    case 0: FullReset(state); return true;
    case 1: state.normalIntensity = false; return true;
    case 4: state.underline = true; return true;
    case 5: state.blink = true; return true;
    case 7: state.reverse = true; return true;
    case 22: state.normalIntensity = true; return true;
    case 24: state.underline = false; return true;
    case 25: state.blink = false; return true;
    case 27: state.reverse = false; return true;
    case 39:
      state.color = kGreyBase;
      state.exactColor = false;
      return true;
    case 49:
      state.hasBackground = false;
      state.background = 0;
      return true;
    default: break;
  }
  if (code >= 30 && code <= 37) {
    state.color = kFullBase[code - 30];
    state.exactColor = false;
  } else if (code >= 40 && code <= 47) {
    SetExact(state, true, XtermColor(code - 40, true));
  } else if (code >= 90 && code <= 97) {
    SetExact(state, false, XtermColor(code - 90 + 8, false));
  } else if (code >= 100 && code <= 107) {
    SetExact(state, true, XtermColor(code - 100 + 8, true));
  } else {
    return false;
  }
  return true;
}

// What the classic rules say of a parameter they cannot place, without acting on it.
void TraceUnknown(std::string_view parameter, const TraceFn& trace) {
  if (parameter.size() == 1) trace("unknown SING :" + std::string(parameter));
  else if (parameter.size() == 2) trace("unknown SING/DBL " + std::string(parameter));
}

bool IsComponent(int value) { return value >= 0 && value <= 255; }

// 38 or 48 followed by 5;n or 2;r;g;b as parameters of their own. A cut-short or bad one
// still takes the parameters its kind has, so that they are not read as codes.
void ApplyExtendedColour(bool background, std::string_view first, ParamReader& reader, AnsiState& state,
                         const TraceFn& trace) {
  std::string_view piece;
  const int kind = reader.Next(piece) ? NumberOf(piece) : -1;
  int values[3] = {-1, -1, -1};
  const int count = kind == 5 ? 1 : kind == 2 ? 3 : 0;
  for (int i = 0; i < count; ++i) values[i] = reader.Next(piece) ? NumberOf(piece) : -1;
  if (kind == 5 && IsComponent(values[0])) {
    SetExact(state, background, XtermColor(values[0], background));
  } else if (kind == 2 && IsComponent(values[0]) && IsComponent(values[1]) && IsComponent(values[2])) {
    SetExact(state, background, MakeRgb(values[0], values[1], values[2]));
  } else {
    trace("unknown color " + std::string(reader.Since(first)));
  }
}

// A parameter with ':' inside: 38:5:n, 38:2:r:g:b and 38:2:space:r:g:b (and 48 the same),
// or an underline style 4:n (0 is none).
void ApplySubParameters(std::string_view parameter, AnsiState& state, const TraceFn& trace) {
  int values[6];
  int count = 0;
  for (std::size_t start = 0;;) {
    const auto colon = parameter.find(':', start);
    const std::string_view part = parameter.substr(start, colon == std::string_view::npos ? colon : colon - start);
    if (count == 6 || (values[count++] = NumberOf(part)) < 0) {
      count = -1;
      break;
    }
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count >= 2 && (values[0] == 38 || values[0] == 48)) {
    const bool background = values[0] == 48;
    // The colour space of the six-part form is left empty by most servers and ignored here.
    const int* rgb = count == 6 ? values + 3 : values + 2;
    if (values[1] == 5 && count == 3 && IsComponent(values[2])) {
      SetExact(state, background, XtermColor(values[2], background));
    } else if (values[1] == 2 && (count == 5 || count == 6) && IsComponent(rgb[0]) && IsComponent(rgb[1]) &&
               IsComponent(rgb[2])) {
      SetExact(state, background, MakeRgb(rgb[0], rgb[1], rgb[2]));
    } else {
      trace("unknown color " + std::string(parameter));
    }
    return;
  }
  if (count == 2 && values[0] == 4 && values[1] <= 5) {
    state.underline = values[1] != 0;
    return;
  }
  TraceUnknown(parameter, trace);
}

}  // namespace

Rgb FullShownColor(const AnsiState& state) { return state.exactColor ? state.foreground : ShownColor(state); }

Rgb XtermColor(int index, bool background) {
  index = std::clamp(index, 0, 255);
  if (index < 16) {
    if (background && index == 0) return MakeRgb(0, 0, 0);
    return Brightened(kFullBase[index % 8], index < 8 ? 64 : 127);
  }
  if (index < 232) {
    const auto level = [](int v) { return v == 0 ? 0 : 55 + 40 * v; };
    const int cube = index - 16;
    return MakeRgb(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
  }
  const int grey = 8 + 10 * (index - 232);
  return MakeRgb(grey, grey, grey);
}

void ApplyFullSgr(std::string_view parameters, AnsiState& state, const TraceFn& trace) {
  ParamReader reader(parameters);
  std::string_view piece;
  while (reader.Next(piece)) {
    if (piece.find(':') != std::string_view::npos) {
      ApplySubParameters(piece, state, trace);
      continue;
    }
    const int code = NumberOf(piece);
    if (code == 38 || code == 48) {
      ApplyExtendedColour(code == 48, piece, reader, state, trace);
    } else if (!ApplyFullCode(code, state)) {
      TraceUnknown(piece, trace);
    }
  }
}

Rgb ShownColor(const AnsiState& state) { return Brightened(state.color, state.normalIntensity ? 64 : 127); }

Rgb AnsiColor(int digit, const TraceFn& trace) {
  switch (digit) {
    case 0: return MakeRgb(128, 128, 128);  // black is shown like white
    case 1: return MakeRgb(128, 0, 0);
    case 2: return MakeRgb(0, 128, 0);
    case 3: return MakeRgb(128, 128, 0);
    case 4: return MakeRgb(0, 0, 128);
    case 5: return MakeRgb(128, 0, 128);
    case 6: return MakeRgb(0, 128, 128);
    case 7: return MakeRgb(128, 128, 128);
    default:
      trace("unknown color " + std::to_string(digit));
      return MakeRgb(0, 0, 0);
  }
}

void ApplySgrParam(std::string_view parameter, AnsiState& state, const TraceFn& trace) {
  if (parameter.empty()) {
    state.color = MakeRgb(128, 128, 128);
    state.normalIntensity = true;
    return;
  }
  if (parameter.size() == 1) {
    switch (parameter[0]) {
      case '0':
        state.color = MakeRgb(128, 128, 128);
        state.normalIntensity = true;
        state.bold = state.blink = state.reverse = false;
        return;
      case '1': state.normalIntensity = false; return;
      case '4': state.bold = true; return;  // shown as bold, not underlined
      case '5': state.blink = true; return;
      case '7': state.reverse = true; return;
      default: trace("unknown SING :" + std::string(parameter)); return;
    }
  }
  if (parameter.size() == 2) {
    if (parameter[0] == '3') state.color = AnsiColor(DigitValue(parameter[1]), trace);
    else if (parameter[0] == '4') state.backColor = AnsiColor(DigitValue(parameter[1]), trace);
    else trace("unknown SING/DBL " + std::string(parameter));
  }
  // Three characters or more (256-colour indices and the like) are ignored.
}

CsiEffect HandleCsi(std::string_view sequence, AnsiState& state, const TraceFn& trace, ColourMode mode) {
  if (sequence.empty()) throw BrackwaterError(5, "Empty escape sequence", "HandleCsi");
  const char final = static_cast<char>(std::toupper(static_cast<unsigned char>(sequence.back())));
  if (final == 'M') {
    if (sequence.size() < 3) throw BrackwaterError(5, "Escape sequence without parameters", "HandleCsi");
    const std::string_view params = sequence.substr(2, sequence.size() - 3);
    if (mode == ColourMode::kFull) {
      ApplyFullSgr(params, state, trace);
      return CsiEffect::kNone;
    }
    std::size_t start = 0;
    while (true) {
      const auto semi = params.find(';', start);
      ApplySgrParam(params.substr(start, semi == std::string_view::npos ? semi : semi - start), state, trace);
      if (semi == std::string_view::npos) break;
      start = semi + 1;
    }
    return CsiEffect::kNone;
  }
  if (final == 'H' || final == 'K') return CsiEffect::kNone;
  if (final == 'J') return CsiEffect::kClearWindow;
  trace("ANSI not supported " + std::string(sequence));
  return CsiEffect::kNone;
}

EscapeFrame FrameEscape(std::string_view text) {
  if (text.size() < 2) return {EscapeKind::kIncomplete, 0};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Only the first kMaxEscapeLength bytes can belong to a sequence.
  const std::size_t end = std::min(text.size(), kMaxEscapeLength);
  const EscapeFrame unfinished{text.size() < kMaxEscapeLength ? EscapeKind::kIncomplete : EscapeKind::kNotASequence, 0};
  if (text[1] == '[') {
    for (std::size_t i = 2; i < end; ++i) {
      const unsigned char b = byte(i);
      if (b >= 0x20 && b <= 0x3F) continue;
      if (b >= 0x40 && b <= 0x7E) {
        const bool known = kFinalSet.find(static_cast<char>(b)) != std::string_view::npos;
        return {known ? EscapeKind::kCsi : EscapeKind::kUnsupported, i + 1};
      }
      return {EscapeKind::kNotASequence, 0};
    }
    return unfinished;
  }
  for (std::size_t i = 1; i < end; ++i) {
    const unsigned char b = byte(i);
    if (b >= 0x20 && b <= 0x2F) continue;
    if (b >= 0x30 && b <= 0x7E) return {EscapeKind::kUnsupported, i + 1};
    return {EscapeKind::kNotASequence, 0};
  }
  return unfinished;
}

}  // namespace bw
