/*
 * Runs a Client on fake ports and a temporary program directory, with short ways to connect it,
 * choose a site and read its trace and logs. Tests set fields of the fakes, then call the client's
 * event methods, which read them. Restart replaces the client but keeps the directory and the
 * fakes, so files and recorded calls carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "shell/client.h"
#include "shell/fakes.h"
#include "temp_dir.h"
#include "window_text.h"

namespace bw::testing {

// A started Client on fakes and a fresh program directory.
class ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  void Restart() {
    // The recorder was made on the old client's window, so it goes first. The new one is in place
    // before Start and misses nothing written there.
    traceRecorder.reset();
    client.reset();
    ClientOptions options;
    options.programDir = dir.path() / "home";
    options.instance = {4242, false};
    client = std::make_unique<Client>(ClientPorts{socket, ui, clock, random, pause}, options);
    traceRecorder = std::make_unique<AppendRecorder>(client->window(kDebugWindow));
    client->Start();
    client->OnDebugToggled(true);
  }

  // The bar's host and port, then Connect and the socket's connected event.
  void ConnectAndEstablish() {
    client->connectionBar().TypeSite("127.0.0.1");
    client->connectionBar().TypePport("4000");
    client->OnConnectClicked();
    socket.state = kSocketConnected;
    client->OnConnected();
  }

  void AddSite(std::string shortName, std::string initString) {
    SiteRecord site;
    site.name = "Site";
    site.shortName = std::move(shortName);
    site.host = "127.0.0.1";
    site.port = 4000;
    site.initString = std::move(initString);
    client->siteList.push_back(site);
    // Fits an empty site list only: a second call would append at index 1 and still choose index
    // 0.
    client->connectionBar().SetEntries({site.name});
    client->ChooseSite(0);
  }

  // The whole session's trace; the debug window keeps only its last lines.
  std::string Trace() const { return traceRecorder->Text(); }
  std::filesystem::path LogPath(const LocalDate& date, const std::string& shortName = "") const {
    auto folder = dir.path() / "home" / "logs";
    if (!shortName.empty()) folder /= shortName;
    return folder / LogFileName(date);
  }

  TempDir dir;
  FakeSocket socket;
  FakeUi ui;
  FakeClock clock;
  FakeRandom random;
  FakePause pause;
  // Declared after the fakes it uses, so it is destroyed before them.
  std::unique_ptr<Client> client;
  std::unique_ptr<AppendRecorder> traceRecorder;
};

// Binary mode keeps each \r\n as written. A missing file gives "", just as an empty one does.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace bw::testing
