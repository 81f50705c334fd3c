/*
 * Feeds raw server bytes to a WindowWriter and compares what comes out: the listed text with its
 * colours, the lines in the debug window, the state kept for each window and the bytes sent back.
 * Sequences that are cut short stay in the window's state until a later write completes them, so
 * many tests write the same input in one piece and in several and expect equal results. Table
 * tests share one writer across their cases and must empty the windows and reset the states before
 * each case. Full colour and UTF-8 are modes switched on by the tests that need them.
 */
#include "output/window_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "output/window_listing.h"
#include "window_text.h"

namespace bw {
namespace {

using testing::Listing;

// The members are built in the order they are declared: the trace is tied to one of the windows,
// and the writer to the windows, the trace and the graphics switch, so the writer has to stay
// last. GoogleTest builds a new fixture for each test, so a mode set in one test is off again in
// the next.
class WindowWriterTest : public ::testing::Test {
 protected:
  WindowWriterTest() { trace.SetEnabled(true); }

  std::string Trace() const { return testing::Shown(windows.text[kDebugWindow]); }
  // What the main window shows and the trace says after `input` is written to it.
  std::string Outcome(int w = kMainWindow) const { return Listing(windows.text[static_cast<std::size_t>(w)]) + " | " + Trace(); }

  OutputWindows windows;
  // Trace lines land in the debug window itself, so clearing that window is what empties the trace
  // between cases.
  DebugTrace trace{windows.text[kDebugWindow]};
  // The writer follows later changes of this variable, which is how a test switches line drawing
  // off after the writer has been built.
  bool graphicsMode = true;
  // Collects everything the writer sends back and is never emptied by the writer, so a test with
  // several runs clears it itself.
  std::string sent;
  WindowWriter writer{windows, trace, graphicsMode, [this](const std::string& s) { sent += s; }};
};

struct WriteCase {
  const char* name;
  std::string input;
  std::string outcome;  // listing of window 0, " | ", the trace
};

// Colours: FFFFFF bright grey (the start), C0C0C0 normal grey, FF7F7F bright red,
// 40C040 normal green, 7F7F7F bright black (unknown colours).
TEST_F(WindowWriterTest, WritesTextColoursAndDropsControlSequences) {
  // Full colour is off here, so 38;5;123 is no extended colour: the 38 is traced as unknown color
  // 8 and turns the text 7F7F7F, while 5 and 123 leave no trace. Literals such as "\x01" "b" are
  // split because a hex escape takes in every hex digit that follows, and "\x01b" would be the
  // single byte 1B.
  const WriteCase cases[] = {
      {"plain", "ab\r\ncd", "{FFFFFF}ab\r\ncd | "},
      {"bold via 4", "\x1b[4mbold", "{FFFFFF,b}bold | "},
      {"bright red", "\x1b[1;31mred", "{FF7F7F}red | "},
      {"reset clears bold", "\x1b[4m\x1b[0;32mgreen", "{40C040}green | "},
      {"empty reset keeps bold", "\x1b[4m\x1b[mx", "{C0C0C0,b}x | "},
      {"empty last parameter", "\x1b[1;mx", "{C0C0C0}x | "},
      {"two-digit oddity", "\x1b[01;31mx", "{FF7F7F}x | unknown SING/DBL 01\r\n"},
      {"unknown colour", "\x1b[39mx", "{7F7F7F}x | unknown color 9\r\n"},
      {"256 colours", "\x1b[38;5;123mx", "{7F7F7F}x | unknown color 8\r\n"},
      {"single unknown", "\x1b[9mx", "{FFFFFF}x | unknown SING :9\r\n"},
      {"background", "\x1b[44mx", "{FFFFFF}x | "},
      {"clear screen", "ab\x1b[2Jcd", "{FFFFFF}cd | "},
      {"cursor and erase", "a\x1b[5;10Hb\x1b[Kc", "{FFFFFF}abc | "},
      {"save cursor", "\x1b[sx", "{FFFFFF}x | ANSI not supported \x1b[s\r\n"},
      {"delete lines sets blink", "\x1b[5Mx", "{FFFFFF}x | "},
      {"private mode keeps text", "\x1b[?25hHello", "{FFFFFF}Hello | ANSI not supported \x1b[?25h\r\n"},
      {"two-byte escape", "a\x1bMb\x1bmc", "{FFFFFF}abc | ANSI not supported \x1bM\r\nANSI not supported \x1bm\r\n"},
      {"charset escape", "a\x1b(Bb", "{FFFFFF}ab | ANSI not supported \x1b(B\r\n"},
      {"escape before control", "a\x1b\x01" "b", "{FFFFFF}a\x01" "b | "},
      {"control inside csi", "a\x1b[1\nb", "{FFFFFF}a[1\nb | "},
      {"unfinished waits", "ab\x1b[1;3", "{FFFFFF}ab | "},
      {"will echo", "ab\xff\xfb\x01" "cd", "{FFFFFF}abcd | IAC  WILL  echo \r\n"},
      {"unknown option", "\xff\xfb\xc8x", "{FFFFFF}x | IAC  WILL unknown valopt 200\r\n"},
      {"dont", "\xff\xfe\x01x", "{FFFFFF}x | IAC  DONT  echo \r\n"},
      {"go ahead", "\xff\xf9x", "{FFFFFF}x | IAC unknown iac command 249\r\n"},
      {"escaped 255", "\xff\xffx", "{FFFFFF}x | IAC unknown iac command 255\r\n"},
      {"lone SE", "\xff\xf0x", "{FFFFFF}x | IAC  EON \r\n"},
      {"window size subnegotiation", std::string("\xff\xfa\x1f\x01\x02\xff\xf0x"),
       "{FFFFFF}x | IAC  SB  window size \x01\x02IAC SE\r\n"},
      {"linemode subnegotiation", std::string("\xff\xfa\x22" "abc\xff\xf0"), " | IAC  SB  linemode abcIAC SE\r\n"},
      {"doubled IAC inside subnegotiation", std::string("\xff\xfa\x18\xff\xff\xff\xf0y"),
       "{FFFFFF}y | IAC  SB  terminal type \xff\xffIAC SE\r\n"},
      {"unfinished command waits", "ab\xff\xfb", "{FFFFFF}ab | "},
  };
  for (const auto& c : cases) {
    windows.text[kMainWindow].Clear();
    windows.text[kDebugWindow].Clear();
    // Clearing the text does not drop unfinished input: after "unfinished waits" the state still
    // holds ESC[1;3, which would run into the "ab" of the next case.
    writer.ResetStates();
    writer.WriteWindow(c.input, kMainWindow);
    EXPECT_EQ(Outcome(), c.outcome) << c.name;
  }
}

// Pending bytes belong to one window. Window 2 holds ESC[1;3 while window 3 is written in full,
// and the later "1mred" completes it to ESC[1;31m, bright red.
TEST_F(WindowWriterTest, UnfinishedSequencesWaitForTheSameWindow) {
  writer.WriteWindow("\x1b[1;3", 2);
  writer.WriteWindow("other", 3);
  EXPECT_EQ(windows.state[2].pending, "\x1b[1;3");
  writer.WriteWindow("1mred", 2);
  EXPECT_EQ(Listing(windows.text[2]), "{FF7F7F}red");
  EXPECT_EQ(Listing(windows.text[3]), "{FFFFFF}other");

  // Too long to be a sequence still coming: only its ESC goes.
  const std::string longOne = "\x1b[" + std::string(70, '1');
  // These are 72 bytes without a final letter, while the longest sequence accepted is 64, so
  // waiting for more could never complete it.
  writer.WriteWindow(longOne, 4);
  EXPECT_EQ(testing::Shown(windows.text[4]), longOne.substr(1));
}

TEST_F(WindowWriterTest, InkOffStillTracksColoursAndClears) {
  writer.WriteWindow("old", kMainWindow);
  // With ink off, text is dropped but sequences still act: the clear removes "old", and the red is
  // remembered for text that comes later.
  windows.state[kMainWindow].ink = false;
  writer.WriteWindow("\x1b[2J\x1b[0;31mhidden", kMainWindow);
  EXPECT_EQ(windows.text[kMainWindow].Length(), 0u);
  // The state holds the plain 128,0,0, whereas the listing further down shows the same red as
  // C04040, so the stored colour is not the one the text is shown in.
  EXPECT_EQ(windows.state[kMainWindow].color, MakeRgb(128, 0, 0));
  // A server's WONT ECHO shows text again, from the byte after the command.
  writer.WriteWindow("no\xff\xfc\x01yes", kMainWindow);
  // "no" came before the command, while ink was still off, and is lost for good. "yes" takes the
  // red that was set while nothing was shown.
  EXPECT_EQ(Listing(windows.text[kMainWindow]), "{C04040}yes");
}

TEST_F(WindowWriterTest, LineDrawingBytesFollowTheGraphicsSwitch) {
  // Each byte becomes one character from the line-drawing set: C4 is a horizontal line, B1 a light
  // shade, E8 a Greek phi and DD a left half block.
  writer.WriteWindow("\x1b[0;32m\xc4\xb1\xe8\xdd", 2);
  EXPECT_EQ(Listing(windows.text[2]), "{40C040}\u2500\u2591\u03a6\u258c");
  graphicsMode = false;
  writer.WriteWindow("\xc4\xdd", 3);
  // With the switch off the same C4 and DD are plain letters, code points 00C4 and 00DD.
  EXPECT_EQ(windows.text[3].Text(), U"\u00c4\u00dd");
}

TEST_F(WindowWriterTest, WindowsAreCutToFourFifthsOfTheirLimit) {
  writer.WriteWindow(std::string(3499, 'a'), kMainWindow);
  EXPECT_EQ(windows.text[kMainWindow].Length(), 3499u);
  // 3499 and 10 make 3509 characters, over the limit of 3500, so the window is cut to 2800. The
  // cut takes the oldest text: the new digits are still the last ten characters, from 2790 on.
  writer.WriteWindow("0123456789", kMainWindow);
  EXPECT_EQ(windows.text[kMainWindow].Length(), 2800u);
  EXPECT_EQ(testing::Shown(windows.text[kMainWindow]).substr(2790), "0123456789");

  writer.WriteWindow(std::string(10001, 'h'), kHistoryText);
  EXPECT_EQ(windows.text[kHistoryText].Length(), 8000u);
  // Five writes of 20000 add up to 100000 and nothing is cut, so this window holds far more than
  // the history text above, which went from 10001 to 8000.
  for (int i = 0; i < 5; ++i) writer.WriteWindow(std::string(20000, 'v'), kHistoryView);
  EXPECT_EQ(windows.text[kHistoryView].Length(), 100000u);
}

TEST_F(WindowWriterTest, UnknownWindowWritesNothing) {
  writer.WriteWindow("x", 9);
  writer.WriteWindow("x", -1);
  EXPECT_EQ(Trace(), "No such window :9\r\nNo such window :-1\r\n");
  for (const auto& window : windows.text) {
    // The debug window is told apart by its address and skipped, since it rightly holds the two
    // lines about the windows that do not exist.
    if (&window != &windows.text[kDebugWindow]) {
      EXPECT_EQ(window.Length(), 0u);
    }
  }
}

TEST_F(WindowWriterTest, DoTerminalTypeIsAnsweredAfterTheCommandIsCut) {
  writer.WriteWindow("a\xff\xfd\x18" "b", kMainWindow);
  // The length is given because the reply holds two zero bytes, and a string built from the bare
  // literal would end before the first. It counts 4 bytes of header, 4 of "ANSI", a zero and the
  // closing FF F0, 11 in all.
  EXPECT_EQ(sent, std::string("\xff\xfa\x18\x00" "ANSI" "\x00\xff\xf0", 11));
  EXPECT_EQ(Outcome(), "{FFFFFF}ab | IAC  DO  terminal type \r\n");
}

// Nothing of a subnegotiation too long to keep is shown, however it is cut; a doubled IAC in
// it is data, not the start of its end.
TEST_F(WindowWriterTest, OverlongSubnegotiationIsDroppedWholeHoweverItIsCut) {
  // The doubled FF is data, so the F0 behind it ends nothing and "hidden" is still inside. Only
  // the later FF F0 closes the subnegotiation, which leaves "a" and "after" to be shown.
  const std::string input = std::string("a\xff\xfa\x18") + std::string(kMaxSubnegotiation, 'p') +
                            "\xff\xff\xf0hidden\xff\xf0" + "after";
  // The cuts sit where the parser has to remember something: 2 falls between FF and FA, 4 just
  // after the option byte, kMaxSubnegotiation + 5 between the doubled FFs, + 6 before the F0 that
  // ends nothing, and input.size() - 6 between the closing FF and F0.
  for (std::size_t cut : {0ul, 2ul, 4ul, 5ul, 2000ul, kMaxSubnegotiation, kMaxSubnegotiation + 4, kMaxSubnegotiation + 5,
                          kMaxSubnegotiation + 6, kMaxSubnegotiation + 7, input.size() - 7, input.size() - 6,
                          input.size() - 1}) {
    windows.text[kMainWindow].Clear();
    windows.text[kDebugWindow].Clear();
    writer.ResetStates();
    writer.WriteReceived(input.substr(0, cut));
    writer.WriteReceived(input.substr(cut));
    EXPECT_EQ(testing::Shown(windows.text[kMainWindow]), "aafter") << "split at " << cut;
    // The drop is traced once, not once for each piece received.
    EXPECT_EQ(Trace(), "IAC  SB  terminal type dropped: longer than 65536 bytes\r\n") << "split at " << cut;
    EXPECT_TRUE(windows.state[kMainWindow].serverPending.empty());
  }
  // One that just fits is read as the command it is.
  windows.text[kMainWindow].Clear();
  writer.ResetStates();
  // 3 bytes of header, kMaxSubnegotiation - 5 of data and 2 of ending make exactly
  // kMaxSubnegotiation, so the limit counts the whole command and is itself still allowed.
  writer.WriteWindow(std::string("\xff\xfa\x18") + std::string(kMaxSubnegotiation - 5, 'p') + "\xff\xf0" + "b", kMainWindow);
  EXPECT_EQ(testing::Shown(windows.text[kMainWindow]), "b");
}

// A network read can end anywhere: every split of a text between two writes must show and
// trace exactly what the whole text does.
TEST_F(WindowWriterTest, EverySplitBetweenTwoWritesGivesTheUnsplitResult) {
  // The input with length 11 holds zero bytes and would otherwise end at the first. In the last
  // two, ESC, the bracket, 61 zeros and the m make 64 bytes, a sequence, and 62 zeros make 65,
  // which is none.
  const std::string inputs[] = {
      "x\x1b[1;31my\x1b[0mz",
      "\x1b[?25hHello",
      "a\x1bMb\x1b(Bc",
      std::string("p\xff\xfa\x18\x01\xff\xf0q"),
      std::string("p\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0q", 11),
      "\xff\xfe\x01x\xff\xfb\x03y\xff\xf9z",
      "a\xff\xfd\x18" "b\xff\xff" "c",
      "\xc4\x1b[32m\xc4\xff\xfc\x01\xb3",
      // The longest sequence there is, and one byte longer: no sequence, whatever the split.
      "a\x1b[" + std::string(61, '0') + "mb",
      "a\x1b[" + std::string(62, '0') + "mb",
  };
  for (const auto& input : inputs) {
    windows.text[kMainWindow].Clear();
    windows.text[kDebugWindow].Clear();
    writer.ResetStates();
    sent.clear();
    writer.WriteWindow(input, kMainWindow);
    // The unsplit run is the yardstick, so this test proves only that splits agree with it. The
    // expected values themselves are fixed by the tables in the other tests.
    const std::string whole = Outcome();
    const std::string wholeSent = sent;
    // Starting at 1 and stopping before the size leaves neither piece empty.
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      windows.text[kMainWindow].Clear();
      windows.text[kDebugWindow].Clear();
      writer.ResetStates();
      sent.clear();
      writer.WriteWindow(input.substr(0, cut), kMainWindow);
      writer.WriteWindow(input.substr(cut), kMainWindow);
      EXPECT_EQ(Outcome(), whole) << "split at " << cut << " of input " << ::testing::PrintToString(input);
      // The input with DO TERMINAL TYPE has to be answered once, whether or not the command
      // arrives in two halves.
      EXPECT_EQ(sent, wholeSent) << "split at " << cut;
    }
  }
}

// Full colour: FFFFFF is the start's bright grey, C0C0C0 the grey after a reset; 256-colour
// 196 is FF0000, 21 is 0000FF, 67 is 5F87AF, 232 is 080808, 255 EEEEEE; classic 4 is 4040C0
// normal, 1 is C04040.
TEST_F(WindowWriterTest, FullColourShowsExtendedColoursBackgroundsAndAttributes) {
  // Colour 67 is 51 past the 16 classic ones, and 51 = 1*36 + 2*6 + 3 gives the cube levels 5F, 87
  // and AF; the greys start at 08 and rise by 0A, so 255 is 08 + 23*0A = EE. Black text is shown
  // as 404040 to stay readable, but black as a background is a true 000000. Unlike in the plain
  // mode, 4 underlines, 01 means 1 and 39 brings back the default.
  const WriteCase cases[] = {
      {"256-colour foreground", "\x1b[38;5;196mx", "{FF0000}x | "},
      {"256-colour background", "\x1b[48;5;21mx", "{FFFFFF on 0000FF}x | "},
      {"cube and grey ramp", "\x1b[38;5;67mx\x1b[38;5;232my\x1b[38;5;255mz", "{5F87AF}x{080808}y{EEEEEE}z | "},
      {"truecolour both", "\x1b[38;2;1;2;3;48;2;250;128;0mx", "{010203 on FA8000}x | "},
      {"colon forms", "\x1b[38:2::10:20:30;48:5:21mx\x1b[38:2:40:50:60my", "{0A141E on 0000FF}x{28323C on 0000FF}y | "},
      {"exact colours ignore intensity", "\x1b[38;5;21;1mx\x1b[22my", "{0000FF}xy | "},
      {"bright foregrounds", "\x1b[0;91mx\x1b[90my\x1b[97mz", "{FF7F7F}x{7F7F7F}y{FFFFFF}z | "},
      {"classic colours keep their intensity", "\x1b[0;31mx\x1b[1my\x1b[22mz", "{C04040}x{FF7F7F}y{C04040}z | "},
      {"backgrounds 40-47 and 100-107", "\x1b[0;44mx\x1b[40my\x1b[107mz", "{C0C0C0 on 4040C0}x{C0C0C0 on 000000}y{C0C0C0 on FFFFFF}z | "},
      {"black stays readable and shows on a background", "\x1b[0;30mx\x1b[47my\x1b[1;49mz", "{404040}x{404040 on C0C0C0}y{7F7F7F}z | "},
      {"underline is not bold", "\x1b[4mx\x1b[24my\x1b[4:3mz\x1b[4:0mw", "{FFFFFF,u}x{FFFFFF}y{FFFFFF,u}z{FFFFFF}w | "},
      {"inverse", "\x1b[7mx\x1b[27my", "{FFFFFF,r}x{FFFFFF}y | "},
      {"resets one by one", "\x1b[1;31;44;4;7mx\x1b[22;39;49;24;27my", "{FF7F7F on 4040C0,u,r}x{C0C0C0}y | "},
      {"39 and 49 drop exact colours", "\x1b[38;5;196;48;5;21mx\x1b[39;49my", "{FF0000 on 0000FF}x{FFFFFF}y | "},
      {"empty parameter is a full reset", "\x1b[4;7;41;38;5;196mx\x1b[my", "{FF0000 on C04040,u,r}x{C0C0C0}y | "},
      {"leading zeros are numbers", "\x1b[01;031mx", "{FF7F7F}x | "},
      {"index out of range", "\x1b[44;38;5;300mx", "{FFFFFF on 4040C0}x | unknown color 38;5;300\r\n"},
      {"truecolour cut short", "\x1b[38;2;1;2mx", "{FFFFFF}x | unknown color 38;2;1;2\r\n"},
      // The bad component's neighbours are components, not codes: the 0 resets nothing.
      {"component out of range", "\x1b[44;38;2;300;0;0mx", "{FFFFFF on 4040C0}x | unknown color 38;2;300;0;0\r\n"},
      {"extended colour without kind", "\x1b[38mx", "{FFFFFF}x | unknown color 38\r\n"},
      {"unknown kind", "\x1b[0;38;9;1mx", "{FFFFFF}x | unknown color 38;9\r\n"},
      {"colon form cut short", "\x1b[48:5mx\x1b[38:2:1:2my", "{FFFFFF}xy | unknown color 48:5\r\nunknown color 38:2:1:2\r\n"},
      {"unknown codes traced as before", "\x1b[9;21;123;?mx", "{FFFFFF}x | unknown SING :9\r\nunknown SING/DBL 21\r\nunknown SING :?\r\n"},
      {"other sequences as before", "a\x1b[2Jb\x1b[5;1Hc\x1b[sd", "{FFFFFF}bcd | ANSI not supported \x1b[s\r\n"},
      {"unfinished waits", "ab\x1b[38;2;255;0", "{FFFFFF}ab | "},
  };
  // Set once before the loop, because ResetStates leaves the mode on.
  writer.SetFullColour(true);
  for (const auto& c : cases) {
    windows.text[kMainWindow].Clear();
    windows.text[kDebugWindow].Clear();
    writer.ResetStates();
    writer.WriteWindow(c.input, kMainWindow);
    EXPECT_EQ(Outcome(), c.outcome) << c.name;
  }
}

// The server's stream with full colour, cut at every byte between two receipts and cut into
// single bytes: the same colours and the same trace as in one piece.
TEST_F(WindowWriterTest, FullColourIsTheSameWhereverTheStreamIsCut) {
  writer.SetFullColour(true);
  const std::string inputs[] = {
      "a\x1b[38;5;196;48;2;1;2;3mb\x1b[4;7mc\x1b[0md",
      "x\x1b[38:2::1:2:3;48:5:232my\x1b[38;5;300mz\x1b[91;104mw",
      "\x1b[44;38;2;300;0;0mp\x1b[38;2;1mq\x1b[1;30;47mr\x1b[22;24;27;39;49ms",
  };
  // Writes the first `cut` bytes and then the rest in pieces of `piece` bytes. With the cut at the
  // input's size the loop never runs and everything goes in one write; with cut 0 and piece 1 an
  // empty write comes first and then single bytes.
  const auto outcome = [this](const std::string& input, std::size_t piece, std::size_t cut) {
    windows.text[kMainWindow].Clear();
    windows.text[kDebugWindow].Clear();
    writer.ResetStates();
    writer.WriteReceived(input.substr(0, cut));
    for (std::size_t pos = cut; pos < input.size(); pos += piece) writer.WriteReceived(input.substr(pos, piece));
    return Outcome();
  };
  for (const auto& input : inputs) {
    const std::string whole = outcome(input, input.size(), input.size());
    EXPECT_NE(whole.find(" on "), std::string::npos) << whole;  // the colours did arrive
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      EXPECT_EQ(outcome(input, input.size(), cut), whole) << "split at " << cut << " of " << ::testing::PrintToString(input);
    }
    EXPECT_EQ(outcome(input, 1, 0), whole) << "single bytes of " << ::testing::PrintToString(input);
  }
}

// A UTF-8 site: characters split between two writes of one source show whole, invalid bytes
// show as U+FFFD, and there is no line-drawing replacement.
TEST_F(WindowWriterTest, Utf8TextShowsTheSameWhereverItIsSplit) {
  writer.SetUtf8(true);
  // C4 B3 has to come out as the one character U+0133, not as two line-drawing signs. FF F9 is cut
  // out as a command, and the E2 82 that the x breaks off gives the two U+FFFD, one for each byte.
  const std::string input = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \x1b[31m\xF0\x9F\x99\x82\xC4\xB3\xFF\xF9\xE2\x82" "x";
  const std::u32string shown = U"\u00E9t\u00E9 \u20AC \U0001F642\u0133\uFFFD\uFFFDx";
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    // Received bytes and written ones wait in separate places, serverPending and pending, so both
    // ways in are tried and both stores must end up empty.
    for (const bool fromServer : {true, false}) {
      windows.text[kMainWindow].Clear();
      writer.ResetStates();
      if (fromServer) {
        writer.WriteReceived(input.substr(0, cut));
        writer.WriteReceived(input.substr(cut));
      } else {
        writer.WriteWindow(input.substr(0, cut), kMainWindow);
        writer.WriteWindow(input.substr(cut), kMainWindow);
      }
      EXPECT_EQ(windows.text[kMainWindow].Text(), shown) << "split at " << cut;
      EXPECT_TRUE(windows.state[kMainWindow].pending.empty());
      EXPECT_TRUE(windows.state[kMainWindow].serverPending.empty());
    }
  }
}

// The client's own line starts on a line of its own and leaves the window's writing state as
// it was: the colour the server set, a sequence half received, INK off. Its bytes are shown as
// they are, never acted on.
TEST_F(WindowWriterTest, LocalLinesStandApartFromTheWindowsOwnWriting) {
  const std::string kNote = "Note \x1B[31mx\u00ff\u00fb\x01\r\n";  // the listing is UTF-8
  // In "half a sequence" the 3 received before the local line and the 2m after it still join to
  // ESC[32m. Where the window's last line is unfinished, the line break put before the note has
  // the note's colour, not the server's.
  const struct {
    const char* name;
    std::string before;  // the server's bytes before the local line
    std::string after;   // and after it
    std::string listing;
  } cases[] = {
      {"fresh window", "", "", "{66AABB}" + kNote},
      {"finished line", "a\r\n", "", "{FFFFFF}a\r\n{66AABB}" + kNote},
      {"unfinished line", "prompt> ", "b", "{FFFFFF}prompt> {66AABB}\r\n" + kNote + "{FFFFFF}b"},
      {"colour kept", "\x1B[32mg", "h", "{7FFF7F}g{66AABB}\r\n" + kNote + "{7FFF7F}h"},
      {"half a sequence", "a\x1B[3", "2mh", "{FFFFFF}a{66AABB}\r\n" + kNote + "{7FFF7F}h"},
  };
  for (const auto& c : cases) {
    // A fresh value replaces the text and the states together, so colour, ink and pending bytes
    // all start anew.
    windows = OutputWindows{};
    writer.WriteReceived(c.before);
    writer.WriteLocal("Note \x1B[31mx\xFF\xFB\x01");
    writer.WriteReceived(c.after);
    EXPECT_EQ(Listing(windows.text[kMainWindow]), c.listing) << c.name;
  }
  windows = OutputWindows{};
  // A local line is shown even with ink off, and must not switch it on for the server's text.
  windows.state[kMainWindow].ink = false;
  writer.WriteLocal("shown");
  EXPECT_EQ(testing::Shown(windows.text[kMainWindow]), "shown\r\n");
  EXPECT_FALSE(windows.state[kMainWindow].ink);
}

TEST_F(WindowWriterTest, LocalLinesKeepTheMainWindowUnderItsLimit) {
  writer.WriteReceived(std::string(3490, 'x'));
  // 3490 characters, a line break, 14 of text and another line break make 3508, past the limit of
  // 3500, so the oldest text goes and 2800 characters stay.
  writer.WriteLocal("over the limit");
  const std::string shown = testing::Shown(windows.text[kMainWindow]);
  EXPECT_EQ(shown.size(), 2800u);
  EXPECT_TRUE(shown.ends_with("x\r\nover the limit\r\n"));
}

}  // namespace
}  // namespace bw
