// The resource server's control lines (see ControlLine.h for the whole list):
//   res fault PATTERN MODE [ARG] [times N]   MODE: slow MS | notfound | cut BYTES | corrupt | error [STATUS]
//   res clear [PATTERN]                      every rule, or the rule set for PATTERN
//   res requests [PATTERN]                   "requests N": the requests recorded so far (matching PATTERN)
//   res requests clear                       forgets the requests recorded so far
// PATTERN is a URL path without its leading "/", exact or a prefix ending in "*".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devserver/ResourceServer.h"

namespace devserver {

// The answer line, or nothing when the line is not a "res" line. Without a resource server (null) every
// "res" line answers an error.
std::optional<std::string> ExecuteResourceControlLine(ResourceServer* server, const std::vector<std::string>& words);

}  // namespace devserver
