/*
 * Holds a calendar day; comparison follows member order, so year, month, day must stay so.
 */
#pragma once

#include <compare>
#include <string>

namespace bw {

struct LocalDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  auto operator<=>(const LocalDate&) const = default;
};

// "yyyymmdd"
std::string FormatYmd(const LocalDate& date);

}  // namespace bw
