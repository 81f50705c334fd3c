#include "wire/site_wire.h"

#include <utility>

#include "core/version.h"
#include "net/telnet.h"
#include "sites/site_lookup.h"
#include "status/gmcp_status.h"

namespace bw {

SiteWire::SiteWire(std::filesystem::path programDir, TraceFn trace)
    : path_(SiteOptionsFile::PathIn(programDir)), trace_(std::move(trace)) {}

void SiteWire::LoadOptions() { file_.Load(path_, trace_); }

void SiteWire::Begin(const std::string& shortName, const std::string& host, std::uint16_t port) {
  site_ = shortName;
  host_ = host;
  port_ = port;
  options_ = file_.Get(shortName);
}

bool SiteWire::MaySendInitString(const SiteRecord& site) const {
  if (SiteHasAddress(site, host_, port_)) return true;
  trace_("Init string of \"" + site.name + "\" not sent: connected to " + host_ + ":" + std::to_string(port_) +
         ", not to the site's " + site.host + ":" + std::to_string(site.port));
  return false;
}

std::string SiteWire::TrustQuestion(const std::string& description, const std::string& fingerprint) const {
  return "The certificate of " + host_ + " is not trusted:\n" + description + "\n\nSHA-256 fingerprint: " +
         fingerprint + "\n\nTrust this certificate for the site \"" + site_ + "\"?";
}

// The file is read afresh, so that nothing changed in it since start-up is lost by the save.
void SiteWire::Trust(const std::string& fingerprint) {
  SiteOptionsFile file;
  file.Load(path_, trace_);
  SiteOptions options = file.Get(site_);
  options.pin = fingerprint;
  file.Set(site_, options);
  if (!file.Save(path_, trace_)) return;
  file_ = std::move(file);
  trace_("Certificate " + fingerprint + " trusted for " + site_ + "; connect again to use it");
}

// An offer made again after WONT GMCP is agreed to again, but the client has already said who
// it is on this connection.
std::string SiteWire::GmcpAnswer() {
  if (std::exchange(gmcpGreeted_, true)) return std::string(kGmcpDo);
  return std::string(kGmcpDo) + Subnegotiate(kGmcpOption, GmcpHelloMessage(kVersionText)) +
         Subnegotiate(kGmcpOption, kGmcpSupports);
}

std::string SiteWire::NawsAgreed() {
  nawsSent_ = windowSize_;
  return std::string(kNawsWill) + NawsMessage(windowSize_.columns, windowSize_.rows);
}

std::string SiteWire::NawsResized(int columns, int rows, bool inEffect) {
  windowSize_ = {columns, rows};
  if (!inEffect || windowSize_ == nawsSent_) return {};
  nawsSent_ = windowSize_;
  return NawsMessage(columns, rows);
}

// A trigger's message box may let the next receipt in before this one is through; the stage
// queues it behind what is left, so the stream stays in order.
bool SiteWire::Receive(const std::string& received, const std::function<bool()>& open, const std::function<bool()>& more,
                       const std::function<void(const std::string&)>& answer,
                       const std::function<void(const std::string&)>& block) {
  mccp2_.Take(received);
  std::string piece;
  while (open() && more() && mccp2_.Next(&piece)) {
    // A protocol answer goes straight out: it is not a line the player sent.
    if (std::string reply = mccp2_.TakeAnswer(); !reply.empty()) answer(reply);
    block(piece);
  }
  if (mccp2_.failure().empty() || !open()) return true;
  // What was inflated before the damage has been shown; the rest cannot be read.
  trace_("Compressed stream corrupt (" + mccp2_.failure() + "): connection closed");
  return false;
}

}  // namespace bw
