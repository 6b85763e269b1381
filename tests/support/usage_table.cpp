// Reads the entry names of data/usage.txt (its format is described at its
// top): every line that is no comment, heading or continuation is an entry.
#include "usage_table.h"

#include <fstream>

std::vector<std::string> usage_table_names(const std::string& source_dir)
{
    std::ifstream table(source_dir + "/data/usage.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ' ' || line.rfind("==", 0) == 0) {
            continue;
        }
        std::string name;
        for (const char c : line.substr(0, line.find(" | "))) {
            if (c != '`' && c != '*') {
                name += c;
            }
        }
        names.push_back(name);
    }
    return names;
}
