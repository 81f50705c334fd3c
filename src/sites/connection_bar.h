#pragma once

#include <string>
#include <vector>

namespace bw {

class ConnectionBarObserver {
 public:
  virtual ~ConnectionBarObserver() = default;
  virtual void OnEntriesChanged() = 0;
  virtual void OnTextsChanged() = 0;
};

// The connection bar as the program sees it: the selector's entries and the chosen one, and
// the texts of the host, port and alternate port boxes. Widgets mirror it and write the
// user's typing back into it.
class ConnectionBar {
 public:
  const std::vector<std::string>& entries() const { return entries_; }
  int selected() const { return selected_; }
  const std::string& site() const { return site_; }
  const std::string& pport() const { return pport_; }
  const std::string& sport() const { return sport_; }

  void SetEntries(std::vector<std::string> entries);
  void SetSelected(int index);
  void SetTexts(std::string site, std::string pport, std::string sport);
  // The user typed into one box: no notification goes back to the widgets.
  void TypeSite(std::string text) { site_ = std::move(text); }
  void TypePport(std::string text) { pport_ = std::move(text); }
  void TypeSport(std::string text) { sport_ = std::move(text); }

  void SetObserver(ConnectionBarObserver* observer) { observer_ = observer; }

 private:
  std::vector<std::string> entries_;
  int selected_ = -1;
  std::string site_;
  std::string pport_ = "23";
  std::string sport_ = "5023";
  ConnectionBarObserver* observer_ = nullptr;
};

}  // namespace bw
