#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "core/rgb.h"
#include "status/status_model.h"

namespace bw {

// What the status panel shows besides the slots themselves, each a function of the model.
// Displays 0..10 are the gauges; the rest are the derived words (and one word's colour).
enum StatusDisplay : int {
  kAgeDisplay = 11,          // derived label 0
  kHeightDisplay,            // derived label 1
  kAlignmentWordDisplay,     // derived label 2, its text
  kAlignmentColorDisplay,    // derived label 2, its colour
  kRolePlayDisplay,          // derived label 3
  kLifePositionDisplay,      // derived label 4, on the "Life" tab
  kBoxPositionDisplay,       // derived label 5, in the status box
  kStatusDisplayCount
};
constexpr int kGaugeCount = 11;
using StatusDisplays = std::bitset<kStatusDisplayCount>;

// The displays that depend on value slot k, to be redrawn when it changes. A gauge of the
// current/maximum pairs depends on both of its slots, so a new maximum shows at once.
StatusDisplays DisplaysOf(int k);

constexpr Rgb kGaugeRed = MakeRgb(192, 0, 0);
constexpr Rgb kGaugeYellow = MakeRgb(192, 192, 0);
constexpr Rgb kGaugeGreen = MakeRgb(0, 192, 0);
constexpr Rgb kGaugeBlueGreen = MakeRgb(0, 160, 192);
constexpr Rgb kGaugeBlue = MakeRgb(0, 0, 255);

struct Gauge {
  int length = 0;  // twips, never below 0; may exceed the gauge's full length
  Rgb color = 0;
  bool operator==(const Gauge&) const = default;
};

// Gauge g (0..10). Full lengths: 600 for 0..4 (current equal to maximum) and 6..9 (value
// 100), 1815 for 5 (value 0, it shows the complement to 100), 1620 for 10 (value 100).
Gauge GaugeOf(const StatusModel& model, int g);

// What a screen reader says for the panel. A value label is named by the caption of its row
// and, where a row has two values, which one it is ("Hp current", "Head first"); the slots
// without a caption by where they stand ("Status box value", "Slot 23 value").
std::string ValueSlotName(int k);
// A gauge by the caption of its row ("Hp", "Hun"), the two without one by where they lie.
std::string GaugeName(int g);
// The number a gauge stands for and the number it would show full: current and maximum of the
// pairs, the slot's value of 100 for the others (gauge 5 the complement of slot 20).
struct GaugeReading {
  std::int64_t value = 0;  // wide enough for 100 less any slot's number
  std::int64_t maximum = 0;
  bool known = false;  // false while every slot behind it is empty
};
GaugeReading GaugeReadingOf(const StatusModel& model, int g);
// "Hp 44 of 100"; only the name while nothing is known.
std::string GaugeSpoken(const StatusModel& model, int g);

// Position codes 0..15 and their words; any other code is "Unknown".
std::string PositionName(int code);

std::string AgeText(const StatusModel& model);         // 20Y 3M, from slots 24 and 25 as texts
std::string HeightText(const StatusModel& model);      // 5'10", from the inches in slot 26
std::string AlignmentWord(const StatusModel& model);   // slot 28: Good, Neutral, Evil
Rgb AlignmentColor(const StatusModel& model);          // slot 29: green, yellow, red
std::string RolePlayWord(const StatusModel& model);    // slot 22: <> or <RP>
std::string LifePositionWord(const StatusModel& model);  // slot 53
std::string BoxPositionWord(const StatusModel& model);   // slot 52

}  // namespace bw
