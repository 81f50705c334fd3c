#pragma once

#include <cstdint>
#include <string>

#include "core/local_date.h"
#include "core/rule_files.h"

namespace bw {

// What the program needs from the window toolkit.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual void SetConnectEnabled(bool enabled) = 0;
  virtual void SetDisconnectEnabled(bool enabled) = 0;
  virtual void FocusInputLine() = 0;
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
  // A box the user acknowledges later; the program goes on at once.
  virtual void ShowNotice(const std::string& title, const std::string& text) = 0;
  // A modal box with OK; events go on being handled while it is open.
  virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  // The boxes of the trigger and macro editors. Their texts are UTF-8: file names and the
  // characters of any script. The question has Yes and No, No the default, for it guards a
  // deletion or a replacement.
  virtual void ShowEditorMessage(const std::string& title, const std::string& text) = 0;
  virtual bool AskEditorQuestion(const std::string& title, const std::string& text) = 0;
  virtual UnsavedChoice AskUnsavedEdits(const std::string& title, const std::string& text) = 0;
  virtual void ProcessPendingEvents() = 0;
  // Ends the program at once, without the closing handlers.
  virtual void EndProgram() = 0;

  // Start-up's steps that belong to the window: every tab set shows its first tab; the bulk
  // dialog and the flags dialog are made, hidden, so that their controls exist before any
  // macro or button uses them.
  virtual void ShowFirstTabs() {}
  virtual void CreateBulkDialog() {}
  virtual void CreateFlagsDialog() {}
  // While the server echoes what is typed itself, as for a password, the input line shows
  // what is typed as dots.
  virtual void SetInputHidden(bool /*hidden*/) {}
  // Where the connection stands, in a few words ("connected to Site (host:port)"), for what
  // shows it outside the main window.
  virtual void ShowConnectionState(const std::string& summary) { (void)summary; }
};

// Opens a web address in the desktop's browser. Asked only when the player clicks a link.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void OpenLink(const std::string& url) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDate Today() const = 0;
  virtual double SecondsSinceMidnight() const = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  // Uniform in [0, 1).
  virtual double Next() = 0;
};

class Pause {
 public:
  virtual ~Pause() = default;
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace bw
