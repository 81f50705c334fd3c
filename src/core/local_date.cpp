/*
 * Writes a date as digits, with remainders that cut each field to its width.
 */
#include "core/local_date.h"

#include <cstdio>

namespace bw {

std::string FormatYmd(const LocalDate& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
  return buf;
}

}  // namespace bw
