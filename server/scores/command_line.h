// The quillrun-server command line: every setting of ServerSettings as a flag, with checked values.
#pragma once

#include <string>
#include <vector>

#include "engine/io/result.h"
#include "server/scores/score_server.h"

namespace qr::server {

struct CommandLine {
    ServerSettings settings;
    bool showHelp = false;
};

// `arguments` without the program name. Unknown flags and bad values are errors naming the flag.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

std::string CommandLineUsage();

// "HOST:PORT", "[IPv6]:PORT" or ":PORT" (all addresses) into the listener's host and port.
Status ParseListenAddress(const std::string& text, HttpListenerSettings& listen);

}  // namespace qr::server
