// Reads the entry names of data/usage.txt (its format is described at its
// top): every line that is no comment, heading or continuation is an entry.
#include "usage_table.h"

#include <fstream>

// Every table when `table` is empty.
static std::vector<std::string> names_in(const std::string& source_dir, const std::string& table)
{
    std::ifstream file(source_dir + "/data/usage.txt");
    std::vector<std::string> names;
    std::string line;
    bool inside = table.empty();
    while (std::getline(file, line)) {
        if (line.rfind("==", 0) == 0) {
            const std::string id = line.substr(3, line.find(" | ") - 3);
            inside = table.empty() || id == table;
            continue;
        }
        if (!inside || line.empty() || line[0] == '#' || line[0] == ' ') {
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

std::vector<std::string> usage_table_names(const std::string& source_dir)
{
    return names_in(source_dir, "");
}

std::vector<std::string> usage_table_names(const std::string& source_dir, const std::string& table)
{
    return names_in(source_dir, table);
}
