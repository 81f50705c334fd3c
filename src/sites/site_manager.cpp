#include "sites/site_manager.h"

#include <algorithm>

#include "core/numeric_value.h"
#include "core/text.h"

namespace bw {
namespace {

std::int32_t PortFromBox(const std::string& text) { return ToInt32(NumericValue(text)); }

SiteBoxes BoxesOf(const SiteRecord& site) {
  return {site.name,
          site.shortName,
          site.host,
          site.altHost,
          std::to_string(site.port),
          std::to_string(site.altPort),
          site.initString,
          site.description};
}

}  // namespace

SiteManager::SiteManager(std::filesystem::path file, SiteFileTrace trace)
    : file_(std::move(file)), trace_(std::move(trace)) {
  LoadSiteList(file_, sites_, trace_);
  optionsFile_.Load(SiteOptionsFile::PathIn(file_.parent_path()), trace_);
}

std::vector<std::string> SiteManager::Names() const {
  std::vector<std::string> names;
  names.reserve(sites_.size());
  for (const SiteRecord& site : sites_) names.push_back(site.name);
  return names;
}

void SiteManager::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(sites_.size())) {
    chosen_ = -1;
    return;
  }
  chosen_ = index;
  // A hand-edited file may repeat a name; a lookup by name always finds the first.
  const std::string& name = sites_[static_cast<std::size_t>(index)].name;
  const auto found = std::find_if(sites_.begin(), sites_.end(), [&](const SiteRecord& s) { return s.name == name; });
  boxes = BoxesOf(*found);
  options = optionsFile_.Get(found->shortName);
}

void SiteManager::AddModify() {
  auto found =
      std::find_if(sites_.begin(), sites_.end(), [&](const SiteRecord& s) { return s.name == boxes.siteName; });
  if (found == sites_.end()) found = sites_.insert(sites_.end(), SiteRecord{});
  SiteRecord& site = *found;
  site.name = boxes.siteName;
  site.shortName = boxes.ssName;
  site.altPort = PortFromBox(boxes.aport);
  site.description = boxes.desc;
  site.host = boxes.dnsIp;
  site.altHost = boxes.dnsIpAlternate;
  site.port = PortFromBox(boxes.dport);
  // Blanks typed around the init string would be sent to the server; the other fields are
  // kept exactly as typed.
  site.initString = Trim(boxes.stri);
  chosen_ = -1;
  SiteOptions stored = options;
  if (!IsValidMacroPrefix(stored.macroPrefix)) {
    trace_(std::string("Site options: \"") + stored.macroPrefix + "\" cannot start macro calls; \"@\" is kept");
    stored.macroPrefix = '@';
  }
  stored.pin = optionsFile_.Get(site.shortName).pin;  // trusted in a dialog of its own, not here
  optionsFile_.Set(site.shortName, stored);
}

void SiteManager::Delete() {
  // The last site cannot be deleted: the list never becomes empty from here.
  if (chosen_ < 0 || sites_.size() <= 1) return;
  const int removed = chosen_;
  sites_.erase(sites_.begin() + removed);
  Choose(std::min(removed, static_cast<int>(sites_.size()) - 1));
}

bool SiteManager::Save() {
  const bool written = SaveSiteList(file_, sites_, trace_);
  if (written) optionsFile_.Save(SiteOptionsFile::PathIn(file_.parent_path()), trace_);
  return written && !sites_.empty();
}

}  // namespace bw
