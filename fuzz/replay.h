// The replay runner of the fuzz targets: each target names the pieces its
// fixed series of inputs is built from.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> FuzzReplayPieces();
