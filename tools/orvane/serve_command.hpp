#pragma once

#include <span>

namespace orvane::tool {

// `orvane serve --db CONN [--port 8080] [--bind 127.0.0.1] [--users FILE] [--threads 8]`: runs the
// reference web site until SIGINT or SIGTERM. Prints the site's address once it listens. Exit
// status 0 after a signal, 1 when the site cannot start (its database
// cannot be opened or holds no schema); wrong usage is a UsageError.
int serveCommand(std::span<char* const> arguments);

// `orvane passwd FILE USER`: asks for a password (twice on a terminal, one line from standard
// input otherwise) and writes USER with its salted hash into FILE. Exit status 0 when written,
// 1 when it could not be; wrong usage is a UsageError.
int passwdCommand(std::span<char* const> arguments);

}  // namespace orvane::tool
