#pragma once

#include <exception>
#include <string>

namespace bw {

// Runs a handler called from a Qt slot: any failure is reported through `report` (the debug
// trace), never to the user, and never leaves the slot.
template <typename Report, typename F>
void RunGuarded(const char* where, const Report& report, F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    report(std::string(where) + ": " + e.what());
  } catch (...) {
    report(std::string(where) + ": unknown failure");
  }
}

}  // namespace bw
