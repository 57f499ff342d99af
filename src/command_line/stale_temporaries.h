#pragma once
// The temporary files that a killed run left beside the outputs of this run:
// found by their names, told from those in use by their lock, and removed.
#include <string>
#include <vector>

namespace precipconv {

// Removes every temporary file of one of `outputs` (NAME.tmp-XXXXXX beside
// NAME) that no process holds locked and that belongs to the user. Each
// folder is read once.
void remove_stale_temporaries(const std::vector<std::string>& outputs);

}  // namespace precipconv
