/*
 * Shows the players of the store in up to seven name lines. It loads its description itself, so
 * that its own holder creates the name lines, then binds its buttons and lines by name.
 * m_highlighted is an index into the store's players, or -1 for none, and is shown by recolouring
 * the lines. Delete and create open a confirmation box or the player-name dialog, whose confirmed
 * results come back through OnResult and change the store. After such a change, the current
 * player's progress is reloaded and the lines are refreshed.
 */
#include "game/ui/selectuserwindow.h"

#include <algorithm>
#include <string>

#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/support/termins.h"
#include "game/ui/messagebox.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/simpletextselected.h"
#include "game/ui/uiinfoholderselectuser.h"
#include "game/ui/uitextselected.h"
#include "game/ui/usernamewindow.h"

namespace {

constexpr char kDescription[] = "ui/selectuser.xml";
// Once the store holds this many players, creating a player is refused with a message.
constexpr int32_t kMaxPlayers = 7;
// OnResult acts only on dialog results equal to this value.
constexpr int32_t kConfirmed = 1;
constexpr char kDeleteWarning[] = "DeleteWarning";

} // namespace

TSelectUserWindow::TSelectUserWindow(TFlyWindowListener* listener)
    : TFlyWindow(false, kDescription, listener) {
    // Loaded here, not by the base, so that this dialog's holder and lines are made.
    Load(kDescription);
    m_windowId = kWindowId;
    m_deleteButton = dynamic_cast<TMyButton*>(FindChild("delete"));
    m_cancelButton = dynamic_cast<TMyButton*>(FindChild("cancel"));
    m_createButton = dynamic_cast<TMyButton*>(FindChild("create"));
    for (int32_t i = 0; i < kLineCount; ++i)
        m_names[i] = dynamic_cast<TSimpleTextSelected*>(FindChild("name" + std::to_string(i + 1)));
    if (PlayerCount() > 0) {
        m_highlighted = GetPlayerProfiles()->Database().GetCurrentUser();
        // A negative current user means that no player is current, so the first player is made
        // current and its progress is loaded.
        if (m_highlighted < 0) {
            m_highlighted = 0;
            MakeCurrent(0);
        }
    }
    Refresh();
    if (m_deleteButton) m_deleteButton->m_disabled = PlayerCount() == 0;
}

std::unique_ptr<TUIInfoHolder> TSelectUserWindow::NewHolder() {
    m_ownHolder.reset();
    return std::make_unique<TUIInfoHolderSelectUser>();
}

TMyWindow* TSelectUserWindow::CreateChild(const TUIBaseBox* record) {
    // Records of other types, and null, go to the base class; a text-selected record not marked
    // for creation makes no widget.
    if (!record || record->typeCode != UIType::TextSelected) return TFlyWindow::CreateChild(record);
    const auto* line = dynamic_cast<const TUITextSelected*>(record);
    return line && line->create ? TSimpleTextSelected::Create(*line, this) : nullptr;
}

void TSelectUserWindow::OnClick(int, TMyWindow*, int id, TMyButton*) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    switch (id) {
    case DeleteButton:
        manager->AddDialog(NewDeleteConfirmation());
        break;
    case CreateButton:
        if (PlayerCount() >= kMaxPlayers)
            manager->AddDialog(new TMessageBoxOkWindow(this, "", "NoMorePlayersAvalible"));
        else
            ShowUserNameWindow(this);
        break;
    case SelectButton:
        // Select does nothing without a highlighted player, while Done closes the dialog either
        // way.
        if (m_highlighted < 0) break;
        MakeCurrent(m_highlighted);
        SetResult(0);
        break;
    case DoneButton:
        if (m_highlighted >= 0) MakeCurrent(m_highlighted);
        SetResult(0);
        break;
    default:
        break;
    }
}

void TSelectUserWindow::OnResult(TFlyWindow* dialog, int id, int result) {
    if (result != kConfirmed) return;
    if (id == kDeleteBoxId)
        DeleteHighlighted();
    else if (id == TUserNameWindow::kWindowId)
        CreatePlayer(dialog);
}

void TSelectUserWindow::OnMouseUp(TMyWindow* window, int, int, int) {
    // A release on "name3" finds index 2 and highlights it only when at least three players exist;
    // a window that is not one of the lines gives index 7 and is ignored.
    const auto line = std::find(std::begin(m_names), std::end(m_names), window);
    const int32_t index = static_cast<int32_t>(line - std::begin(m_names));
    if (line == std::end(m_names) || index >= PlayerCount()) return;
    m_highlighted = index;
    ShowHighlight();
}

void TSelectUserWindow::Refresh() {
    for (TSimpleTextSelected* line : m_names) {
        if (!line) continue;
        line->ClearText();
        line->m_lineSelected = false;
        line->SetColor(line->m_leaveColor);
        line->SetListener(this);
    }
    const int32_t shown = std::min(PlayerCount(), kLineCount);
    for (int32_t i = 0; i < shown; ++i)
        if (m_names[i]) m_names[i]->SetText(GetPlayerProfiles()->GetUserName(i));
    ShowHighlight();
}

int32_t TSelectUserWindow::PlayerCount() const {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    return profiles ? profiles->Database().GetUserCount() : 0;
}

void TSelectUserWindow::ShowHighlight() {
    const int32_t shown = std::min(PlayerCount(), kLineCount);
    for (int32_t i = 0; i < shown; ++i) {
        TSimpleTextSelected* line = m_names[i];
        if (!line) continue;
        // Lines past the player count are left alone here, because Refresh has already given them
        // their leave colour.
        line->m_lineSelected = i == m_highlighted;
        line->SetColor(line->m_lineSelected ? line->m_selectedTextColor : line->m_leaveColor);
    }
}

// The progress in memory belongs to the player who was current before; it
// is replaced by the new current player's, never saved under that player.
void TSelectUserWindow::MakeCurrent(int32_t index) {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!profiles) return;
    profiles->SelectUser(index);
    profiles->LoadProgress();
}

// The warning names the highlighted player in place of its "%s".
TFlyWindow* TSelectUserWindow::NewDeleteConfirmation() {
    auto* box = new TMessageBoxOkCancelWindow(this, "", kDeleteWarning, kDeleteBoxId);
    auto* message = dynamic_cast<TSimpleTextImage*>(box->FindChild("mess"));
    if (message && m_highlighted >= 0) {
        KS50::KString text = TTermins::Instance()->Get(kDeleteWarning);
        message->SetText(text.Replace("%s", GetPlayerProfiles()->GetUserName(m_highlighted)));
    }
    return box;
}

void TSelectUserWindow::DeleteHighlighted() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!profiles || m_highlighted < 0) return;
    profiles->DeleteUser(m_highlighted);
    // Another player (or none) is current now: its own progress comes in.
    profiles->LoadProgress();
    // After a delete the first player is highlighted, or none when the store is empty.
    m_highlighted = PlayerCount() > 0 ? 0 : -1;
    Refresh();
    if (m_deleteButton) m_deleteButton->m_disabled = PlayerCount() == 0;
}

void TSelectUserWindow::CreatePlayer(const TFlyWindow* nameDialog) {
    const auto* names = dynamic_cast<const TUserNameWindow*>(nameDialog);
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!names || !profiles) return;
    const KS50::KString name = names->GetTypedName();
    // A name already in the store is refused with a message, and no player is created.
    if (profiles->UserExists(name)) {
        TMyWindowManager::Instance()->AddDialog(
            new TMessageBoxOkWindow(this, "", "EnterCorrectName"));
        return;
    }
    profiles->CreateUser(name);
    profiles->LoadProgress();
    // The highlight moves to the last player in the store.
    m_highlighted = PlayerCount() - 1;
    Refresh();
    if (m_deleteButton) m_deleteButton->m_disabled = false;
}
