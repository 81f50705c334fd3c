#pragma once

// A Client on the test fakes, built fresh for every input.

#include <algorithm>
#include <memory>
#include <utility>  // std::exchange in the fakes

#include "fuzz_files.h"
#include "shell/client.h"
#include "shell/fakes.h"

namespace bw::fuzz {

// A started Client on fakes with Debug on, so every trace line is built and written.
class Session {
 public:
  explicit Session(std::filesystem::path programDir = Home()) : programDir_(std::move(programDir)) {
    ClientOptions options;
    options.programDir = programDir_;
    options.instance = {4242, false};
    client = std::make_unique<Client>(ClientPorts{socket, ui, clock, random, pause}, options);
    client->Start();
    client->OnDebugToggled(true);
  }
  ~Session() {
    client->Terminate();
    client.reset();
    // The daily log would otherwise grow by every input of the run.
    std::error_code ec;
    std::filesystem::remove_all(programDir_ / "logs", ec);
    std::filesystem::create_directory(programDir_ / "logs", ec);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Connect() {
    client->connectionBar().TypeSite("127.0.0.1");
    client->connectionBar().TypePport("4000");
    client->OnConnectClicked();
    socket.state = kSocketConnected;
    client->OnConnected();
  }

  // Hands `bytes` over as one receipt of the socket.
  void Receive(std::string_view bytes) {
    socket.incoming.append(bytes);
    client->OnDataArrival();
  }

  // Hands `stream` over in receipts whose sizes `pieces` gives in turn.
  template <typename Pieces>
  void ReceiveInPieces(std::string_view stream, Pieces pieces) {
    for (std::size_t pos = 0; pos < stream.size();) {
      const std::size_t n = std::min(pieces(), stream.size() - pos);
      Receive(stream.substr(pos, n));
      pos += n;
    }
  }

  bw::testing::FakeSocket socket;
  bw::testing::FakeUi ui;
  bw::testing::FakeClock clock;
  bw::testing::FakeRandom random;
  bw::testing::FakePause pause;
  std::unique_ptr<Client> client;

 private:
  std::filesystem::path programDir_;
};

}  // namespace bw::fuzz
