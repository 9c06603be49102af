#pragma once
// The game's fonts by id, read once at start-up from "fonts.xml". Ids compare
// byte by byte, so "Default" is not "default".

#include <map>
#include <memory>
#include <string>

#include "game/presentation/myfont.h"

class TiXmlElement;

class TFontTable {
public:
    // The table, made empty on first use.
    static TFontTable* Instance();

    // A missing or unreadable file leaves the table as it is; it, or a file
    // without fonts, is named in one log line.
    void Load(const std::string& path);
    // False when the root names no font.
    bool LoadFonts(TiXmlElement* root);
    // A font from the descriptor, even when it fails to load; it replaces
    // (and frees) any font stored under the id.
    TMyFont* AddFont(const std::string& id, const std::string& descriptorPath);
    // Null when no font has the id.
    TMyFont* GetFont(const std::string& id) const;
    // Frees every font and the table; the next Instance makes a new one.
    void Destroy();

private:
    TFontTable() = default;

    std::map<std::string, std::unique_ptr<TMyFont>> fonts;
};
