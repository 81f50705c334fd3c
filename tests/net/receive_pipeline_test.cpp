#include "net/receive_pipeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/brackwater_error.h"
#include "net/telnet.h"

namespace bw {
namespace {

// Writes down every call as one line, in order.
class RecordingSink : public ReceiveSink {
 public:
  void InterpretStatusField(std::string_view f) override { calls.push_back("field " + std::string(f)); }
  void AppendHistory(std::string_view b) override { calls.push_back("history " + std::string(b)); }
  void WriteMainWindow(std::string_view b, bool) override {
    if (failWrite) throw BrackwaterError(9, "cut-off command", "WriteWindow");
    calls.push_back("window " + std::string(b));
  }
  void AppendLog(std::string_view e) override { calls.push_back("log " + std::string(e)); }
  void FireGlobalTriggers(std::string_view b) override { calls.push_back("global " + std::string(b)); }
  void FireNormalTriggers(std::string_view l) override { calls.push_back("line " + std::string(l)); }
  std::vector<std::string> calls;
  bool failWrite = false;
};

class ReceivePipelineTest : public ::testing::Test {
 protected:
  // The fields, then the text gone on, when `receipt` arrives cut in two at `cut` into a fresh
  // pipeline.
  std::string FieldsThenHistory(const std::string& receipt, std::size_t cut) const {
    RecordingSink split;
    ReceivePipeline p{split, [](std::string_view) {}, graphics, cleaner};
    p.OnReceived(receipt.substr(0, cut), 0);
    p.OnReceived(receipt.substr(cut), 0);
    std::string fields, text;
    for (const auto& c : split.calls) {
      if (c.rfind("field ", 0) == 0) fields += "[" + c.substr(6) + "]";
      if (c.rfind("history ", 0) == 0) text += c.substr(8);
    }
    return fields + text;
  }
  // Only the fields and what reached the window, for comparing splits.
  std::string Seen() const {
    std::string out;
    for (const auto& c : sink.calls) {
      if (c.rfind("field ", 0) == 0) out += "[" + c.substr(6) + "]";
      if (c.rfind("window ", 0) == 0) out += c.substr(7);
    }
    return out;
  }
  // What the triggers were offered, "{global}" and then "[line]" per line, for `receipts`
  // arriving one after the other into a fresh pipeline.
  std::string Offered(const std::vector<std::string>& receipts) const {
    RecordingSink sunk;
    ReceivePipeline p{sunk, [](std::string_view) {}, graphics, cleaner};
    for (const auto& r : receipts) p.OnReceived(r, 0);
    std::string out;
    for (const auto& c : sunk.calls) {
      if (c.rfind("global ", 0) == 0) out += "{" + c.substr(7) + "}";
      if (c.rfind("line ", 0) == 0) out += "[" + c.substr(5) + "]";
    }
    return out;
  }
  RecordingSink sink;
  std::string traced;
  bool graphics = true;
  bool cleaner = true;
  ReceivePipeline pipeline{sink, [this](std::string_view m) { traced += std::string(m) + "\n"; }, graphics, cleaner};
};

TEST_F(ReceivePipelineTest, StatusFieldsAreCutOutAndTheRestGoesOn) {
  pipeline.OnReceived("\x18" "1\x19" "2\x19\x1a" "word", 0);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"field 1", "field 2", "history word", "window word", "log word",
                                                  "global word", "line word"}));
}

TEST_F(ReceivePipelineTest, ABlockOfOnlyStatusChangesNothingElse) {
  pipeline.OnReceived("\x18" "5\x19\x1a", 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"field 5"});
}

TEST_F(ReceivePipelineTest, EveryLineIsOfferedOnceThePieceAfterTheLastBreakIncluded) {
  pipeline.ProcessIncoming("one\r\ntwo\r\n");
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"window one\r\ntwo\r\n", "log one\r\ntwo\r\n",
                                                  "global one\r\ntwo\r\n", "line one", "line two", "line "}));
}

TEST_F(ReceivePipelineTest, CleanerTextPutsTheGoldLineOnAFreshLine) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nGold: 5 MPP: 3", "a\r\n\r\nGold: 5 MPP: 3"},
      {"Gold: 5 MPP: 3", "\r\nGold: 5 MPP: 3"},
      {"x\r\ny Gold: 5 MPP: 3\r\n", "x\r\n\r\ny Gold: 5 MPP: 3\r\n"},
      {"a\r\nGold: 5", "a\r\nGold: 5"},
      {"MPP: 1\r\nGold: 2", "MPP: 1\r\n\r\nGold: 2"},
  };
  for (const auto& c : cases) {
    sink.calls.clear();
    pipeline.ProcessIncoming(c.in);
    EXPECT_EQ(sink.calls.at(0), std::string("window ") + c.out) << c.in;
  }
  cleaner = false;
  sink.calls.clear();
  pipeline.ProcessIncoming("Gold: 5 MPP: 3");
  EXPECT_EQ(sink.calls.at(0), "window Gold: 5 MPP: 3");
}

TEST_F(ReceivePipelineTest, AFailureInTheWindowSkipsTheRestAndIsLogged) {
  sink.failWrite = true;
  pipeline.ProcessIncoming("a\r\nb");
  EXPECT_EQ(sink.calls, std::vector<std::string>{"log \r\nERROR : 9/cut-off command on line WriteWindow"});
  sink.failWrite = false;
  sink.calls.clear();
  pipeline.ProcessIncoming("next");
  EXPECT_EQ(sink.calls.size(), 4u);  // window, log, global, line
}

TEST_F(ReceivePipelineTest, GraphicsOffGivesAsciiBeforeTheHistory) {
  graphics = false;
  pipeline.OnReceived("\xc4\xb3\xc9\xdd", 0);
  EXPECT_EQ(sink.calls.at(0), "history -|*\xdd");
}

TEST_F(ReceivePipelineTest, TerminalTypeOptionOpensNoStatusBlock) {
  pipeline.OnReceived("a\xff\xfd\x18" "b", 0);
  EXPECT_EQ(sink.calls.at(0), "history a\xff\xfd\x18" "b");
  // The same command split after IAC DO, and after IAC.
  for (auto [first, second] : {std::pair<std::string, std::string>{"a\xff\xfd", "\x18" "b"}, {"a\xff", "\xfd\x18" "b"}}) {
    sink.calls.clear();
    pipeline.OnReceived(first, 0);
    pipeline.OnReceived(second, 0);
    EXPECT_TRUE(pipeline.pendingStatus().empty());
    EXPECT_EQ(Seen(), "a\xff\xfd\x18" "b");
  }
}

// A network read can end anywhere: every split of a receipt in two gives the unsplit result.
TEST_F(ReceivePipelineTest, EverySplitOfAReceiptGivesTheSameFieldsAndText) {
  const std::string receipt = "hp\x18" "1\x19" "2\x19\x1a" "mid\xff\xfa\x18\x01\xff\xf0\x18" "x\x19\x1a" "end";
  pipeline.OnReceived(receipt, 0);
  std::string whole;
  for (const auto& c : sink.calls) {
    if (c.rfind("field ", 0) == 0) whole += "[" + c.substr(6) + "]";
    if (c.rfind("history ", 0) == 0) whole += c.substr(8);
  }
  EXPECT_EQ(whole, "[1][2][x]hpmid\xff\xfa\x18\x01\xff\xf0" "end");
  for (std::size_t cut = 1; cut < receipt.size(); ++cut) EXPECT_EQ(FieldsThenHistory(receipt, cut), whole) << "split at " << cut;
}

// A block is one only when its end comes within 4096 bytes of its opener, whether it came in
// one receipt or was held across two.
TEST_F(ReceivePipelineTest, TheStatusBlockBoundIsTheSameWholeOrSplit) {
  for (const std::size_t length : {4094ul, 4095ul, 4096ul}) {
    const std::string receipt = "\x18" + std::string(length, 'a') + "\x19\x1a" + "z";
    RecordingSink whole;
    ReceivePipeline w{whole, [](std::string_view) {}, graphics, cleaner};
    w.OnReceived(receipt, 0);
    const std::string expected = length <= 4094 ? "[" + std::string(length, 'a') + "]z" : receipt.substr(1);
    std::string seen;
    for (const auto& c : whole.calls) {
      if (c.rfind("field ", 0) == 0) seen += "[" + c.substr(6) + "]";
      if (c.rfind("history ", 0) == 0) seen += c.substr(8);
    }
    EXPECT_EQ(seen, expected) << length;
    for (std::size_t cut = 1; cut < receipt.size(); ++cut) {
      ASSERT_EQ(FieldsThenHistory(receipt, cut), expected) << length << " split at " << cut;
    }
  }
}

TEST_F(ReceivePipelineTest, AnUnclosedStatusBlockWaitsBoundedInSizeAndTime) {
  pipeline.OnReceived("a\x18" "1\x19", 10.0);
  EXPECT_EQ(Seen(), "a");
  pipeline.OnTick(10.5);
  EXPECT_EQ(Seen(), "a");
  pipeline.OnReceived("2\x19", 10.8);  // still open: it keeps its first moment
  pipeline.OnTick(11.0);
  EXPECT_EQ(Seen(), "a1\x19" "2\x19");
  EXPECT_TRUE(pipeline.pendingStatus().empty());
  EXPECT_NE(traced.find("not closed within a second"), std::string::npos);

  sink.calls.clear();
  pipeline.OnReceived("\x18" + std::string(5000, 'z') + "!", 20.0);
  EXPECT_EQ(Seen(), std::string(5000, 'z') + "!");
  EXPECT_TRUE(pipeline.pendingStatus().empty());
}

// Servers end lines with CR LF, LF CR (the DikuMUD family) or a lone LF: each is a line for the
// normal triggers. A lone CR stays in its line, as in CR LF text.
TEST_F(ReceivePipelineTest, LinesEndAtCrLfLfCrOrALoneLf) {
  const struct {
    std::vector<std::string> receipts;
    std::string offered;
  } cases[] = {
      {{"one\r\ntwo\r\n"}, "{one\r\ntwo\r\n}[one][two][]"},
      {{"one\n\rtwo\n\r"}, "{one\n\rtwo\n\r}[one][two][]"},
      {{"one\ntwo"}, "{one\ntwo}[one][two]"},
      {{"a\rb\r\n"}, "{a\rb\r\n}[a\rb][]"},
      {{"a\n\r\n\rb\r\n\r\nc"}, "{a\n\r\n\rb\r\n\r\nc}[a][][b][][c]"},
      {{"a\n\nb"}, "{a\n\nb}[a][][b]"},
      // A line end cut between two receipts ends its line once.
      {{"a\n", "\rb"}, "{a\n}[a][]{\rb}[b]"},
      {{"a\r", "\nb"}, "{a\r}[a\r]{\nb}[b]"},
      {{"a\n", "\n\rb"}, "{a\n}[a][]{\n\rb}[][b]"},
      {{"a\n\r", "\rb"}, "{a\n\r}[a][]{\rb}[\rb]"},
      {{"a\r\n", "\rb"}, "{a\r\n}[a][]{\rb}[\rb]"},
      {{"a\n", "\r", "b\n", "x"}, "{a\n}[a][]{\r}[]{b\n}[b][]{x}[x]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Offered(c.receipts), c.offered) << ::testing::PrintToString(c.receipts);
}

TEST_F(ReceivePipelineTest, CleanerTextFindsTheLineBeforeGoldWhateverItsEnd) {
  for (const auto& [in, out] : {std::pair<std::string, std::string>{"a\n\rGold: 5 MPP: 3", "a\r\n\n\rGold: 5 MPP: 3"},
                                {"a\nGold: 5 MPP: 3", "a\r\n\nGold: 5 MPP: 3"}}) {
    sink.calls.clear();
    pipeline.ProcessIncoming(in);
    EXPECT_EQ(sink.calls.at(0), "window " + out);
  }
}

// What the triggers see holds no telnet subnegotiation, however the stream was cut; the
// window and the log get the bytes as they came.
TEST_F(ReceivePipelineTest, SubnegotiationsAreCutOutOfWhatTriggersSee) {
  const std::string gmcp = "\xff\xfa\xc9Room.Info {\"name\":\"Temple of Udgaard\"}\xff\xf0";
  const std::string receipt = "The Temple\n\r" + gmcp + "Exits: n\xff\xfb\x01\n\r";
  pipeline.OnReceived(receipt, 0);
  EXPECT_EQ(sink.calls.at(2), "log " + receipt);
  EXPECT_EQ(Offered({receipt}), "{The Temple\n\rExits: n\xff\xfb\x01\n\r}[The Temple][Exits: n\xff\xfb\x01][]");
  for (std::size_t cut = 1; cut < receipt.size(); ++cut) {
    std::string lines = Offered({receipt.substr(0, cut), receipt.substr(cut)});
    EXPECT_EQ(lines.find("Udgaard"), std::string::npos) << "split at " << cut;
    EXPECT_EQ(lines.find('\xfa'), std::string::npos) << "split at " << cut;
  }
  // A receipt that is nothing but a subnegotiation gives the triggers nothing.
  EXPECT_EQ(Offered({"a\n\r", gmcp, "b"}), "{a\n\r}[a][]{b}[b]");
  // Injected text is cut the same way, but never continues or leaves open the server's.
  sink.calls.clear();
  pipeline.ProcessIncoming("x" + gmcp + "y\xff\xfa\xc9open");
  EXPECT_EQ(sink.calls.at(2), "global xy\xff\xfa\xc9open");
}

// A subnegotiation too long to keep is dropped whole, up to its IAC SE: none of it reaches
// the triggers, cut or not.
TEST_F(ReceivePipelineTest, AnOverlongSubnegotiationNeverReachesTheTriggers) {
  const std::string receipt = "a\xff\xfa\xc9" + std::string(kMaxSubnegotiation, '{') + "tail\xff\xf0" + "b";
  for (std::size_t cut : {1ul, 3ul, 4ul, 100ul, kMaxSubnegotiation, kMaxSubnegotiation + 4, kMaxSubnegotiation + 8,
                          receipt.size() - 2, receipt.size() - 1}) {
    EXPECT_EQ(Offered({receipt.substr(0, cut), receipt.substr(cut)}).find("tail"), std::string::npos) << cut;
  }
  EXPECT_EQ(Offered({receipt}), "{ab}[ab]");
}

// A status change applies where it stood in the stream, whether it came as GMCP or as a status
// block, and wherever the receipts were cut.
TEST_F(ReceivePipelineTest, GmcpAndStatusBlocksApplyInStreamOrder) {
  const std::string gmcp = "\xff\xfa\xc9" "Char.Vitals {\"hp\":9}\xff\xf0";
  const std::string block = "\x18" "1,8,7\x19\x1a";
  for (const std::string& receipt : {gmcp + "x" + block + "y", block + gmcp + "x"}) {
    const auto order = [&](std::size_t cut) {
      RecordingSink sunk;
      ReceivePipeline p{sunk, [](std::string_view) {}, graphics, cleaner};
      p.SetGmcp([&](std::string_view payload) { sunk.calls.push_back("gmcp " + std::string(payload)); });
      p.OnReceived(receipt.substr(0, cut), 0);
      p.OnReceived(receipt.substr(cut), 0);
      std::string seen;
      for (const auto& c : sunk.calls) {
        if (c.rfind("field ", 0) == 0 || c.rfind("gmcp ", 0) == 0) seen += "[" + c + "]";
      }
      return seen;
    };
    const std::string expected = receipt[0] == '\x18' ? "[field 1,8,7][gmcp Char.Vitals {\"hp\":9}]"
                                                        : "[gmcp Char.Vitals {\"hp\":9}][field 1,8,7]";
    for (std::size_t cut = 0; cut <= receipt.size(); ++cut) EXPECT_EQ(order(cut), expected) << "split at " << cut;
  }
}

}  // namespace
}  // namespace bw
