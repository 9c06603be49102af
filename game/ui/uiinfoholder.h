#pragma once
// The records of one or more UI description files: named styles (the first
// of a name wins) and element records in file order. A record's style is
// looked up here and then, for holders other than InterfaceInfo, in
// InterfaceInfo.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "game/ui/uibasebox.h"
#include "game/ui/uistyle.h"

class TiXmlElement;

class TUIInfoHolder {
public:
    virtual ~TUIInfoHolder();
    // The record of an element type, or null for a type it does not know.
    virtual std::unique_ptr<TUIBaseBox> CreateElement(const std::string& type);
    // The style of a style type ("", "text", "button"), or null.
    virtual std::unique_ptr<TUIStyle> CreateStyle(const std::string& type);

    // Adds the file's styles and elements to those loaded; a file that cannot
    // be read leaves the holder as it was and answers false.
    bool LoadFile(const KS50::KString& path);
    // The first element record with the name, or null.
    TUIBaseBox* Find(const std::string& name) const;
    TUIStyle* FindStyle(const std::string& name) const;
    const std::vector<std::unique_ptr<TUIBaseBox>>& Elements() const { return m_elements; }

private:
    void ReadStyles(TiXmlElement* root);
    void ReadElements(TiXmlElement* root);

    std::vector<std::unique_ptr<TUIBaseBox>> m_elements;
    std::map<std::string, std::unique_ptr<TUIStyle>> m_styles;
};

// The game's shared descriptions, "ui/interface.xml".
extern TUIInfoHolder InterfaceInfo;
