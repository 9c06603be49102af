#pragma once
// File names and relative paths in the game's data. Both "/" and "\" are
// separators everywhere.

#include <string>

// The part before the last separator, with that separator when asked; empty
// when the path has none.
std::string ExtractFilePath(const std::string& path, bool withSeparator);
// The part after the last separator (the whole path when there is none);
// without its extension when asked and the last "." lies in that part.
std::string ExtractFileName(const std::string& path, bool withoutExtension);
// Joins a relative path onto a base, resolving only the leading "." and ".."
// components, in the relative path's separator style (else the base's). A
// path with a drive ("C:...") comes back unchanged; ".." above an empty base
// stays, so the result is relative.
std::string CombinePath(const std::string& relative, const std::string& base);
