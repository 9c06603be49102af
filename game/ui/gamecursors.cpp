/*
 * Keeps the game's cursor set as a singleton created on first use. LoadGameCursors reads every
 * cursor element under the file's "cursors" child, loads the pictures and selects "default". Each
 * cursor belongs to either the system set or the custom set, and Find only sees the set that
 * m_custom selects. Because of that, SetCustom looks up the current cursor again by name in the
 * newly chosen set. The current cursor is updated and drawn at the last mouse position only while
 * the set is visible.
 */
#include "game/ui/gamecursors.h"

#include <cstdio>

#include <tinyxml.h>

#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "game/support/xmlhelpers.h"

using namespace KS50;

namespace {

std::unique_ptr<TGameCursors> g_instance;

std::unique_ptr<TGameCursor> ReadCursor(const TiXmlElement* element) {
    std::unique_ptr<TGameCursor> cursor;
    // The class follows the system attribute, which is also stored below because Find filters on
    // it.
    if (GetXmlBool(element, "system", false))
        cursor = std::make_unique<TSystemGameCursor>();
    else
        cursor = std::make_unique<TGameCursor>();
    cursor->system = GetXmlBool(element, "system", false);
    cursor->name = GetXmlString(element, "name", "");
    cursor->fileName = GetXmlString(element, "filename", "");
    int32_t rect[4] = {0, 0, 0, 0};
    // The rect stays all zero unless GetXmlInts reports success.
    if (GetXmlInts(element, "rect", rect, ',')) std::copy(rect, rect + 4, cursor->rect);
    int x = 0, y = 0;
    // Both numbers are needed: a hotspot of "5" alone leaves 0, 0.
    if (std::sscanf(GetXmlString(element, "hotspot", "").c_str(), "%d,%d", &x, &y) == 2) {
        cursor->hotspotX = x;
        cursor->hotspotY = y;
    }
    // The defaults, 1 frame at speed 0, give a still cursor.
    cursor->frames = GetXmlInt(element, "frames", 1);
    cursor->speed = GetXmlFloat(element, "speed", 0.0f);
    return cursor;
}

} // namespace

TGameCursors* TGameCursors::Instance() {
    // FreeInstance destroys the set; a later call here makes a new, empty one.
    if (!g_instance) g_instance = std::make_unique<TGameCursors>();
    return g_instance.get();
}

void TGameCursors::FreeInstance() {
    g_instance.reset();
}

void TGameCursors::Add(std::unique_ptr<TGameCursor> cursor) {
    m_cursors.push_back(std::move(cursor));
}

void TGameCursors::LoadImages() {
    for (const auto& cursor : m_cursors)
        cursor->LoadImage();
}

TGameCursor* TGameCursors::Find(const std::string& name) const {
    for (const auto& cursor : m_cursors)
        if (cursor->system == !m_custom && cursor->name == name) return cursor.get();
    return nullptr;
}

TGameCursor* TGameCursors::SetCursor(const std::string& name) {
    TGameCursor* cursor = Find(name);
    // Returns null both for an unknown name and for the current cursor, which is not restarted.
    if (!cursor || cursor == m_current) return nullptr;
    MakeCurrent(cursor);
    return cursor;
}

void TGameCursors::SetDefault() {
    // An empty set logs nothing.
    if (m_cursors.empty()) return;
    if (TGameCursor* cursor = Find("default")) {
        MakeCurrent(cursor);
    } else if (!m_toldNoDefault) {
        // The missing default is logged once per instance, not on every call.
        m_toldNoDefault = true;
        WriteLog(KString::Printf("TGameCursors: no cursor \"default\" in the %s set; the "
                                 "current cursor stays",
                                 m_custom ? "custom" : "system"));
    }
}

void TGameCursors::SetCustom(bool custom) {
    m_custom = custom;
    // The platform cursor is hidden while the custom set is drawn.
    if (TPlatform* platform = TPlatform::Instance()) platform->ShowCursor(!custom);
    if (!m_current) return;
    TGameCursor* cursor = Find(m_current->name);
    // Off, the system cursor is handed to the platform again even when current.
    if (cursor && (!custom || cursor != m_current)) MakeCurrent(cursor);
}

void TGameCursors::SetMousePos(int32_t x, int32_t y) {
    m_mouseX = x;
    m_mouseY = y;
}

void TGameCursors::Update(float dt) {
    // While hidden, the current cursor keeps its frame and timer.
    if (m_visible && m_current) m_current->Update(dt);
}

void TGameCursors::Draw() {
    if (m_visible && m_current) m_current->Draw(m_mouseX, m_mouseY);
}

void TGameCursors::MakeCurrent(TGameCursor* cursor) {
    m_current = cursor;
    // Activate restarts the animation, or for a system cursor hands the picture to the platform.
    cursor->Activate();
}

void LoadGameCursors(const KString& path) {
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlFile(path.CStr(), document);
    if (!root) {
        // A document that parsed without a root element is still ours to delete.
        DeleteXmlDocument(document);
        return;
    }
    TGameCursors* cursors = TGameCursors::Instance();
    std::vector<TiXmlElement*> elements;
    // Cursors are added in file order, which decides which of two cursors with the same name Find
    // returns.
    XmlChildren(XmlFirstChild(root, "cursors"), "cursor", elements);
    for (const TiXmlElement* element : elements)
        cursors->Add(ReadCursor(element));
    cursors->LoadImages();
    // Selects "default" from whichever set m_custom picks at this point.
    cursors->SetDefault();
    DeleteXmlDocument(document);
}
