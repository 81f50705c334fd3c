#include "status/gmcp_status.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <utility>

#include "core/number_format.h"

namespace bw {
namespace {

// Keys of the character packages and the value slot each fills. Several servers' spellings
// of one thing go to the same slot.
constexpr std::array<std::pair<std::string_view, int>, 40> kSlots{{
    {"hp", 8},          {"maxhp", 7},        {"mp", 12},          {"maxmp", 11},       {"mana", 12},
    {"maxmana", 11},    {"ep", 10},          {"maxep", 9},        {"sp", 10},          {"maxsp", 9},
    {"endurance", 10},  {"maxendurance", 9}, {"mv", 16},          {"maxmv", 15},       {"moves", 16},
    {"maxmoves", 15},   {"gold", 17},        {"bank", 18},        {"str", 0},          {"int", 1},
    {"wis", 2},         {"dex", 3},          {"con", 4},          {"cha", 5},          {"luck", 6},
    {"weight", 27},     {"practices", 30},   {"practice", 30},    {"hunger", 48},      {"thirst", 49},
    {"full", 50},       {"drunk", 51},       {"age", 24},         {"height", 26},      {"strength", 0},
    {"intelligence", 1}, {"wisdom", 2},      {"dexterity", 3},    {"constitution", 4}, {"charisma", 5},
}};

constexpr std::string_view kPackages[] = {"char.vitals", "char.status", "char.stats", "char.maxstats", "char.base"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A number, or a string holding one, as the slot's text; anything else is not for a slot.
bool SlotText(const nlohmann::ordered_json& value, std::string* text) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    *text = value.dump();
    return true;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return false;
    *text = FormatGeneral(d);
    return true;
  }
  if (value.is_string()) {
    // Only a whole number, optionally signed: every slot these keys fill is read as a whole
    // number, so a fraction, a lone sign or "1-2-3" would only show as nonsense in the panel.
    const std::string& s = value.get_ref<const std::string&>();
    const std::size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == digits || s.size() > 32) return false;
    for (std::size_t i = digits; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
    }
    *text = s;
    return true;
  }
  return false;
}

}  // namespace

std::string GmcpHelloMessage(std::string_view version) { return std::string(kGmcpHello) + std::string(version) + "\"}"; }

std::vector<std::string> GmcpStatusFields(std::string_view message, const TraceFn& trace) {
  std::vector<std::string> fields;
  const auto space = message.find(' ');
  const std::string package = Lower(message.substr(0, space));
  bool known = false;
  for (std::string_view p : kPackages) known = known || package == p;
  if (!known) {
    trace("GMCP " + std::string(message.substr(0, std::min<std::size_t>(message.size(), 200))));
    return fields;
  }
  const std::string_view body = space == std::string_view::npos ? std::string_view() : message.substr(space + 1);
  // The JSON reader takes a NUL for the end of its input; a message is read only as a whole.
  if (body.find('\0') != std::string_view::npos) {
    trace("GMCP " + package + ": holds a NUL byte, dropped");
    return fields;
  }
  // In the message's own order: where two keys fill one slot, the later one counts.
  const nlohmann::ordered_json data = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    trace("GMCP " + package + ": not a JSON object, dropped");
    return fields;
  }
  for (const auto& [key, value] : data.items()) {
    const std::string name = Lower(key);
    for (const auto& [slotKey, slot] : kSlots) {
      if (name != slotKey) continue;
      std::string text;
      if (SlotText(value, &text)) {
        fields.push_back("1," + std::to_string(slot) + "," + text);
      } else {
        trace("GMCP " + package + ": " + name + " is not a number, ignored: " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 64));
      }
    }
  }
  return fields;
}

}  // namespace bw
