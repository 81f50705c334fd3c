#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/trace_fn.h"

namespace bw {

// What a GMCP message says about the character, as the status fields a status block would
// carry ("1,8,250"), so that both reach the panel by one road. Messages of the character
// packages (Char.Vitals, Char.Status, Char.Stats, Char.MaxStats, Char.Base) are read; others
// give no field and are traced; a message that is not a JSON object is traced and dropped.
// `message` is the subnegotiation's payload: the package name, a space, the JSON.
std::vector<std::string> GmcpStatusFields(std::string_view message, const TraceFn& trace);

// What the client says once the server has agreed to GMCP.
inline constexpr std::string_view kGmcpHello = R"(Core.Hello {"client":"Brackwater","version":")";
std::string GmcpHelloMessage(std::string_view version);
inline constexpr std::string_view kGmcpSupports = R"(Core.Supports.Set ["Char 1"])";

}  // namespace bw
