#include "status/gmcp_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

TEST(GmcpStatusTest, CharacterPackagesBecomeStatusFields) {
  const struct {
    const char* message;
    std::vector<std::string> fields;
    bool traced;
  } cases[] = {
      {R"(Char.Vitals {"hp":250,"maxhp":500,"mp":"40","maxmp":"90"})", {"1,8,250", "1,7,500", "1,12,40", "1,11,90"}, false},
      {R"(char.vitals {"mana":1.5,"maxmana":3,"moves":7,"maxmoves":9})", {"1,12,1.5", "1,11,3", "1,16,7", "1,15,9"}, false},
      {R"(Char.Vitals {"sp":5,"maxsp":6,"endurance":7})", {"1,10,5", "1,9,6", "1,10,7"}, false},
      {R"(Char.Status {"gold":1200,"name":"Aldric","level":12})", {"1,17,1200"}, false},
      {R"(Char.MaxStats {"maxhp":600})", {"1,7,600"}, false},
      {R"(Char.Vitals {"hp":"full","maxhp":[1],"mv":null,"ep":true})", {}, true},  // not numbers: traced, no field
      {R"(Char.Vitals {"hp":250)", {}, true},                                       // cut short
      {R"(Char.Vitals [250])", {}, true},                                           // not an object
      {"Char.Vitals", {}, true},
      {R"(Room.Info {"num":1})", {}, true},                                         // other packages: traced only
      {R"(Char.Vitals {"hp":"1,9,x"})", {}, true},  // a string that is no number never becomes a field
      // A string counts only when it is a whole number, optionally signed.
      {R"(Char.Vitals {"hp":"-12","maxhp":"+40","mp":"007"})", {"1,8,-12", "1,7,+40", "1,12,007"}, false},
      {R"(Char.Vitals {"hp":"...","maxhp":"-","mp":"+-+","maxmp":"1-2-3","mv":"1.5","maxmv":"12 ","sp":""})", {}, true},
      {R"(Char.Vitals {"hp":"5","maxhp":"-"})", {"1,8,5"}, true},
  };
  for (const auto& c : cases) {
    std::string traced;
    EXPECT_EQ(GmcpStatusFields(c.message, [&](std::string_view m) { traced += m; }), c.fields) << c.message;
    EXPECT_EQ(!traced.empty(), c.traced) << c.message;
  }
}

// The JSON reader would take a NUL for the end of the message and accept what came before it.
TEST(GmcpStatusTest, AMessageIsReadOnlyAsAWhole) {
  for (const std::string& message : {std::string("Char.Vitals {\"hp\":1}\0garbage", 28), std::string("Char.Vitals {\"hp\":1}\0", 21),
                                    std::string("Char.Vitals {\"hp\":1} x")}) {
    std::string traced;
    EXPECT_TRUE(GmcpStatusFields(message, [&](std::string_view m) { traced += m; }).empty());
    EXPECT_FALSE(traced.empty());
  }
}

}  // namespace
}  // namespace bw
