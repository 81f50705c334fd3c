/*
 * Drives a SiteManager over real files in a temporary directory. A test opens it on a saved list,
 * then acts as a user would: Choose fills the boxes from a record, the test types into the boxes,
 * AddModify or Delete changes the list in memory, and Save writes it out. The fixture keeps the
 * bytes first written, so a test can tell a change in memory from a change on disk. The last test
 * follows the options row through the same steps into its own file.
 */
#include "sites/site_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sites/site_record_print.h"
#include "temp_dir.h"

namespace bw::testing {
namespace {

// Puts a different letter before the name in each text field, so two swapped fields show up in a
// comparison. The alternate port is one above the port: Site("B", -5) has ports -5 and -4.
SiteRecord Site(const std::string& name, std::int32_t port = 23) {
  return {name, "s" + name, "h" + name, "a" + name, port, port + 1, "i" + name, "d" + name};
}

// A manager opened on a file holding `sites`.
class SiteManagerTest : public ::testing::Test {
 protected:
  // Replaces any earlier manager, so a test may call it repeatedly. The list is saved before the
  // manager is built on the file, and fileBytes then holds what an untouched file must still
  // contain. ASSERT_TRUE needs a function returning void.
  void Open(const SiteList& sites) {
    ASSERT_TRUE(SaveSiteList(file, sites, trace));
    fileBytes = Read();
    manager = std::make_unique<SiteManager>(file, trace);
  }
  // Binary mode keeps line ends as stored, so comparisons with fileBytes are byte for byte.
  std::string Read() const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // The ports are typed as text, and the description holds a line break that must survive
  // AddModify.
  SiteBoxes Typed(const std::string& name) const {
    return {name, "short", "host", "alt", "4000", "4001", "init", "one\r\ntwo"};
  }

  TempDir dir;
  // Members are built in the order declared, so dir has to stand above file.
  std::filesystem::path file = SiteFilePath(dir.path());
  std::vector<std::string> traced;
  SiteFileTrace trace = [this](std::string_view m) { traced.emplace_back(m); };
  std::string fileBytes;
  // Declared last and so destroyed first, while the trace target and the directory still exist.
  std::unique_ptr<SiteManager> manager;
};

TEST_F(SiteManagerTest, OpensOnTheFileWithNothingChosen) {
  Open({Site("A"), Site("B"), Site("C")});
  EXPECT_EQ(manager->Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(manager->chosen(), -1);
  EXPECT_EQ(manager->boxes, SiteBoxes{});
}

TEST_F(SiteManagerTest, ChoosingShowsTheFirstRecordOfThatName) {
  Open({Site("A", 4000), Site("B", -5), Site("A", 9)});
  // An index from 0, not a record's name. Choosing replaces the whole set of boxes.
  manager->Choose(1);
  EXPECT_EQ(manager->boxes, (SiteBoxes{"B", "sB", "hB", "aB", "-5", "-4", "iB", "dB"}));
  manager->Choose(2);  // a repeated name always finds its first record
  EXPECT_EQ(manager->chosen(), 2);
  EXPECT_EQ(manager->boxes, (SiteBoxes{"A", "sA", "hA", "aA", "4000", "4001", "iA", "dA"}));
}

TEST_F(SiteManagerTest, AddModifyChangesTheNamedRecordOrAppends) {
  const struct {
    const char* name;
    std::vector<std::string> names;
    std::size_t stored;
  } cases[] = {
      {"B", {"A", "B", "C"}, 1},       // in place
      {"D", {"A", "B", "C", "D"}, 3},  // new: last
      {"b", {"A", "B", "C", "b"}, 3},  // letter case makes another site
      {"", {"A", "B", "C", ""}, 3},    // an empty name is a name like any other
  };
  for (const auto& c : cases) {
    Open({Site("A"), Site("B"), Site("C")});
    // Record A is chosen while another name is typed. The typed name decides which record changes,
    // so A has to come out untouched.
    manager->Choose(0);
    manager->boxes = Typed(c.name);
    manager->AddModify();
    EXPECT_EQ(manager->Names(), c.names) << c.name;
    EXPECT_EQ(manager->sites()[c.stored], (SiteRecord{c.name, "short", "host", "alt", 4000, 4001, "init", "one\r\ntwo"}))
        << c.name;
    EXPECT_EQ(manager->sites()[0], Site("A")) << c.name;
    // AddModify drops the choice but leaves the typed boxes as they are.
    EXPECT_EQ(manager->chosen(), -1) << c.name;
    EXPECT_EQ(manager->boxes, Typed(c.name)) << c.name;
    EXPECT_EQ(Read(), fileBytes) << "only Save writes the file";
  }
}

TEST_F(SiteManagerTest, PortBoxesBecomeWholeNumbers) {
  const struct {
    const char* text;
    std::int32_t port;
  } cases[] = {
      {"23.5", 24}, {"22.5", 22},  {"abc", 0},  {"4000abc", 4000},       {"2 3", 23},
      {"0023", 23}, {" -12 ", -12}, {"", 0},    {"99999999999", INT32_MAX},
  };
  Open({});
  for (const auto& c : cases) {
    // The same name in every round: the first adds the record and the later ones change it, so the
    // list stays at one.
    manager->boxes = Typed("S");
    manager->boxes.dport = c.text;
    manager->boxes.aport = c.text;
    manager->AddModify();
    ASSERT_EQ(manager->sites().size(), 1u);
    EXPECT_EQ(manager->sites()[0].port, c.port) << c.text;
    EXPECT_EQ(manager->sites()[0].altPort, c.port) << c.text;
  }
}

// Spaces go from both ends of the init string, but tabs stay: two spaces, tab, go, tab, two spaces
// becomes tab, go, tab.
TEST_F(SiteManagerTest, OnlyTheInitStringLosesItsBlanks) {
  Open({});
  manager->boxes = {" n ", " s ", " h ", " a ", "1", "2", "  \tgo\t  ", " d "};
  manager->AddModify();
  EXPECT_EQ(manager->sites()[0], (SiteRecord{" n ", " s ", " h ", " a ", 1, 2, "\tgo\t", " d "}));
}

// The index stays where it was, so the next record moves into it. Deleting the last of three moves
// it from 2 to 1. A lone site is not deleted.
TEST_F(SiteManagerTest, DeleteRemovesTheChosenAndChoosesItsSuccessor) {
  const struct {
    const char* what;
    SiteList sites;
    int choose;
    std::vector<std::string> names;
    int chosen;
  } cases[] = {
      {"last of three", {Site("A"), Site("B"), Site("C")}, 2, {"A", "B"}, 1},
      {"middle", {Site("A"), Site("B"), Site("C")}, 1, {"A", "C"}, 1},
      {"first", {Site("A"), Site("B")}, 0, {"B"}, 0},
      {"single site stays", {Site("A")}, 0, {"A"}, 0},
      {"nothing chosen", {Site("A"), Site("B")}, -1, {"A", "B"}, -1},
  };
  for (const auto& c : cases) {
    Open(c.sites);
    manager->Choose(c.choose);
    manager->Delete();
    EXPECT_EQ(manager->Names(), c.names) << c.what;
    EXPECT_EQ(manager->chosen(), c.chosen) << c.what;
    // The boxes must show the newly chosen record, or an empty name when nothing is chosen.
    const std::string shown = c.chosen >= 0 ? c.names[static_cast<std::size_t>(c.chosen)] : "";
    EXPECT_EQ(manager->boxes.siteName, shown) << c.what;
  }
  // Add/Modify leaves nothing chosen, so a Delete right after it does nothing.
  Open({Site("A"), Site("B")});
  manager->Choose(1);
  manager->AddModify();
  manager->Delete();
  EXPECT_EQ(manager->Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SiteManagerTest, SaveConfirmsOnlyAWrittenNonEmptyList) {
  Open({Site("A"), Site("B")});
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(Read(), fileBytes);
  manager->boxes = Typed("C");
  manager->AddModify();
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(SiteManager(file, trace).Names(), (std::vector<std::string>{"A", "B", "C"}));

  // A directory in the place of the ".new" file makes the save fail, and the failure must be
  // traced.
  std::filesystem::create_directory(file.string() + ".new");
  EXPECT_FALSE(manager->Save());
  EXPECT_FALSE(traced.empty());
  std::filesystem::remove(file.string() + ".new");

  // False does not mean a failed write here: the list is empty, and so is the file.
  Open({});
  EXPECT_FALSE(manager->Save());
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// The row of options follows the chosen site and is saved with the sites, beside them; a pin
// trusted elsewhere survives an edit of the row.
TEST_F(SiteManagerTest, OptionsFollowTheChosenSiteAndAreSavedBesideIt) {
  const auto optionsPath = SiteOptionsFile::PathIn(file.parent_path());
  // Sections are named by short name, so this one belongs to site B. The temporary stream closes
  // at the end of the statement, which puts the bytes on disk before Open builds the manager.
  std::ofstream(optionsPath, std::ios::binary) << "[sB]\r\ngmcp=on\r\npin=" << std::string(64, 'c') << "\r\n";
  Open({Site("A"), Site("B")});
  manager->Choose(1);
  EXPECT_TRUE(manager->options.gmcp);
  manager->Choose(0);
  EXPECT_EQ(manager->options, SiteOptions{});

  // Choosing A reset the row to defaults, so B is chosen again to bring its stored options back
  // before the edit.
  manager->Choose(1);
  manager->options.encoding = SiteEncoding::kUtf8;
  manager->options.macroPrefix = ';';  // cannot start macro calls: the default stays
  manager->options.pin.clear();
  manager->AddModify();
  ASSERT_TRUE(manager->Save());
  // Read back through a separate object, so the checks see what reached the disk and not the
  // manager's memory.
  SiteOptionsFile saved;
  saved.Load(optionsPath, trace);
  const SiteOptions b = saved.Get("sB");
  EXPECT_EQ(b.encoding, SiteEncoding::kUtf8);
  EXPECT_TRUE(b.gmcp);
  EXPECT_EQ(b.macroPrefix, '@');
  EXPECT_EQ(b.pin, std::string(64, 'c'));
  EXPECT_EQ(saved.Get("sA"), SiteOptions{});
}

}  // namespace
}  // namespace bw::testing
