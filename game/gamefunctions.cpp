/*
 * Implements the shared helpers. Tip windows are found, opened and closed through the window
 * manager singleton under the one tip window id, so an open tip window is reused rather than
 * duplicated. Both tip functions consult the current progress record, for the mode and the seen
 * flags. Rectangles go to the renderer singleton, and outlines are built from four FillRect calls.
 */
#include "gamefunctions.h"

#include "engine/render/renderer.h"
#include "game/player/levelinfo.h"
#include "game/player/progress.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/tipwindow.h"
#include "game/ui/usernamewindow.h"

namespace {

// Seconds a tip must have been shown before a delayed close acts; exactly 5.0 still keeps it open,
// since the test is <=.
constexpr float kTipCloseDelay = 5.0f;

// True for a tip number with a seen flag that is set.
bool TipSeen(int32_t tip) {
    // The range check runs first, so a tip such as -1 never indexes m_tipsSeen and counts as
    // unseen.
    return tip >= 0 && tip < TProgressRecord::kTipCount &&
           TProgress::Instance().Current().m_tipsSeen[tip];
}

} // namespace

TipWindow* ShowTipWindow(int32_t tip, int32_t x, int32_t y, bool force, bool playSound,
                         bool withArrow) {
    if (TProgress::Instance().m_modeIndex != 0) return nullptr;
    if (!force && TipSeen(tip)) return nullptr;
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // The open window is returned unchanged even if it shows another tip, and the new position and
    // flags are ignored; the cast gives null if the found window is not a TipWindow.
    if (TMyWindow* open = manager->FindWindow(TipWindow::kWindowId))
        return dynamic_cast<TipWindow*>(open);
    auto* window = new TipWindow(GetTipKey(tip));
    window->m_sound = playSound;
    window->m_tip = tip;
    window->m_arrowShown = withArrow;
    window->PlaceAt(x, y);
    manager->ShowScreen(window, false, 0);
    return window;
}

void CloseTipWindow(bool onlyAfterDelay) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    auto* window = dynamic_cast<TipWindow*>(manager->FindWindow(TipWindow::kWindowId));
    // With no tip window open nothing happens; shown for 4.2 s under onlyAfterDelay, it stays
    // open.
    if (!window || (onlyAfterDelay && window->m_shownSeconds <= kTipCloseDelay)) return;
    // The tip is marked seen before CloseAndDelete, and the pointer is not used after that call.
    window->MarkSeen();
    manager->CloseAndDelete(TipWindow::kWindowId);
}

void ShowUserNameWindow(TFlyWindowListener* listener) {
    TMyWindowManager::Instance()->AddDialog(new TUserNameWindow(listener));
}

void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color) {
    if (y < 1) return;
    // The rectangle is passed as corner coordinates, not a size: (10, 20, 5, 3) becomes {10, 20,
    // 15, 23}.
    KS50::TRenderer::Instance()->FillRect(KS50::TRect{x, y, x + width, y + height}, color,
                                          KS50::TTextureRef());
}

// Because of FillRect's guard, a frame at y 0 loses its top and both sides, and only its bottom
// edge is drawn.
void DrawRectFrame(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color) {
    FillRect(x, y, width, 1, color);
    FillRect(x, y + height - 1, width, 1, color);
    FillRect(x, y, 1, height, color);
    FillRect(x + width - 1, y, 1, height, color);
}

int32_t VariantColumn(int32_t gameType) {
    switch (gameType) {
    case GameType::LogicalPairs:
        return 1;
    case GameType::SolitaireThree:
        return 2;
    case GameType::FindNumber:
        return 3;
    case GameType::BottomRemove:
        return 4;
    case GameType::CrossedLines:
        return 5;
    case GameType::OneMinute:
        return 6;
    default:
        return 0;
    }
}
