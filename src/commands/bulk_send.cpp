/*
 * Swaps an empty text for "\.", a marker S_SendData later removes.
 */
#include "commands/bulk_send.h"

namespace bw {

std::string BulkCommandText(std::string text) { return text.empty() ? std::string("\\.") : text; }

}  // namespace bw
