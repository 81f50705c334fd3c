// The real client is killed (SIGKILL) in the middle of a flood of numbered lines: its log
// must hold lines 1 to k in order, each whole, with nothing torn after them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace {

std::string NumberedLine(long n) {
  char line[64];
  std::snprintf(line, sizeof line, "line %07ld of the flood, whole\r\n", n);
  return line;
}

// Listens on 127.0.0.1; sends numbered lines to the first client until it goes away.
class FloodServer {
 public:
  FloodServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FloodServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  int port() const { return port_; }

 private:
  void Serve() {
    const int peer = ::accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    for (long n = 1; n <= 5'000'000; n += 100) {
      std::string chunk;
      for (long i = n; i < n + 100; ++i) chunk += NumberedLine(i);
      if (::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(chunk.size())) break;
    }
    ::close(peer);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::filesystem::path FindLog(const std::filesystem::path& logs) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(logs, ec)) {
    if (entry.path().filename().string().rfind("H.", 0) == 0) return entry.path();
  }
  return {};
}

TEST(KilledFloodTest, TheLogHoldsWholeLinesInOrderUpToTheKill) {
  bw::testing::TempDir dir("brackwater-killed-");
  const auto home = dir.path() / "home";
  FloodServer server;
  // Everything the child needs is made before the fork: the server thread is running.
  const std::string port = std::to_string(server.port());
  std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execle(FLOOD_VICTIM, FLOOD_VICTIM, home.c_str(), port.c_str(), static_cast<char*>(nullptr), envp.data());
    ::_exit(127);
  }
  // Killed once the log holds a good part of a megabyte.
  std::filesystem::path log;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (log.empty()) log = FindLog(home / "logs");
    std::error_code ec;
    if (!log.empty() && std::filesystem::file_size(log, ec) > 600'000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the client ended on its own";
  ASSERT_FALSE(log.empty()) << "no log was written";

  // Each received block is an entry followed by CR LF, so the log is the stream with extra
  // line breaks where blocks ended; taking those out must leave the stream's beginning.
  const std::string content = ReadFile(log);
  std::size_t at = 0;
  long next = 1;
  std::string expected = NumberedLine(next);
  std::size_t within = 0;  // bytes of `expected` already matched
  while (at < content.size()) {
    if (content[at] == expected[within]) {
      ++at;
      if (++within == expected.size()) {
        expected = NumberedLine(++next);
        within = 0;
      }
    } else if (content.compare(at, 2, "\r\n") == 0) {
      at += 2;  // the end of one block's entry
    } else {
      FAIL() << "line " << next << " is torn or out of order at byte " << at;
    }
  }
  EXPECT_GT(next, 1000) << "lines 1 to " << next - 1 << " whole";
}

}  // namespace
