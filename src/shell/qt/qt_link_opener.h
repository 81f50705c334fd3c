#pragma once

#include "shell/ports.h"

namespace bw {

// Hands a web address to the desktop, which opens it in the player's browser. Anything but an
// http or https address is refused, whatever asked for it.
class QtLinkOpener : public LinkOpener {
 public:
  void OpenLink(const std::string& url) override;
};

}  // namespace bw
