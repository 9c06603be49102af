#pragma once
// The game's mouse cursors: the list read from "cursors.xml", the current
// cursor, the mouse position on the virtual screen and the visible flag. The
// custom flag picks the drawn set; off, the system set's cursors become the
// platform's own mouse cursor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "game/ui/gamecursor.h"

class TGameCursors {
public:
    // Created on first use: empty, visible, custom.
    static TGameCursors* Instance();
    // Deletes the manager with every cursor.
    static void FreeInstance();

    // Appends a cursor; the manager owns it.
    void Add(std::unique_ptr<TGameCursor> cursor);
    // Loads every cursor's picture, in list order.
    void LoadImages();
    // The first cursor of the active set with the name, or null.
    TGameCursor* Find(const std::string& name) const;
    // Makes the named cursor of the active set current and restarts it, unless
    // it already is current; an unknown name keeps the current one (null).
    TGameCursor* SetCursor(const std::string& name);
    // "default" of the active set becomes current and restarts. Without one the
    // current cursor stays.
    void SetDefault();
    // Picks the drawn set (true) or the system set, and moves to the cursor of
    // the current one's name in that set when there is one.
    void SetCustom(bool custom);
    bool IsCustom() const { return m_custom; }
    void SetMousePos(int32_t x, int32_t y);
    int32_t GetMouseX() const { return m_mouseX; }
    int32_t GetMouseY() const { return m_mouseY; }
    TGameCursor* GetCurrent() const { return m_current; }
    const std::vector<std::unique_ptr<TGameCursor>>& Cursors() const { return m_cursors; }
    void Update(float dt);
    void Draw();

    // Cleared when the mouse leaves the game's window, set on each move.
    bool m_visible = true;

private:
    void MakeCurrent(TGameCursor* cursor);

    std::vector<std::unique_ptr<TGameCursor>> m_cursors;
    TGameCursor* m_current = nullptr;
    int32_t m_mouseX = 0, m_mouseY = 0;
    bool m_custom = true;
    bool m_toldNoDefault = false;
};

// Reads the cursors of the file (a virtual path) into the manager, loads their
// pictures and makes "default" current. A file that cannot be read changes nothing.
void LoadGameCursors(const KS50::KString& path);
