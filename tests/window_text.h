#pragma once

#include <string>

#include "core/charset.h"
#include "output/rich_text.h"

namespace bw::testing {

// A window's text as bytes of the single-byte charset (line-drawing characters become "?").
inline std::string Shown(const RichText& window) { return EncodeCp1252(window.Text()); }

}  // namespace bw::testing
