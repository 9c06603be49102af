/*
 * Fills level records from XML elements; the mahjong kind reads the base file name first, then its
 * own attributes, each with a default when absent.
 */
#include "levelinfo.h"

#include "game/support/pathhelpers.h"
#include "game/support/xmlhelpers.h"

void TLevelInfo::Read(TiXmlElement* element, const std::string& folder) {
    m_fileName = folder + GetXmlString(element, "filename", "");
}

void TLevelInfoMahjong::Read(TiXmlElement* element, const std::string& folder) {
    TLevelInfo::Read(element, folder);
    m_layType = GetXmlInt(element, "laytype", GameType::Plain);
    m_name = GetXmlString(element, "name", "");
    m_time = GetXmlFloat(element, "time", 20.0f);
    // Runs after the base Read, which set the m_fileName this title comes from.
    m_title = ExtractFileName(m_fileName, true);
    m_tileset = GetXmlString(element, "tileset", "");
}
