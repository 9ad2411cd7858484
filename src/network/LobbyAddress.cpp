/*
 * Checks the port and the total length first, then lets the first label choose between two tests:
 * the system's IPv4 parser or a label-by-label walk over the host.
 */
#include "network/LobbyAddress.h"

#include <arpa/inet.h>

#include <string>

namespace bingo {

namespace {

constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxLabelLength = 63;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsLabel(std::string_view label) {
  if (label.empty() || label.size() > kMaxLabelLength) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  for (char c : label)
    if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
  return true;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

}  // namespace

bool IsUsableLobbyAddress(std::string_view host, int port) {
  if (port < 1 || port > 65535) return false;
  if (host.empty() || host.size() > kMaxHostLength) return false;
  std::string_view first = host.substr(0, host.find('.'));
  if (AllDigits(first)) {
    in_addr addr{};
    return ::inet_pton(AF_INET, std::string(host).c_str(), &addr) == 1;
  }
  size_t start = 0;
  while (true) {
    size_t dot = host.find('.', start);
    std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label fails, so "a..b" and a trailing dot as in "a.b." are refused.
    if (!IsLabel(label)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace bingo
