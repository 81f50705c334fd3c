#pragma once

#include <bitset>

namespace bw {

// Which telnet options are in effect on one connection, on each side: the server's (it said
// WILL and the client agreed) and the client's (the server said DO and the client agreed).
// An option already in effect is not acknowledged again (RFC 1143), so a server that repeats
// an offer or a request gets one answer, not one per repetition; WONT or DONT takes the option
// back, and a later offer or request is a new one.
class OptionAgreement {
 public:
  enum class Side { kServer, kClient };

  void Reset() {
    server_.reset();
    client_.reset();
  }
  bool InEffect(Side side, int option) const { return Of(side).test(Index(option)); }
  // Puts the option in effect; false when it already was, and there is nothing to answer.
  bool Agree(Side side, int option) {
    auto& set = Of(side);
    if (set.test(Index(option))) return false;
    set.set(Index(option));
    return true;
  }
  void Withdraw(Side side, int option) { Of(side).reset(Index(option)); }

 private:
  static std::size_t Index(int option) { return static_cast<std::size_t>(option) & 0xFF; }
  std::bitset<256>& Of(Side side) { return side == Side::kServer ? server_ : client_; }
  const std::bitset<256>& Of(Side side) const { return side == Side::kServer ? server_ : client_; }

  std::bitset<256> server_;
  std::bitset<256> client_;
};

}  // namespace bw
