/*
 * Splits paths into folder and name, and joins a relative path onto a base folder. CombinePath
 * peels off the base's drive and makes the folder end with a separator. WalkLeadingComponents then
 * applies the leading "." and ".." parts through StepUp. Finally every separator in the result is
 * rewritten to one chosen style.
 */
#include "pathhelpers.h"

#include <algorithm>

namespace {

constexpr char kSeparators[] = "/\\";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':';
}

char ChooseSeparator(const std::string& relative, const std::string& base) {
    // A backslash anywhere in either string selects backslashes for the whole result; "/" is used
    // only when neither has one.
    const bool backslash =
        relative.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    return backslash ? '\\' : '/';
}

// Takes the base's last component off, or adds ".." when that component is
// "..", or there is none to take: going above an empty base stays relative.
void StepUp(std::string& base, char separator) {
    // Here the base is empty or ends in a separator, which is dropped before the search. So
    // "data/ui/" becomes "data/", "" becomes "../" and "../" becomes "../../".
    if (base.size() == 1) return; // the root has no parent
    const std::string trimmed = base.empty() ? base : base.substr(0, base.size() - 1);
    const size_t last = trimmed.find_last_of(kSeparators);
    const size_t start = last == std::string::npos ? 0 : last + 1;
    if (trimmed.empty() || trimmed.compare(start, std::string::npos, "..") == 0)
        base += std::string("..") + separator;
    else
        base.erase(start);
}

// Moves the leading "." and ".." components of `relative` onto `base` and
// stops after the first other component.
void WalkLeadingComponents(std::string& relative, std::string& base, char separator) {
    size_t end;
    while ((end = relative.find_first_of(kSeparators)) != std::string::npos) {
        const std::string component = relative.substr(0, end);
        relative.erase(0, end + 1);
        if (component == ".") continue;
        if (component == "..") {
            StepUp(base, separator);
            continue;
        }
        // An empty component means the relative path began with a separator, so the base restarts
        // at the root. After any ordinary component the rest, later ".." included, stays as
        // written, and a last component with no separator after it never leaves `relative`.
        base = component.empty() ? std::string(1, separator) : base + component + separator;
        return;
    }
}

} // namespace

std::string ExtractFilePath(const std::string& path, bool withSeparator) {
    const size_t last = path.find_last_of(kSeparators);
    if (last == std::string::npos) return std::string();
    return path.substr(0, withSeparator ? last + 1 : last);
}

std::string ExtractFileName(const std::string& path, bool withoutExtension) {
    const size_t last = path.find_last_of(kSeparators);
    std::string name = last == std::string::npos ? path : path.substr(last + 1);
    const size_t dot = name.find_last_of('.');
    if (withoutExtension && dot != std::string::npos) name.erase(dot);
    return name;
}

std::string CombinePath(const std::string& relative, const std::string& base) {
    if (HasDrive(relative)) return relative;
    const char separator = ChooseSeparator(relative, base);
    const std::string drive = HasDrive(base) ? base.substr(0, 2) : std::string();
    std::string folder = base.substr(drive.size());
    if (!folder.empty() && !IsSeparator(folder.back())) folder += separator;
    std::string rest = relative;
    WalkLeadingComponents(rest, folder, separator);
    std::string result = drive + folder + rest;
    // Example: "..\img\a.png" on "data/ui" steps the folder up to "data/", appends "img" and
    // leaves the rest "a.png". All of it is then written with backslashes, as data\img\a.png.
    std::replace_if(result.begin(), result.end(), IsSeparator, separator);
    return result;
}
