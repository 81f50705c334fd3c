/*
 * Checks how a site list is read from and written to its file, comparing exact bytes on disk and
 * whole records in memory. Small builders make a record both as file text and as the value it
 * should load to, so a case can state its input and result side by side. A fixture gives each test
 * its own directory and collects the messages that loading and saving report. The tests cover odd
 * input, a missing file, round trips, the exact bytes written, and failures that must leave both
 * list and file untouched.
 */
#include "sites/site_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sites/site_record_print.h"
#include "temp_dir.h"

namespace bw::testing {
namespace {

// The values go into the record by position. Several neighbours share a type, so swapping two of
// them still compiles and only shows up as a failed comparison.
SiteRecord Site(std::string name, std::string shortName, std::string host, std::string altHost, std::int32_t port,
                std::int32_t altPort, std::string init, std::string description) {
  return {std::move(name), std::move(shortName), std::move(host), std::move(altHost), port, altPort,
          std::move(init), std::move(description)};
}

// One record's lines as the program writes them, the description given as its raw lines.
std::string Record(const std::string& name, const std::string& descriptionLines = "\r\n") {
  // The description lines must bring their own final CR LF, or the closing # would not stand on a
  // line of its own.
  return "SITE=" + name + "\r\nSSNA=s\r\nSDNS=h\r\nSDNA=a\r\nSDP_=23\r\nSAP_=24\r\nSTRI=i\r\nSDSC=\r\n" +
         descriptionLines + "#\r\n";
}
// The value that Record(name) loads to, so the fixed fields here and there must change together.
// The last line break of a description is dropped on loading: "one\r\ntwo\r\n" becomes
// "one\r\ntwo", while a single blank line becomes "\r\n".
SiteRecord Plain(const std::string& name, const std::string& description = "\r\n") {
  return Site(name, "s", "h", "a", 23, 24, "i", description);
}

class SiteFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) {
    // Binary mode keeps CR and LF exactly as given, which the cases about line ends depend on.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read() const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // The list starts with a stale record, so a load that appends to the list or leaves it alone
  // cannot pass for one that replaces it.
  SiteList Load(SiteList list = {Plain("left over")}) {
    LoadSiteList(file, list, trace);
    return list;
  }

  TempDir dir;
  // Initialised from dir, so it has to be declared after it.
  std::filesystem::path file = SiteFilePath(dir.path());
  std::vector<std::string> traced;
  SiteFileTrace trace = [this](std::string_view m) { traced.emplace_back(m); };
};

TEST_F(SiteFileTest, FilesGiveTheseLists) {
  const struct {
    const char* what;
    std::string file;
    SiteList sites;
    // Whether loading must report something; the number of messages is not checked.
    bool traced;
  } cases[] = {
      {"empty file", "", {}, false},
      {"no SITE= line at all", "hello\r\n#\r\nSSNA=x\r\n", {}, false},
      {"lower-case key opens nothing", "site=A\r\nSSNA=s\r\nSDNS=h\r\nSDNA=a\r\nSDP_=23\r\nSAP_=24\r\nSTRI=i\r\nSDSC=\r\n\r\n#\r\n",
       {}, false},
      {"records in file order, text around them skipped", "junk\r\n" + Record("A", "one\r\ntwo\r\n") + "between\r\n" + Record("B"),
       {Plain("A", "one\r\ntwo"), Plain("B")}, false},
      {"only SITE= is compared; a short line gives an empty value",
       "SITE=A\r\nXXXX=short\r\nab\r\nSDNA=a\r\nSDP_=0023\r\nSAP_=-7\r\nSTRI= i \r\nSDSC=ignored\r\n\r\n#\r\n",
       {Site("A", "short", "", "a", 23, -7, " i ", "\r\n")}, false},
      {"ports read as numbers, clamped", "SITE=A\r\nSSNA=\r\nSDNS=\r\nSDNA=\r\nSDP_=4000abc\r\nSAP_=99999999999\r\nSTRI=\r\nSDSC=\r\n\r\n#\r\n",
       {Site("A", "", "", "", 4000, INT32_MAX, "", "\r\n")}, false},
      {"a # line cuts the description; a later SITE= opens a record",
       Record("A", "first\r\n#\r\nsecond\r\n") + Record("B"), {Plain("A", "first"), Plain("B")}, false},
      {"a # where SDSC= belongs ends the record", "SITE=A\r\nSSNA=s\r\nSDNS=h\r\nSDNA=a\r\nSDP_=23\r\nSAP_=24\r\nSTRI=i\r\n#\r\n" + Record("B"),
       {Plain("A", ""), Plain("B")}, false},
      {"end of file inside the description keeps what was read", Record("A") + "SITE=B\r\nSSNA=s\r\nSDNS=h\r\nSDNA=a\r\nSDP_=23\r\nSAP_=24\r\nSTRI=i\r\nSDSC=\r\nhalf",
       {Plain("A"), Plain("B", "half")}, false},
      {"cut short before SDSC=", "SITE=A\r\nSSNA=s\r\nSDNS=h\r\n", {Site("A", "s", "h", "", 0, 0, "", "")}, true},
      {"a lone CR ends a line, a lone LF stays in it", "SITE=A\rSSNA=s\nt\rSDNS=h\rSDNA=a\rSDP_=23\rSAP_=24\rSTRI=i\rSDSC=\r\r#\r",
       {Site("A", "s\nt", "h", "a", 23, 24, "i", "\r\n")}, false},
  };
  // All cases share one fixture, so the messages are cleared and the file is overwritten each time
  // round.
  for (const auto& c : cases) {
    traced.clear();
    Write(c.file);
    EXPECT_EQ(Load(), c.sites) << c.what;
    EXPECT_EQ(!traced.empty(), c.traced) << c.what;
  }
}

TEST_F(SiteFileTest, MissingFileIsCreatedEmpty) {
  EXPECT_EQ(Load(), SiteList{});
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(SiteFileTest, SavedListLoadsBackFieldForField) {
  // The records cover a multi-line description, empty fields, bytes that are not UTF-8, outer
  // spaces and both ends of the port type's range.
  const SiteList saved = {
      Site("Main", "main", "mud.example.org", "alt.example.org", 4000, -1, "#24#go#10#", "two\r\nlines"),
      Site("", "", "", "", 0, 0, "", ""),
      Site("caf\xE9 \x80", " s ", "h", "a", INT32_MIN, INT32_MAX, " x ", "\r\n"),
  };
  ASSERT_TRUE(SaveSiteList(file, saved, trace));
  const std::string first =
      "SITE=Main\r\nSSNA=main\r\nSDNS=mud.example.org\r\nSDNA=alt.example.org\r\nSDP_=4000\r\nSAP_=-1\r\n"
      "STRI=#24#go#10#\r\nSDSC=\r\ntwo\r\nlines\r\n#\r\n";
  EXPECT_EQ(Read().substr(0, first.size()), first);
  // An empty description and one that is a single line break both come back as CR LF.
  SiteList expected = saved;
  // Saving puts a CR LF after the description. An empty one is therefore written as one blank line
  // and "\r\n" as two, and both load as "\r\n".
  expected[1].description = "\r\n";
  const SiteList loaded = Load();
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(Load(), loaded) << "a second load of the same file";
  ASSERT_TRUE(SaveSiteList(file, loaded, trace));
  EXPECT_EQ(Load(), loaded) << "what was loaded saves and loads unchanged";
  EXPECT_TRUE(traced.empty());
}

TEST_F(SiteFileTest, DescriptionLinesAndPortsAreWrittenAsHeld) {
  ASSERT_TRUE(SaveSiteList(file, {Site("A", "", "", "", 23, 5023, "", "\r\n"), Site("B", "", "", "", 0, 0, "", "x\r\ny")}, trace));
  EXPECT_EQ(Read(),
            "SITE=A\r\nSSNA=\r\nSDNS=\r\nSDNA=\r\nSDP_=23\r\nSAP_=5023\r\nSTRI=\r\nSDSC=\r\n\r\n\r\n#\r\n"
            "SITE=B\r\nSSNA=\r\nSDNS=\r\nSDNA=\r\nSDP_=0\r\nSAP_=0\r\nSTRI=\r\nSDSC=\r\nx\r\ny\r\n#\r\n");
  // Saving an empty list still replaces the file, leaving none of the earlier records.
  ASSERT_TRUE(SaveSiteList(file, {}, trace));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(SiteFileTest, FailuresLeaveListAndFileAsTheyWereAndAreTraced) {
  Write(Record("Kept"));
  std::filesystem::create_directory(file.string() + ".new");  // the save's new file cannot be made
  EXPECT_FALSE(SaveSiteList(file, {Plain("Other")}, trace));
  EXPECT_EQ(Read(), Record("Kept"));
  // One failed save gives exactly one message.
  EXPECT_EQ(traced.size(), 1u);

  // A site file that is not a plain file can be neither read nor replaced.
  std::filesystem::remove(file.string() + ".new");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EQ(Load({Plain("Kept")}), SiteList{Plain("Kept")});
  EXPECT_FALSE(SaveSiteList(file, {Plain("Other")}, trace));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  // The failed save must not leave its new file behind.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));

  // A missing program directory: nothing can be created.
  traced.clear();
  const auto nowhere = dir.path() / "missing" / "CONN.VOR";
  SiteList list = {Plain("Kept")};
  LoadSiteList(nowhere, list, trace);
  EXPECT_EQ(list, SiteList{Plain("Kept")});
  EXPECT_FALSE(SaveSiteList(nowhere, {}, trace));
  // One message from the load and one from the save.
  EXPECT_EQ(traced.size(), 2u);
}

}  // namespace
}  // namespace bw::testing
