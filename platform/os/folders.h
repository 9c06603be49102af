#pragma once
// The user's special folders and path helpers, after the XDG base-directory
// rules (the same ones SDL's preference path follows).

#include <string>

namespace platform {

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. The common folder is "common" inside it, beside the
// publisher folders. Created when missing; empty when HOME is unknown or the
// folder cannot be made. No trailing "/".
std::string GetDataFolder(bool common);
// $XDG_DESKTOP_DIR when it is an absolute path, else $HOME/Desktop; empty when
// that folder does not exist.
std::string GetDesktopFolder();
// Makes one folder level, private to the user; true when the folder exists afterwards.
bool CreateFolder(const std::string& path);
// The path made absolute against the current folder, with "." and ".." and
// repeated "/" resolved; the file need not exist and links are not followed.
// A trailing "/" is kept only when the path had one. Empty for an empty path.
std::string GetFullPath(const std::string& path);

} // namespace platform
