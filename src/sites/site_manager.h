#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sites/site_file.h"
#include "sites/site_options.h"
#include "sites/site_record.h"

namespace bw {

// The texts of the site manager's eight boxes. Lines of the description are separated by
// CR LF, as the record holds them.
struct SiteBoxes {
  std::string siteName;        // TXT_SiteName
  std::string ssName;          // TXT_SSname
  std::string dnsIp;           // TXT_DNSIP
  std::string dnsIpAlternate;  // TXT_DnsIPAlternate
  std::string dport;           // TXT_Dport
  std::string aport;           // TXT_Aport
  std::string stri;            // TXT_STRI
  std::string desc;            // TXT_DESC
  bool operator==(const SiteBoxes&) const = default;
};

// The site manager without its window: a working copy of the site file that Add/Modify and
// Delete change and Save writes back. Entry i of the manager's list is record i.
class SiteManager {
 public:
  // Loads the working list from the file; nothing is chosen and every box is empty.
  SiteManager(std::filesystem::path file, SiteFileTrace trace);

  const SiteList& sites() const { return sites_; }
  std::vector<std::string> Names() const;
  // The chosen list entry, -1 when none.
  int chosen() const { return chosen_; }

  // What the boxes hold; the window writes the user's typing here before each action and
  // shows it again after.
  SiteBoxes boxes;
  // The row of options below the boxes (the pin is not edited there; a site keeps its own).
  SiteOptions options;

  // Chooses list entry `index` (-1 or out of range: none) and shows the first record
  // carrying its name in the boxes.
  void Choose(int index);
  // Stores the boxes into the first record named as TXT_SiteName says (names compared
  // exactly), or into a new last record. Nothing is chosen afterwards; the boxes stay.
  void AddModify();
  // Removes the chosen record unless nothing is chosen or it is the only one, then chooses
  // the entry that took its place, or the new last one.
  void Delete();
  // Writes the working list to the file, and the options beside it. True when the
  // confirmation is to be shown: the list was not empty and the file was written.
  bool Save();

 private:
  std::filesystem::path file_;
  SiteFileTrace trace_;
  SiteList sites_;
  SiteOptionsFile optionsFile_;
  int chosen_ = -1;
};

}  // namespace bw
