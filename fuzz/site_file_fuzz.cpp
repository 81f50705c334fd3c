// The input as the site file: read, written back and read again (after one round the list
// must stay the same), then loaded by a Client that connects to each of the first sites,
// which sends the site's init string and opens a log under the site's short name.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_session.h"
#include "sites/site_file.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "site file round trip: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::InstallHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = bw::SiteFilePath(bw::fuzz::Home());
  const auto copy = bw::fuzz::Home() / "copy.vor";
  bw::fuzz::WriteFile(file, bw::fuzz::AsText(data, size));
  const bw::SiteFileTrace trace = [](std::string_view) {};

  bw::SiteList first, second, third;
  bw::LoadSiteList(file, first, trace);
  Check(bw::SaveSiteList(copy, first, trace), "first save failed");
  bw::LoadSiteList(copy, second, trace);
  Check(second.size() == first.size(), "a save and load changed the number of sites");
  Check(bw::SaveSiteList(copy, second, trace), "second save failed");
  bw::LoadSiteList(copy, third, trace);
  Check(third == second, "a second save and load changed the sites");

  bw::fuzz::Session session;  // loads the site file in Start
  const int sites = static_cast<int>(session.client->siteList.size());
  for (int i = 0; i < sites && i < 8; ++i) {
    session.client->ChooseSite(i);
    session.client->OnConnectClicked();
    if (session.socket.state == bw::kSocketConnecting) {
      session.socket.state = bw::kSocketConnected;
      session.client->OnConnected();
      session.Receive("Welcome\r\n");
    }
    session.client->OnDisconnectClicked();
  }
  return 0;
}
