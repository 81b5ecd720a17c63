#pragma once
// Every model file the model table names, written below the output folder.

#include <string>
#include <vector>

namespace gen {

// Writes every file and returns their paths relative to the folder.
std::vector<std::string> WriteCatalogue(const std::string& folder);

}  // namespace gen
