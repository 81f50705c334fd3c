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

}  // namespace

Rgb ShownColor(const AnsiState& state) {
  const int add = state.normalIntensity ? 64 : 127;
  return MakeRgb(AddClamped(RedOf(state.color), add), AddClamped(GreenOf(state.color), add),
                 AddClamped(BlueOf(state.color), add));
}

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

CsiEffect HandleCsi(std::string_view sequence, AnsiState& state, const TraceFn& trace) {
  if (sequence.empty()) throw BrackwaterError(5, "Empty escape sequence", "HandleCsi");
  const char final = static_cast<char>(std::toupper(static_cast<unsigned char>(sequence.back())));
  if (final == 'M') {
    if (sequence.size() < 3) throw BrackwaterError(5, "Escape sequence without parameters", "HandleCsi");
    const std::string_view params = sequence.substr(2, sequence.size() - 3);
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
