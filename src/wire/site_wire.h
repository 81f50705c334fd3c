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
  void OnConnected() { mccp2_.Reset(options_.compress); }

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

  // What the client says when the server offers GMCP: DO GMCP, then who it is and the one
  // package it takes.
  static std::string GmcpHandshake();
  bool Receive(const std::string& received, const std::function<bool()>& open, const std::function<bool()>& more,
               const std::function<void(const std::string&)>& answer, const std::function<void(const std::string&)>& block);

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
};

}  // namespace bw
