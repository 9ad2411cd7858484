// Whether a hall address that the server names (the account record's lobby host and port) may
// become the connection's next target: a host name of letters, digits and hyphens in dot-separated
// labels, or a dotted IPv4 address, and a port from 1 to 65535.
#pragma once

#include <string_view>

namespace bingo {

// A host whose first label is all digits must be a dotted IPv4 address, as the connect step reads
// it; any other host must be a valid host name (labels of 1 to 63 characters, 253 in all, no label
// starting or ending with a hyphen).
bool IsUsableLobbyAddress(std::string_view host, int port);

}  // namespace bingo
