#pragma once

#include <string>

namespace bw {

// What the bulk dialog's "&Send" runs: its text, or the empty-command marker when the text is
// empty, so that sending an empty dialog still gives the server one bare line end.
std::string BulkCommandText(std::string text);

}  // namespace bw
