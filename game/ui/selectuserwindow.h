#pragma once
// The player-selection dialog: the players of the preferences store in seven
// lines, one of them highlighted; its buttons delete (after a confirmation),
// create (through the player-name dialog) and select players. Whenever the
// current player changes, that player's progress is loaded, so that the
// progress in memory is always the current player's.

#include <cstdint>
#include <memory>

#include "game/ui/flywindow.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mywindowlistener.h"

class TMyButton;
class TSimpleTextSelected;

class TSelectUserWindow : public TFlyWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    static constexpr int32_t kWindowId = 305;
    static constexpr int32_t kLineCount = 7;
    // Ids of the buttons in the description, and of the delete confirmation.
    enum Button : int32_t { DeleteButton = 1, SelectButton = 2, CreateButton = 3, DoneButton = 4 };
    static constexpr int32_t kDeleteBoxId = 1;

    // Loads "ui/selectuser.xml"; highlights the current player, or makes
    // the first one current when the store has players but none is.
    explicit TSelectUserWindow(TFlyWindowListener* listener);

    // Knows the "textselectuser" lines.
    std::unique_ptr<TUIInfoHolder> NewHolder() override;
    // A selectable line for a record of type 7, else the usual widget.
    TMyWindow* CreateChild(const TUIBaseBox* record) override;
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    // The results of the delete confirmation and of the player-name dialog.
    void OnResult(TFlyWindow* dialog, int id, int result) override;
    // A click on a line with a player highlights it.
    using TFlyWindow::OnMouseUp;
    void OnMouseUp(TMyWindow* window, int x, int y, int button) override;

    // Empties every line, then shows the players' names and the highlight.
    void Refresh();

    TMyButton* m_deleteButton = nullptr;
    TMyButton* m_cancelButton = nullptr;
    TMyButton* m_createButton = nullptr;
    TSimpleTextSelected* m_names[kLineCount] = {};
    int32_t m_highlighted = -1;

private:
    int32_t PlayerCount() const;
    // The highlighted line selected in its selected text colour, the other
    // lines with players in their leave colour.
    void ShowHighlight();
    // Makes the player current and loads its progress.
    void MakeCurrent(int32_t index);
    // The OK/Cancel box that asks before the highlighted player is deleted.
    TFlyWindow* NewDeleteConfirmation();
    void DeleteHighlighted();
    void CreatePlayer(const TFlyWindow* nameDialog);
};
