// Where a backend database lives by default: a private folder in the user's data folder.
#pragma once

#include <string>
#include <string_view>

/// "backend.sqlite" in folder `name` of $XDG_DATA_HOME (else ~/.local/share, else the working folder). The
/// folder is made when missing and kept for its owner alone: every player's private data is in there.
std::string PrivateDatabasePath(std::string_view name);
