/*
 * Finds the first network adapter, in name order, whose sysfs address file holds a non-zero
 * hardware address. AdapterNames lists /sys/class/net without hidden entries and loopback.
 * FirstAdapterAddress reads each adapter's address text, filters its characters and parses it with
 * ParseAddress.
 */
#include "networkadapter.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>

namespace platform {

namespace {

constexpr const char* kNetFolder = "/sys/class/net";

std::vector<std::string> AdapterNames() {
    std::vector<std::string> names;
    if (DIR* folder = opendir(kNetFolder)) {
        while (const dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.' && std::string(entry->d_name) != "lo")
                names.emplace_back(entry->d_name);
        closedir(folder);
    }
    // Sorting makes the choice stable across calls, since readdir order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

// "aa:bb:cc:dd:ee:ff" into bytes; empty when the text is not such an address.
std::vector<uint8_t> ParseAddress(const std::string& text) {
    std::vector<uint8_t> bytes;
    // Takes two hex digits every three characters; for example "0a:1b" gives 0x0a and 0x1b.
    for (size_t i = 0; i + 1 < text.size(); i += 3) {
        const long value = std::strtol(text.substr(i, 2).c_str(), nullptr, 16);
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

} // namespace

bool FirstAdapterAddress(std::vector<uint8_t>& address) {
    for (const std::string& name : AdapterNames()) {
        std::ifstream in(std::string(kNetFolder) + "/" + name + "/address");
        std::string text;
        if (!(in >> text) || text.find_first_not_of("0123456789abcdefABCDEF:") != std::string::npos)
            continue;
        std::vector<uint8_t> bytes = ParseAddress(text);
        // An all-zero address is skipped in favour of the next adapter.
        if (!bytes.empty() &&
            std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b; })) {
            address = std::move(bytes);
            return true;
        }
    }
    return false;
}

} // namespace platform
