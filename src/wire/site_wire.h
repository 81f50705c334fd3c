#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/trace_fn.h"
#include "net/mccp2_stream.h"
#include "net/socket.h"
#include "sites/site_options.h"
#include "sites/site_record.h"

namespace bw {

// The connection as its site wants it: the per-site options, fixed for a connection when
// Connect is pressed; the certificates trusted for a site; whether a site's init string may
// go to the server connected; and the compressed stream's stage before the receive road.
class SiteWire {
 public:
  SiteWire(std::filesystem::path programDir, TraceFn trace);

  // site-options.txt read afresh (start-up, the site manager closed).
  void LoadOptions();
  SiteOptions OptionsOf(std::string_view shortName) const { return file_.Get(shortName); }

  // Connect pressed for `host`:`port` with the site `shortName` chosen ("" for none): its
  // options hold for this connection.
  void Begin(const std::string& shortName, const std::string& host, std::uint16_t port);
  const SiteOptions& options() const { return options_; }
  ConnectOptions connectOptions() const { return {options_.tls, options_.pin}; }
  // The connection is made: the compressed stream starts afresh.
  void OnConnected() {
    mccp2_.Reset(options_.compress);
    gmcpGreeted_ = false;
    nawsSent_ = {-1, -1};
  }

  // An init string may hold a login: it goes only to the server it was written for, not to
  // another host typed into the bar while the site stayed chosen. False with a trace line.
  bool MaySendInitString(const SiteRecord& site) const;

  // A certificate that failed verification, for a connection made for a site: the question
  // to ask, and pinning its fingerprint for the site after a Yes.
  bool CanOfferTrust(const std::string& fingerprint) const { return !fingerprint.empty() && !site_.empty(); }
  std::string TrustQuestion(const std::string& description, const std::string& fingerprint) const;
  void Trust(const std::string& fingerprint);

  // With compression on, the receipt goes through the inflating stage: each piece of the plain
  // stream to `block`, protocol answers to `answer`, for as long as `open` holds and `more`
  // allows another piece. What `more` holds back stays queued, in order, for the next call
  // (holding()). False when the compressed stream turned out corrupt (traced).
  bool compressing() const { return mccp2_.enabled(); }
  bool holding() const { return mccp2_.holding(); }
  bool hungry() const { return mccp2_.hungry(); }

  bool Receive(const std::string& received, const std::function<bool()>& open, const std::function<bool()>& more,
               const std::function<void(const std::string&)>& answer, const std::function<void(const std::string&)>& block);

  // What the client says when the server offers GMCP: DO GMCP, then, once per connection, who
  // it is and the one package it takes.
  std::string GmcpAnswer();

  // The main window's size in characters, for a site that sends it (NAWS). Agreed: what to
  // send once the server's DO NAWS is agreed, WILL NAWS and the size. Resized: the size to send
  // when the option is in effect and the size differs from the one last sent, else "".
  std::string NawsAgreed();
  std::string NawsResized(int columns, int rows, bool inEffect);

 private:
  std::filesystem::path path_;
  TraceFn trace_;
  SiteOptionsFile file_;
  // The connection being made or held.
  std::string site_;
  std::string host_;
  std::uint16_t port_ = 0;
  SiteOptions options_;
  Mccp2Stream mccp2_;
  bool gmcpGreeted_ = false;
  struct Size {
    int columns = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
  };
  Size windowSize_;              // as the window last reported it; 0 by 0 until then
  Size nawsSent_{-1, -1};        // the size the server was last told
};

}  // namespace bw
