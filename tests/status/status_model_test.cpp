/*
 * Tests the path from a raw status field to what the user sees or hears. A field such as "1,8,250"
 * goes through InterpretStatusField into a value slot (code 1) or a text slot (code 2), and
 * observers are told of the change. The display functions then work out gauge lengths, colours,
 * words and spoken text from the slots. Session joins a model to a recording observer, and a new
 * one per case keeps slots from carrying over.
 */
#include "status/status_model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "status/status_display.h"

namespace bw {
namespace {

// Writes down each change with the slot's text at the moment it is told.
class RecordingObserver : public StatusModelObserver {
 public:
  explicit RecordingObserver(const StatusModel& model) : model_(model) {}
  // Reads the slot from inside the callback, so a model that told its observers before storing the
  // text would record the old one. Entries look like "v8=250" for value slots and "t0=..." for
  // text slots.
  void OnValueChanged(int k) override { changes.push_back("v" + std::to_string(k) + "=" + model_.Value(k)); }
  void OnTextChanged(int k) override { changes.push_back("t" + std::to_string(k) + "=" + model_.Text(k)); }
  std::vector<std::string> changes;

 private:
  // A reference, so the model has to outlive any callback made to this observer.
  const StatusModel& model_;
};

struct Session {
  std::vector<std::string> trace;
  // The order of these members matters: the model's callback writes to trace, and the observer is
  // built from the model. The callback holds this Session's address, so a Session must stay where
  // it was built.
  StatusModel model{[this](std::string_view m) { trace.emplace_back(m); }};
  RecordingObserver observer{model};
  Session() { model.AddObserver(&observer); }
  void Feed(const std::vector<std::string>& fields) {
    for (const auto& f : fields) model.InterpretStatusField(f);
  }
};

struct FieldCase {
  const char* name;
  std::vector<std::string> fields;
  std::vector<std::string> changes;
  std::vector<std::string> trace;  // besides the "Interpreting" line of every field
};

// The code is the field's leading number, but the rest starts at the third character whatever the
// code's width. "2.4,1,z" has code 2 and leaves "4,1,z", so text slot 4 gets "1,z". " 1,8,250"
// leaves ",8,250", whose empty index counts as slot 0. With no comma after the index, the text is
// the whole rest: "1;8;250" puts "8;250" in slot 8.
TEST(StatusModelTest, InterpretsEachShapeOfField) {
  const std::vector<FieldCase> cases = {
      {"value slot", {"1,8,250"}, {"v8=250"}, {}},
      {"value kept verbatim", {"1,8, 250"}, {"v8= 250"}, {}},
      {"text slot, later commas kept", {"2,0,You are standing.", "2,1,a,b,c"}, {"t0=You are standing.", "t1=a,b,c"}, {}},
      {"any separator, no comma", {"1;8;250"}, {"v8=8;250"}, {}},
      {"no comma after the index", {"1,3"}, {"v3=3"}, {}},
      {"only the code empties slot 0", {"1,0,x", "1"}, {"v0=x", "v0="}, {}},
      {"indices past either set, or negative", {"1,57,x", "1,99,x", "2,5,x", "1,-1,x", "2,-1,x"}, {}, {}},
      {"last value slot and last text slot", {"1,56,a", "2,4,b"}, {"v56=a", "t4=b"}, {}},
      {"numbers in the general form", {"1,8e0,x", "1,1 2,y", "2.4,1,z", " 1,8,250"}, {"v8=x", "v12=y", "t4=1,z", "v0=8,250"}, {}},
      {"unknown code", {"12,3,x"}, {}, {"Which i know nothing ..."}},
      {"empty field", {""}, {}, {"Which i know nothing ..."}},
      {"not a number", {"hp 10"}, {}, {"Which i know nothing ..."}},
      {"same text again is no change", {"1,8,250", "1,8,250", "2,2,x", "2,2,x"}, {"v8=250", "t2=x"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.Feed(c.fields);
    EXPECT_EQ(s.observer.changes, c.changes);
    // The "Interpreting" line is expected for ignored fields too. An index outside the slots adds
    // no message of its own, while an unknown code does.
    std::vector<std::string> expectedTrace;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      expectedTrace.push_back("Interpreting " + c.fields[i]);
      // Every message of a case follows its last field.
      if (i + 1 == c.fields.size()) expectedTrace.insert(expectedTrace.end(), c.trace.begin(), c.trace.end());
    }
    EXPECT_EQ(s.trace, expectedTrace);
  }
}

TEST(StatusModelTest, ClearTellsOnlyOfSlotsThatHeldText) {
  Session s;
  s.Feed({"1,8,250", "2,3,x"});
  // Forgets the changes made by feeding, so what follows comes from Clear alone.
  s.observer.changes.clear();
  s.model.Clear();
  EXPECT_EQ(s.observer.changes, (std::vector<std::string>{"v8=", "t3="}));
  s.model.RemoveObserver(&s.observer);
  s.Feed({"1,8,1"});
  // Still the two entries from Clear: a removed observer hears nothing of the new value.
  EXPECT_EQ(s.observer.changes.size(), 2u);
}

// One display as text: a gauge as length and colour, a colour in hex, a word as it reads.
std::string Describe(const StatusModel& m, int display) {
  const auto hex = [](Rgb c) {
    // Room for six hex digits and the closing NUL.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", static_cast<unsigned>(c));
    return std::string(buf);
  };
  // Display numbers below kGaugeCount are gauges; the words and the alignment colour have numbers
  // of their own.
  if (display < kGaugeCount) {
    const Gauge g = GaugeOf(m, display);
    return std::to_string(g.length) + " " + hex(g.color);
  }
  switch (display) {
    case kAgeDisplay: return AgeText(m);
    case kHeightDisplay: return HeightText(m);
    case kAlignmentWordDisplay: return AlignmentWord(m);
    case kAlignmentColorDisplay: return hex(AlignmentColor(m));
    case kRolePlayDisplay: return RolePlayWord(m);
    case kLifePositionDisplay: return LifePositionWord(m);
    case kBoxPositionDisplay: return BoxPositionWord(m);
    default: return "?";
  }
}

// The fields are fed in order before the display is read. The spoken test uses the same type, with
// a gauge number as display.
struct DisplayCase {
  std::vector<std::string> fields;
  int display;
  const char* expected;
};

// Gauges 0 to 4 are 600 long at their maximum and may pass it: 150 of 100 gives 900. Their colour
// changes at 25, 50, 75 and 100 percent. Gauges 6 to 9 count out of 100, six per unit, with the
// colours running the other way. Gauge 5 shows what is missing from 100 on a length of 1815: a
// value of 50 gives 907.5, cut to 907. Gauge 10 is 1620 long at 100. Height splits by twelve, so
// 70 reads 5'10", and for -70 both parts are negative.
TEST(StatusDisplayTest, DerivesGaugesAndWordsFromTheSlots) {
  const std::vector<DisplayCase> cases = {
      {{"1,7,100", "1,8,50"}, 0, "300 00c000"},
      {{"1,7,100", "1,8,150"}, 0, "900 0000ff"},
      {{"1,8,10"}, 0, "6000 0000ff"},            // no maximum counts as 1
      {{"1,7,100", "1,8,-5"}, 0, "0 c00000"},    // below 0 counts as 0
      {{"1,7,-100", "1,8,5"}, 0, "0 c00000"},    // a negative length is drawn as 0
      {{"1,7,100", "1,8,24"}, 0, "144 c00000"},
      {{"1,7,100", "1,8,25"}, 0, "150 c0c000"},
      {{"1,7,100", "1,8,99"}, 0, "594 00a0c0"},
      {{"1,7,3", "1,8,1"}, 0, "200 c0c000"},
      {{"1,9,40", "1,10,30"}, 1, "450 00a0c0"},
      {{"1,15,40", "1,16,40"}, 4, "600 0000ff"},
      {{"1,7,100", "1,8,50", "1,9,7"}, 1, "0 c00000"},  // Pow's maximum does not touch Hp
      {{"1,48,24"}, 6, "144 0000ff"},
      {{"1,48,75"}, 6, "450 c00000"},
      {{"1,49,25"}, 7, "150 00a0c0"},
      {{"1,50,74"}, 8, "444 00c000"},
      {{"1,51,2.5"}, 9, "12 0000ff"},           // 2.5 reads as 2, halves to even
      {{"1,20,100"}, 5, "0 00a0c0"},
      {{"1,20,0"}, 5, "1815 00a0c0"},
      {{"1,20,150"}, 5, "0 00a0c0"},
      {{"1,20,50"}, 5, "907 00a0c0"},
      {{"1,21,100"}, 10, "1620 00a0c0"},
      {{"1,21,-3"}, 10, "0 00a0c0"},
      {{"1,24,20", "1,25,3"}, kAgeDisplay, "20Y 3M"},
      {{"1,24, 20"}, kAgeDisplay, " 20Y M"},    // texts, not numbers
      {{"1,26,70"}, kHeightDisplay, "5'10\""},
      {{"1,26,-70"}, kHeightDisplay, "-5'-10\""},
      {{"1,26,tall"}, kHeightDisplay, "0'0\""},
      {{"1,28,0"}, kAlignmentWordDisplay, "Good"},
      {{"1,28,1"}, kAlignmentWordDisplay, "Neutral"},
      {{"1,28,2"}, kAlignmentWordDisplay, "Evil"},
      {{"1,29,0"}, kAlignmentColorDisplay, "00ff00"},
      {{"1,29,1"}, kAlignmentColorDisplay, "ffff00"},
      {{"1,29,2"}, kAlignmentColorDisplay, "ff0000"},
      {{"1,22,0"}, kRolePlayDisplay, "<>"},
      {{"1,22,no"}, kRolePlayDisplay, "<>"},
      {{"1,22,3"}, kRolePlayDisplay, "<RP>"},
      {{"1,52,11"}, kBoxPositionDisplay, "Standing"},
      {{"1,52,16"}, kBoxPositionDisplay, "Unknown"},
      {{"1,52,-1"}, kBoxPositionDisplay, "Unknown"},
      {{"1,53,2"}, kLifePositionDisplay, "Incapacited"},
      {{"1,53,15"}, kLifePositionDisplay, "Jumping"},
      {{"1,53,0"}, kLifePositionDisplay, "Dead"},
  };
  for (const auto& c : cases) {
    Session s;
    s.Feed(c.fields);
    // back() needs at least one field, which every row of this table has.
    EXPECT_EQ(Describe(s.model, c.display), c.expected) << "display " << c.display << " after " << c.fields.back();
  }
}

// An observer learns just a slot number, and DisplaysOf tells it what to redraw. Two slots may
// drive one display, as 7 and 8 do for gauge 0, and an empty list marks a slot that drives none.
TEST(StatusDisplayTest, NamesTheDisplaysEachSlotDrives) {
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {0, {}},   {6, {}},    {7, {0}},   {8, {0}},   {9, {1}},   {10, {1}},  {15, {4}},  {16, {4}},
      {17, {}},  {19, {}},   {20, {5}},  {21, {10}}, {22, {kRolePlayDisplay}},       {23, {}},
      {24, {kAgeDisplay}},   {25, {kAgeDisplay}},    {26, {kHeightDisplay}},         {27, {}},
      {28, {kAlignmentWordDisplay}},     {29, {kAlignmentColorDisplay}},             {47, {}},
      {48, {6}}, {51, {9}},  {52, {kBoxPositionDisplay}}, {53, {kLifePositionDisplay}}, {56, {}},
  };
  for (const auto& [k, displays] : cases) {
    StatusDisplays expected;
    for (int d : displays) expected.set(static_cast<std::size_t>(d));
    EXPECT_EQ(DisplaysOf(k), expected) << "slot " << k;
  }
}

// What a screen reader says for a gauge: its name with the numbers it stands for, the name
// alone before anything is known.
TEST(StatusDisplayTest, SpeaksEachGaugeWithItsNumbers) {
  // The numbers are spoken as whole numbers and are not limited to the gauge's range. Gauge 5 says
  // 100 minus its slot, so 30 is spoken as 70. The lowest 32-bit value gives 2147483748, which
  // does not fit in 32 bits, so the subtraction needs a wider type.
  const std::vector<DisplayCase> cases = {
      {{}, 0, "Hp"},
      {{"1,7,100", "1,8,44"}, 0, "Hp 44 of 100"},
      {{"1,8,10"}, 0, "Hp 10 of 0"},                 // spoken as held, not as the gauge counts it
      {{"1,7,100", "1,8,-5"}, 0, "Hp -5 of 100"},
      {{"1,15,40", "1,16,12.5"}, 4, "Move 12 of 40"},
      {{"1,9,7"}, 1, "Pow 0 of 7"},
      {{"1,48,24"}, 6, "Hun 24 of 100"},
      {{"1,51,x"}, 9, "Drunk 0 of 100"},
      {{"1,20,30"}, 5, "Status box gauge 70 of 100"},  // it shows the complement
      {{"1,20,-2147483648"}, 5, "Status box gauge 2147483748 of 100"},
      {{"1,21,55"}, 10, "Life gauge 55 of 100"},
  };
  for (const auto& c : cases) {
    Session s;
    s.Feed(c.fields);
    EXPECT_EQ(GaugeSpoken(s.model, c.display), c.expected) << "gauge " << c.display;
  }
  // Slots have spoken names even where they drive no display, as 19 does; slot 23 is named by its
  // number.
  EXPECT_EQ(ValueSlotName(8), "Hp current");
  EXPECT_EQ(ValueSlotName(19), "Status box value");
  EXPECT_EQ(ValueSlotName(23), "Slot 23 value");
}

}  // namespace
}  // namespace bw
