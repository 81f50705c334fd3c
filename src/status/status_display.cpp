/*
 * Derives gauge lengths, colours, words and spoken texts from the slots of a StatusModel,
 * computing them afresh on each call and keeping nothing but constant name tables. DisplaysOf maps
 * the other way, from a changed slot to the displays that read it. The two directions must agree:
 * a display function that starts reading another slot needs that slot in DisplaysOf too, or its
 * display goes stale. Slots are mostly read through Number, so an empty slot counts as 0 here.
 */
#include "status/status_display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "core/numeric_value.h"

namespace bw {
namespace {

// Longest gauge worth computing; far beyond any frame, so clamping changes no drawing.
constexpr double kLongest = 1.0e9;

// The clamp comes before the cast because a double beyond int's range has no defined conversion:
// 2000000000 with no maximum would give 1.2e12 twips.
int Length(double twips) { return static_cast<int>(std::clamp(RoundHalfEven(twips), 0.0, kLongest)); }

// Gauges of the current/maximum pairs: red when nearly empty up to blue when full or more.
Rgb PairColor(int length) {
  // Each step is a quarter of the full 600, so 44 of 100 gives 264 and is yellow.
  if (length < 150) return kGaugeRed;
  if (length < 300) return kGaugeYellow;
  if (length < 450) return kGaugeGreen;
  if (length < 600) return kGaugeBlueGreen;
  return kGaugeBlue;
}

// Hunger, thirst and the like: blue when low up to red when high.
Rgb NeedColor(int length) {
  // The same quarters without a yellow step: a value of 75 gives 450 and is already red.
  if (length < 150) return kGaugeBlue;
  if (length < 300) return kGaugeBlueGreen;
  if (length < 450) return kGaugeGreen;
  return kGaugeRed;
}

}  // namespace

StatusDisplays DisplaysOf(int k) {
  StatusDisplays d;
  if (k >= 7 && k <= 16) d.set(static_cast<std::size_t>((k - 7) / 2));  // 7,8 -> 0 ... 15,16 -> 4
  // Slots 48..51 are gauges 6..9, the inverse of the g + 42 used when reading them.
  if (k >= 48 && k <= 51) d.set(static_cast<std::size_t>(k - 42));
  switch (k) {
    case 20: d.set(5); break;
    case 21: d.set(10); break;
    case 22: d.set(kRolePlayDisplay); break;
    // The age text joins two slots, so a change in either one redraws it.
    case 24:
    case 25: d.set(kAgeDisplay); break;
    case 26: d.set(kHeightDisplay); break;
    case 28: d.set(kAlignmentWordDisplay); break;
    case 29: d.set(kAlignmentColorDisplay); break;
    case 52: d.set(kBoxPositionDisplay); break;
    case 53: d.set(kLifePositionDisplay); break;
    default: break;
  }
  return d;
}

Gauge GaugeOf(const StatusModel& model, int g) {
  if (g >= 0 && g <= 4) {
    const int current = 8 + 2 * g;
    // A negative current counts as 0; otherwise -5 of -10 would divide to a half-full gauge.
    const double value = std::max<std::int32_t>(model.Number(current), 0);
    const std::int32_t maximum = model.Number(current - 1);
    // With a maximum of 0 the divisor is 1, which avoids dividing by zero: a current of 1 already
    // fills the gauge, and 0 leaves it empty and red.
    const int length = Length(value / (maximum == 0 ? 1.0 : static_cast<double>(maximum)) * 600.0);
    return {length, PairColor(length)};
  }
  if (g >= 6 && g <= 9) {
    const int length = Length(model.Number(g + 42) * 6.0);
    return {length, NeedColor(length)};
  }
  // An empty slot 20 reads as 0 and draws the full 1815, while 40 gives 60 * 18.15 = 1089; above
  // 100 the length stops at 0.
  if (g == 5) return {Length((100.0 - model.Number(20)) * 18.15), kGaugeBlueGreen};
  if (g == 10) return {Length(model.Number(21) * 16.2), kGaugeBlueGreen};
  return {};
}

std::string ValueSlotName(int k) {
  static const std::array<const char*, StatusModel::kValueCount> kNames = [] {
    // The braces set every entry to null, which marks the slots without a caption for the fallback
    // below.
    std::array<const char*, StatusModel::kValueCount> names{};
    const std::pair<int, const char*> captioned[] = {
        {0, "Str"}, {1, "Int"}, {2, "Wis"}, {3, "Dex"}, {4, "Con"}, {5, "Cha"}, {6, "Luck"},
        {7, "Hp maximum"}, {8, "Hp current"}, {9, "Pow maximum"}, {10, "Pow current"},
        {11, "Mana maximum"}, {12, "Mana current"}, {13, "Song maximum"}, {14, "Song current"},
        {15, "Move maximum"}, {16, "Move current"}, {17, "Gold"}, {18, "Bank"}, {19, "Status box value"},
        {27, "Weight"}, {30, "Practices"}, {31, "Head first"}, {32, "Head second"}, {33, "Body first"},
        {34, "Body second"}, {35, "Arms first"}, {36, "Arms second"}, {37, "Hands first"},
        {38, "Hands second"}, {39, "Legs first"}, {40, "Legs second"}, {41, "Feet first"},
        {42, "Feet second"}, {43, "Para"}, {44, "Petr"}, {45, "Brea"}, {46, "Spel"}, {47, "Wan"},
        {48, "Hun"}, {49, "Thr"}, {50, "Full"}, {51, "Drunk"},
    };
    for (const auto& [slot, name] : captioned) names[static_cast<std::size_t>(slot)] = name;
    return names;
  }();
  if (k < 0 || k >= StatusModel::kValueCount) return {};
  const char* name = kNames[static_cast<std::size_t>(k)];
  return name != nullptr ? name : "Slot " + std::to_string(k) + " value";
}

std::string GaugeName(int g) {
  // Indexed by gauge number, so the order must match the gauges and no entry may be left out: a
  // missing one would be a null pointer turned into a string.
  static const std::array<const char*, kGaugeCount> kNames = {
      "Hp", "Pow", "Mana", "Song", "Move", "Status box gauge", "Hun", "Thr", "Full", "Drunk", "Life gauge"};
  if (g < 0 || g >= kGaugeCount) return {};
  return kNames[static_cast<std::size_t>(g)];
}

GaugeReading GaugeReadingOf(const StatusModel& model, int g) {
  if (g >= 0 && g <= 4) {
    const int current = 8 + 2 * g;
    // Numbers are passed on unclamped, unlike in GaugeOf, and one filled slot is enough: a current
    // of 44 with no maximum is spoken as "44 of 0".
    return {model.Number(current), model.Number(current - 1),
            !model.Value(current).empty() || !model.Value(current - 1).empty()};
  }
  if (g >= 6 && g <= 9) return {model.Number(g + 42), 100, !model.Value(g + 42).empty()};
  // Widened before subtracting, since 100 less the lowest 32-bit number does not fit in 32 bits.
  if (g == 5) return {100 - std::int64_t{model.Number(20)}, 100, !model.Value(20).empty()};
  if (g == 10) return {model.Number(21), 100, !model.Value(21).empty()};
  return {};
}

std::string GaugeSpoken(const StatusModel& model, int g) {
  const GaugeReading reading = GaugeReadingOf(model, g);
  if (!reading.known) return GaugeName(g);
  return GaugeName(g) + " " + std::to_string(reading.value) + " of " + std::to_string(reading.maximum);
}

std::string PositionName(int code) {
  static const std::array<const char*, 16> kWords = {
      "Dead",    "Mortally Wounded", "Incapacited", "Stunned",  "Sleeping", "Resting",
      "Praying", "Meditating",       "Sitting",     "Fighting", "Crawling", "Standing",
      "Riding",  "Levitating",       "Flying",      "Jumping"};
  if (code < 0 || code >= static_cast<int>(kWords.size())) return "Unknown";
  return kWords[static_cast<std::size_t>(code)];
}

// Joins the slot texts as received, so two empty slots give "Y M".
std::string AgeText(const StatusModel& model) { return model.Value(24) + "Y " + model.Value(25) + "M"; }

std::string HeightText(const StatusModel& model) {
  const std::int32_t inches = model.Number(26);
  // Division and remainder both toward zero, so -70 reads -5'-10".
  return std::to_string(inches / 12) + "'" + std::to_string(inches % 12) + "\"";
}

std::string AlignmentWord(const StatusModel& model) {
  switch (model.Number(28)) {
    case 0: return "Good";
    case 1: return "Neutral";
    // Negative codes end up here too, whereas an empty slot reads as 0 and gives "Good".
    default: return "Evil";
  }
}

Rgb AlignmentColor(const StatusModel& model) {
  switch (model.Number(29)) {
    case 0: return MakeRgb(0, 255, 0);
    case 1: return MakeRgb(255, 255, 0);
    default: return MakeRgb(255, 0, 0);
  }
}

std::string RolePlayWord(const StatusModel& model) { return model.Number(22) == 0 ? "<>" : "<RP>"; }
// An empty slot reads as code 0, so the word is "Dead" until the server sends a position.
std::string LifePositionWord(const StatusModel& model) { return PositionName(model.Number(53)); }
std::string BoxPositionWord(const StatusModel& model) { return PositionName(model.Number(52)); }

}  // namespace bw
