/*
 * Creates, looks up and tears down the one board, picks the layout and the table row of the
 * current game type, and attaches the board to the room window. The constructor makes the four
 * effect lists owners of what they hold, hooks up their listeners, loads the panel images and sets
 * up the time bar from the interface description. Restart creates the room's buttons and labels
 * the first time it runs after a Stop, and then starts a level. Stop removes the room's children
 * and nulls the board's widget pointers, so the next Restart builds them again. Dialogs the board
 * opens report their show and hide here, and this fades one shared shadow in and out.
 */
#include "game/board/boardmahjong.h"

#include <memory>

#include "engine/base/settingsmap.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/shadow.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/helpwindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/roomwindow.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"
#include "game/ui/windowids.h"

namespace {

// Instance creates the board on first use and Destroy resets it; nothing else owns it.
std::unique_ptr<TBoardMahjong> g_board;

// Each row holds a game type, its text key, backPair, starRow and tip; GameTypeInfo returns the
// first row whose type matches.
constexpr GameTypeRow kGameTypes[] = {
    {GameType::LogicalPairs, "GameLogicalPair", 0, 1, 2},
    {GameType::SolitaireThree, "GameSolitare", 4, 2, 3},
    {GameType::FindNumber, "GameFindNumber", 5, 3, 4},
    {GameType::OneMinute, "GameOneMinute", 3, 6, 7},
    {GameType::BottomRemove, "GameAllByPicture", 6, 4, 6},
    {GameType::CrossedLines, "GameCrossedLines", 2, 5, 5},
};
constexpr GameTypeRow kPlainGame = {GameType::Plain, "GameUsual", 0, 0, 1};

// Where the bottom panel is placed when it is copied from panelOne in the constructor.
constexpr int32_t kPanelOneX = 508, kPanelY = 678;

} // namespace

TMyWindow* TBoardMahjong::RoomWindow() {
    // Callers check for null, because there may be no room window open when the board is stopped
    // or built.
    return TMyWindowManager::Instance()->FindWindow(WindowId::Room);
}

TBoardMahjong* TBoardMahjong::Instance() {
    // Later calls return the same pointer until Destroy resets it; after that, the next call
    // builds a new board.
    if (!g_board) g_board = std::make_unique<TBoardMahjong>();
    return g_board.get();
}

// The room window outlives the board at shutdown and would reach it from its
// destructor: it forgets the board first.
void TBoardMahjong::Destroy() {
    if (!g_board) return;
    // The listener may be some other kind of window, so dynamic_cast gives null then; a room is
    // cleared only while it still points at this board.
    auto* room = dynamic_cast<TRoomWindow*>(g_board->listener);
    if (room && room->m_game == g_board.get()) room->m_game = nullptr;
    g_board.reset();
}

// A linear scan, for example OneMinute gives the row keyed "GameOneMinute"; Plain, and any value
// missing from the table, gives kPlainGame.
const GameTypeRow& TBoardMahjong::GameTypeInfo(int32_t type) {
    for (const GameTypeRow& row : kGameTypes)
        if (row.gameType == type) return row;
    return kPlainGame;
}

TBoardMahjong::TBoardMahjong() {
    for (ObjectsManager* list : {&markers, &tileEffects, &texts, &tileRings})
        list->owns = true;
    tileEffects.listener = this;
    // Ring removals are reported to ringKeeper so that its list of raw ring pointers drops rings
    // that have finished.
    tileRings.listener = &ringKeeper;
    freeTiles.image.Load("textures/loc/show_free_tiles");
    panelOne.Load("textures/gui/gamescreen/one");
    panelFour.Load("textures/gui/gamescreen/four");
    // The bottom panel starts as a copy of panelOne, placed at the fixed spot with alpha 0, so it
    // stays invisible until it is faded in.
    bottomPanel.CopyFrom(panelOne, true);
    bottomPanel.SetPosition(kPanelOneX, kPanelY, false);
    bottomPanel.SetAlpha(0.0f);
    SetupTimeBar();
}

TBoardMahjong::~TBoardMahjong() = default;

// "progress2" gives the frame and the height, "progress" the bar, its place and width.
void TBoardMahjong::SetupTimeBar() {
    timeBar.m_visible = false;
    const TUIBaseBox* frame = InterfaceInfo.Find("progress2");
    const TUIBaseBox* bar = InterfaceInfo.Find("progress");
    if (frame) {
        timeBar.SetFrameImage(frame->param);
        timeBar.SetHeight(frame->height);
    }
    // Without "progress" the bar keeps the frame only, with no bar image and no position.
    if (!bar) return;
    timeBar.SetBarImage(bar->param);
    timeBar.SetPosition(bar->x, bar->y);
    // The frame's offset from the bar, for example frame (100,50) and bar (110,55) give -10 and
    // -5; without a frame both offsets are 0.
    timeBar.Setup(bar->width, frame ? frame->x - bar->x : 0, frame ? frame->y - bar->y : 0);
}

Layout_t& TBoardMahjong::ActiveLayout() {
    // Mirrors kGameTypes; Plain and any unknown type play on plainLayout.
    switch (gameType) {
    case GameType::LogicalPairs:
        return logicPairLayout;
    case GameType::SolitaireThree:
        return solitaireLayout;
    case GameType::FindNumber:
        return findNumberLayout;
    case GameType::OneMinute:
        return oneMinuteLayout;
    case GameType::BottomRemove:
        return bottomRemoveLayout;
    case GameType::CrossedLines:
        return crossedLinesLayout;
    default:
        return plainLayout;
    }
}

// ---- the room's calls

void TBoardMahjong::OnShow() {
    TGameBase::OnShow();
    // Leftover sounds stop before the music list starts.
    StopGameSounds();
    const TProgressRecord& record = TProgress::Instance().Current();
    // The flag is false only when both stage and level of the current record are 0.
    TSoundSystem::Instance()->PlayMusicList("music1", record.m_stage != 0 || record.m_level != 0);
}

void TBoardMahjong::Restart() {
    // Each check stands for its whole set of widgets: ForgetWidgets nulls them all together, so
    // both sets are rebuilt after every Stop.
    if (!hintButton) CreateButtons();
    if (!gameTypeLabel) CreateLabels();
    StartLevel();
    freeTiles.Show();
}

void TBoardMahjong::Stop() {
    StopGameSounds();
    CloseHelp();
    // The room's children go first, then the pointers to them are nulled, so no pointer is left to
    // a deleted widget.
    if (TMyWindow* room = RoomWindow()) room->RemoveAllChildren(true, false);
    ForgetWidgets();
}

void TBoardMahjong::StopGameSounds() {
    TSoundSystem* sounds = TSoundSystem::Instance();
    sounds->StopMusic();
    sounds->StopSounds();
}

void TBoardMahjong::CloseHelp() {
    TMyWindowManager::Instance()->CloseAndDelete(WindowId::Help);
}

void TBoardMahjong::ForgetWidgets() {
    // These widgets are children of the room; the board only points at them.
    hintButton = shuffleButton = nullptr;
    menuButton = undoButton = checkBox = arrowButton = nullptr;
    gameTypeLabel = matchesLabel = tilesLabel = matchesValue = tilesValue = pokerLabel = nullptr;
}

void TBoardMahjong::FinishLevel() {
    TGameBase::FinishLevel();
    // Runs after the base class has finished the level, and uses whichever layout the current game
    // type selects.
    OnLevelComplete(&ActiveLayout());
}

void TBoardMahjong::NotifyListener() {
    // Does nothing when no listener is set.
    if (listener) listener->OnNextLevel(this);
}

// ---- buttons and labels

namespace {

// A widget of the record's kind from the description, else a bare one so
// that the board never holds null.
template <class Widget, class Record> Widget* MakeWidget(const char* name, TMyWindow* room) {
    // The entry must be of the Record type; a missing or mismatched entry gives a bare widget that
    // carries only the name.
    if (const auto* record = dynamic_cast<const Record*>(InterfaceInfo.Find(name)))
        return Widget::Create(*record, room);
    auto* widget = new Widget(room);
    widget->m_name = name;
    return widget;
}

template <class Button>
Button* MakeButton(const char* name, int32_t id, float hitAlpha, TBoardMahjong* board,
                   TMyWindow* room) {
    Button* button = MakeWidget<Button, TUIMyButton>(name, room);
    button->m_windowId = id;
    button->SetButtonListener(board);
    // A hitAlpha of 0 keeps the widget's own threshold; the checkbox passes 0.
    if (hitAlpha > 0.0f) button->m_alphaThreshold = hitAlpha;
    return button;
}

TSimpleTextImage* MakeLabel(const char* name, TMyWindow* room) {
    return MakeWidget<TSimpleTextImage, TUIImageText>(name, room);
}

} // namespace

void TBoardMahjong::CreateButtons() {
    TMyWindow* room = RoomWindow();
    hintButton = MakeButton<TStandartRegenerateButton>("hintbtn", kHintId, 0.9f, this, room);
    shuffleButton =
        MakeButton<TStandartRegenerateButton>("shufflebtn", kShuffleId, 0.9f, this, room);
    // Both recharging buttons share one recharge time and start ready to use.
    for (TStandartRegenerateButton* button : {hintButton, shuffleButton}) {
        button->m_rechargeTime = kRechargeTime;
        button->SetReady();
    }
    menuButton = MakeButton<TMyButton>("menubtn", kMenuId, 0.9f, this, room);
    undoButton = MakeButton<TMyButton>("undobtn", kUndoId, 0.9f, this, room);
    checkBox = MakeButton<TMyButton>("checkbox", kCheckBoxId, 0.0f, this, room);
    checkBox->m_checkBox = true;
    arrowButton = MakeButton<TMyButton>("strelka", kArrowId, 0.7f, this, room);
    // The free-tiles picture moves only when the description has that entry.
    if (const TUIBaseBox* place = InterfaceInfo.Find("FreeTilesImage"))
        freeTiles.image.SetPosition(place->x, place->y, false);
    // The checkbox takes its alpha from the free-tiles picture.
    checkBox->SetAlpha(freeTiles.Alpha());
}

void TBoardMahjong::CreateLabels() {
    TMyWindow* room = RoomWindow();
    gameTypeLabel = MakeLabel("GameTypeLbl", room);
    matchesLabel = MakeLabel("MatchesLbl", room);
    tilesLabel = MakeLabel("TilesRemainingLbl", room);
    matchesValue = MakeLabel("MatchesValueLbl", room);
    tilesValue = MakeLabel("TilesRemainingValueLbl", room);
    pokerLabel = MakeLabel("PokerTableLbl", room);
    matchesLabel->SetTextKey("Matches");
    tilesLabel->SetTextKey("TilesRemaining");
    // Both value labels start empty; the two name labels get fixed text keys.
    matchesValue->ClearText();
    tilesValue->ClearText();
}

// ---- dialogs

void TBoardMahjong::OnDialogShow(TFlyWindow*, int) {
    // Counts the dialogs that are open; OnDialogHide lowers the count.
    ++openDialogs;
    ShowDialogShadow(kShadowAlpha);
}

void TBoardMahjong::OnDialogHide(TFlyWindow*, int) {
    // The count never drops below zero, even when hides outnumber shows.
    if (openDialogs > 0) --openDialogs;
    // The shadow object is kept after it fades out; the next show replaces it.
    if (dialogShadow) dialogShadow->FadeOut();
}

void TBoardMahjong::ShowDialogShadow(float alpha) {
    // Replacing the pointer frees any earlier shadow at once, even in the middle of a fade.
    dialogShadow = std::make_unique<TShadow>();
    dialogShadow->FadeIn(alpha);
}
