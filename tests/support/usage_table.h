// The names in data/usage.txt, the one table of the program's keys, controls
// and options, for the tests that check --help and the manual page list
// every one of them, and that drive every key the panel's table names.
#pragma once

#include <string>
#include <vector>

// Each entry's name as the program prints it: without the ` and * that mark
// literal text and values. `source_dir` is the top of the source tree.
std::vector<std::string> usage_table_names(const std::string& source_dir);
// The same for one table, by the ID its "==" line gives it (e.g. "panel_keys").
std::vector<std::string> usage_table_names(const std::string& source_dir, const std::string& table);
