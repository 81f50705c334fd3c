/*
 * In-memory versions of the socket, user interface, clock, random source and pause, so that a
 * session runs without network, screen or waiting. Calls from the client are recorded in public
 * fields, and answers come from public fields that a test sets beforehand. Nothing here raises an
 * event: after changing the socket's state or incoming bytes, a test must call the client's
 * handler itself.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/socket.h"
#include "shell/ports.h"

namespace bw::testing {

class FakeSocket : public Socket {
 public:
  void Connect(const std::string& host, std::uint16_t port, const ConnectOptions& options = {}) override {
    connects.push_back(host + ":" + std::to_string(port));
    connectOptions.push_back(options);
    // A refusal belongs to one attempt, so a test must set it after the connect.
    refusedCertificate.clear();
    // Goes no further than connecting; a test has to set kSocketConnected itself.
    state = kSocketConnecting;
  }
  int State() const override { return state; }
  // After a hang-up State() still says connected, so the last bytes can be read, but sending is
  // already ruled out.
  bool CanSend() const override { return state == kSocketConnected && !hungUp; }
  void Send(const std::string& bytes) override {
    // Looks at the state alone, so bytes sent after a hang-up are still recorded, while those sent
    // unconnected vanish.
    if (state == kSocketConnected) sent += bytes;
  }
  // Empties the buffer as it hands it over, so a second read gives nothing until a test refills
  // it.
  std::string TakeReceived() override { return std::exchange(incoming, {}); }
  void Close() override {
    // Counts repeated closes too, even when already closed.
    ++closes;
    state = kSocketClosed;
  }
  std::string Security() const override { return state == kSocketConnected ? security : std::string(); }
  std::string RefusedCertificate() const override { return refusedCertificate; }

  int state = kSocketClosed;
  bool hungUp = false;  // the server has closed; its last bytes are still to be read
  std::vector<std::string> connects;
  std::vector<ConnectOptions> connectOptions;  // one per Connect
  std::string security;                        // what Security() says while connected
  std::string refusedCertificate;              // set by a test before it raises the error event
  std::string sent;
  std::string incoming;
  int closes = 0;
};

class FakeUi : public UserInterface {
 public:
  void SetConnectEnabled(bool on) override { connectEnabled = on; }
  void SetDisconnectEnabled(bool on) override { disconnectEnabled = on; }
  void FocusInputLine() override { ++focusCount; }
  void HideMainWindow() override { visible = false; }
  void ShowMainWindow() override { visible = true; }
  void ShowNotice(const std::string&, const std::string& text) override { notices.push_back(text); }
  void ShowMessageBox(const std::string&, const std::string& text) override { boxes.push_back(text); }
  bool AskYesNo(const std::string&, const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  // Shares the boxes list with ShowMessageBox, so a test cannot tell the two apart there.
  void ShowEditorMessage(const std::string& title, const std::string& text) override { ShowMessageBox(title, text); }
  bool AskEditorQuestion(const std::string& title, const std::string& text) override { return AskYesNo(title, text); }
  UnsavedChoice AskUnsavedEdits(const std::string&, const std::string& text) override {
    unsavedQuestions.push_back(text);
    return unsavedAnswer;
  }
  void ProcessPendingEvents() override {}
  void EndProgram() override { ended = true; }
  void SetInputHidden(bool hidden) override { inputHidden = hidden; }
  void ShowConnectionState(const std::string& summary) override { connectionStates.push_back(summary); }

  // A closed session ends with the reverse of these two values, so seeing that proves the client
  // set them.
  bool connectEnabled = false;
  bool disconnectEnabled = true;
  int focusCount = 0;
  bool visible = true;
  bool answer = true;
  UnsavedChoice unsavedAnswer = UnsavedChoice::kDiscard;
  bool ended = false;
  bool inputHidden = false;
  std::vector<std::string> notices;
  std::vector<std::string> boxes;
  std::vector<std::string> questions;
  std::vector<std::string> connectionStates;
  std::vector<std::string> unsavedQuestions;
};

class FakeClock : public Clock {
 public:
  LocalDate Today() const override { return today; }
  double SecondsSinceMidnight() const override { return seconds; }
  LocalDate today{2026, 12, 18};
  // Noon, and time stands still until a test changes it.
  double seconds = 12 * 3600.0;
};

class FakeRandom : public RandomSource {
 public:
  void Seed(std::uint32_t s) override { seed = s; }
  // Repeats the same value whatever the seed; Seed only records its argument.
  double Next() override { return next; }
  std::uint32_t seed = 0;
  double next = 0.5;
};

class FakePause : public Pause {
 public:
  // Returns at once, keeping the milliseconds asked for in call order.
  void Sleep(int ms) override { slept.push_back(ms); }
  std::vector<int> slept;
};

}  // namespace bw::testing
