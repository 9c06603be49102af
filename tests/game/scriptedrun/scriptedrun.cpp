// Scripted runs: the game's own start-up, played by a script of input steps
// through the platform layer, for end-to-end checks.
//   orvane_scripted <script> [switches...]
// It runs in the source folder, so that it plays the game's own assets.
// One step per line (a line starting with '#' is a comment): seed <n>, wait <s>,
// wait screen <id>, wait modal <id>, wait nomodal, wait still, wait jumptomenu, wait calm,
// wait slots, wait board <state>, wait tiles <n>, wait rewards, timeout <s>, move x y, click x y,
// rclick x y, key <name> (with its character, if it types one), type <text>,
// state <name> <value>, shot <file>.png, quit, kill (ends the run at once by SIGKILL, as a
// crash would, with nothing saved or closed), close (the window's close button), signal
// <term|int|hup>... (the game gets SIGTERM, SIGINT or SIGHUP, as from outside; several in turn,
// 2 ms apart, as a closing terminal sends two hang-ups and a log-out SIGTERM and SIGHUP), current
// (logs "Scripted run: current <name>", the current player's name, as the main menu shows it); and,
// looking into the board: clock <s> (sets the layout's clock, which the one-minute game counts
// against), level <stage> <level> (the progress record's level, played at once when the map is
// shown), pair (clicks the tiles of the board's first available move), play (the same, or a shuffle
// when there is no move), tiles (logs "Scripted run: tiles <present>"), faces <n> (logs "Scripted
// run: face <sprite> at <x> <y>" for the first n free tiles), slots (the same, "slot", for the
// layout's filled slots), bonus <type> (clicks the free bonus tile of that tile type, then the
// first one or two free ordinary tiles, and logs "Scripted run: bonus <type> at <tile>"), player
// <name> (adds a player and selects it, so that progress is saved), saved (reads the player's saved
// progress back and logs "Scripted run: saved <stage> <level> best <score>
// stars <stars>": the record's level and the result of the level the board
// played last), totals (reads it back the same way and logs "Scripted run: totals <score>
// <removed tiles> <rated levels> <no shuffle> <no hint> <three stars>", the six saved totals),
// centres (logs "Scripted run: centre <x> <y>" for every present tile), clickon <name> (clicks the
// middle of the window of that name under the top modal dialog, else under the top screen), rect
// <name> (logs "Scripted run: rect <name> <x> <y> <width> <height>" for that window, on the
// screen), sound <name> (logs "Scripted run: sound <name> playing", or "silent" when the game's
// sound system does not play it), effects (logs "Scripted run: effects <n>", the
// board's running tile effects), screens (logs "Scripted run: screens <id> ...", the ids of the
// window manager's screens from the bottom up), text <name> (logs "Scripted run: text <name>
// <text>", the text of that label under the top modal dialog, else under the top screen),
// checked <name> (logs "Scripted run: checked <name> <0|1>", whether that button, found as by
// clickon, is ticked), diskfull (from here the database's writes fail as on a full disk), nomoves
// (the board opens its no-moves dialog, as it does when no move is left), frames (logs "Scripted
// run: frames <n> drawn <d> whole <w> pixels <p>": the frames run so far, those of them that drew a
// new picture, those that drew all of it rather than the parts that changed, and the pixels they
// drew). It starts in the folder QX_SCRIPTED_FOLDER names, when set, else in the source folder.
// Coordinates are in the virtual 1024x768 screen. "wait screen" waits for the top screen, "wait
// modal" for the top modal dialog (either flown in, when it flies in), "wait nomodal" until there
// is none, "wait still" until no fader runs and no dialog waits for its show delay, "wait
// jumptomenu" until the game state asks for the menu, "wait calm" until the board has no bonus
// armed, no tile effect and no dialog shadow, "wait slots" until the layout's filled slots have
// faded in and no dialog shadow is left, "wait tiles" until the board's layout holds that many
// tiles, "wait board" until the board is in that state (3: the tiles are in play), "wait rewards"
// until no reward flies in on the map; each gives up after the timeout (10 s unless set) and ends
// the run with 3. "state" sets a game-state value, as the game's screens do. Seconds are those of
// the game's screens: a frame longer than 0.05 s counts 0.016 s, as the game steps its windows, so
// that a slow machine plays the same script.

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/gamestate.h"
#include "engine/app/loadsettings.h"
#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/base/crtrandom.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/render/pngcodec.h"
#include "game/board/boardmahjong.h"
#include "game/gameapp.h"
#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/stages.h"
#include "game/layout/tilesets.h"
#include "game/support/widetext.h"
#include "game/ui/flywindow.h"
#include "game/ui/mapwindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/roomwindow.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/windowids.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/os/currentfolder.h"
#include "tests/game/scriptedrun/fulldisk.h"
#include "tests/support/gldriver.h"

using namespace KS50;

namespace {

constexpr double kDefaultTimeout = 10.0;
constexpr float kLongestWindowStep = 0.05f, kClampedWindowStep = 0.016f;
constexpr int kTimedOut = 3;

struct Runner {
    std::vector<std::string> steps;
    size_t next = 0;
    double clock = 0.0;     // window seconds since the first frame
    double waitUntil = 0.0; // "wait <s>"
    std::string waitFor;    // the rest of a "wait screen/modal/nomodal/still" step
    bool (*condition)(int id) = nullptr;
    int waitId = -1;
    double timeout = kDefaultTimeout;
    double deadline = 0.0;
    int64_t frames = 0, drawn = 0; // frames run since the first, and those that drew
    int64_t whole = 0, pixels = 0; // those that drew the whole picture; the pixels drawn
};

Runner g_runner;

// Virtual coordinates to the window's pixels, where a player sees them: the
// game area has the screen mode's size and lies in the middle of a larger window.
void ToWindow(int x, int y, int& wx, int& wy) {
    const platform::Rect client = platform::FrameLayer::Get().GetClientRect();
    int32_t width = 0, height = 0;
    TPlatform::Instance()->GetScreenMode(&width, &height, nullptr, nullptr, nullptr);
    wx = std::max(client.right - client.left - width, 0) / 2 + x * width / 1024;
    wy = std::max(client.bottom - client.top - height, 0) / 2 + y * height / 768;
}

void PushMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    ToWindow(x, y, event.motion.x, event.motion.y);
    SDL_PushEvent(&event);
}

// The window's close button, as a player presses it.
void PushWindowClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void PushClick(int x, int y, uint8_t button) {
    PushMove(x, y);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        ToWindow(x, y, event.button.x, event.button.y);
        SDL_PushEvent(&event);
    }
}

void PushText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

// A key that types a character (space, a letter) types it between its down
// and its up, as a keyboard does while text input is on.
bool PushKey(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return false;
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
        if (type == SDL_KEYDOWN && key >= ' ' && key < 127) PushText(std::string(1, char(key)));
    }
    return true;
}

bool Shoot(const std::string& file) {
    const platform::Rect client = platform::FrameLayer::Get().GetClientRect();
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    if (!platform::gpu::ReadPixels(0, 0, width, height, height, pixels.data())) return false;
    // Read back as red first; the encoder takes blue first.
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return EncodePngFile(KString(("::" + file).c_str()), pixels.data(), width, height, width * 4);
}

void End(int code, const std::string& why) {
    if (!why.empty()) WriteLog(KString(("Scripted run: " + why).c_str()));
    TPlatform::Instance()->Quit(code);
}

// A window that flies in counts once it has arrived: a player reads or
// clicks it only then.
bool IsWindowAt(TMyWindow* window, int id) {
    if (!window || window->m_windowId != id) return false;
    const auto* flying = dynamic_cast<TFlyWindow*>(window);
    return !flying || flying->m_state == TFlyWindow::Shown;
}

bool TopScreenIs(int id) {
    return IsWindowAt(TMyWindowManager::Instance()->GetTopScreen(), id);
}

bool TopModalIs(int id) {
    return IsWindowAt(TMyWindowManager::Instance()->GetTopModal(), id);
}

// Every filled slot has faded in and no dialog shadow darkens it: the
// game's clock lags the wall clock under load.
bool SlotsShown(int) {
    TBoardMahjong* board = TBoardMahjong::Instance();
    for (const LayoutSlot& slot : board->ActiveLayout().slots)
        if (slot.face != -1 && !slot.tween.finished) return false;
    return !board->dialogShadow;
}

bool NoModal(int) {
    return !TMyWindowManager::Instance()->GetTopModal();
}

bool Still(int) {
    const TMyWindowManager* manager = TMyWindowManager::Instance();
    return !manager->GetActiveFader() && !manager->HasDelayedDialogs();
}

// No bonus mode armed, no tile effect running and no dialog shadow left on the board.
bool BoardCalm(int) {
    TBoardMahjong* board = TBoardMahjong::Instance();
    return board->ActiveLayout().bonusMode == 0 && board->tileEffects.IsEmpty() &&
           !board->dialogShadow;
}

bool JumpToMenu(int) {
    TGameState* state = TGameState::Instance();
    return state && state->QueryJumpToMenu();
}

bool BoardStateIs(int state) {
    return TBoardMahjong::Instance()->state == state;
}

bool TilesLeft(int count) {
    return TBoardMahjong::Instance()->ActiveLayout().presentCount == count;
}

// No reward of the map on the top screen is still flying to its place.
bool RewardsLanded(int) {
    TMyWindow* map = dynamic_cast<TMapWindow*>(TMyWindowManager::Instance()->GetTopScreen());
    if (!map) return true;
    for (TMyWindow* child : map->m_children)
        if (const auto* place = dynamic_cast<TRewardPlace*>(child); place && place->m_flying)
            return false;
    return true;
}

// Sets up a conditional wait; false when the words name none.
bool StartWait(std::istringstream& in, const std::string& what) {
    g_runner.waitId = -1;
    if (what == "screen" && in >> g_runner.waitId)
        g_runner.condition = TopScreenIs;
    else if (what == "modal" && in >> g_runner.waitId)
        g_runner.condition = TopModalIs;
    else if (what == "nomodal")
        g_runner.condition = NoModal;
    else if (what == "still")
        g_runner.condition = Still;
    else if (what == "jumptomenu")
        g_runner.condition = JumpToMenu;
    else if (what == "slots")
        g_runner.condition = SlotsShown;
    else if (what == "calm")
        g_runner.condition = BoardCalm;
    else if (what == "board" && in >> g_runner.waitId)
        g_runner.condition = BoardStateIs;
    else if (what == "tiles" && in >> g_runner.waitId)
        g_runner.condition = TilesLeft;
    else if (what == "rewards")
        g_runner.condition = RewardsLanded;
    else
        return false;
    g_runner.waitFor = what + (g_runner.waitId >= 0 ? " " + std::to_string(g_runner.waitId) : "");
    g_runner.deadline = g_runner.clock + g_runner.timeout;
    return true;
}

// Sets the record's level; on the map it is played as a click on its place
// would, in whichever city it lies.
void ChooseLevel(int stage, int level) {
    TProgress::Instance().Current().m_stage = stage;
    TProgress::Instance().Current().m_level = level;
    CloseTipWindow(false);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    if (dynamic_cast<TMapWindow*>(manager->GetTopScreen()))
        manager->ShowScreen(new TRoomWindow(), true, 1);
}

void ClickTile(const TileCell& tile) {
    PushClick(int(tile.centreX), int(tile.centreY), SDL_BUTTON_LEFT);
}

// Every tile of the first available move: a pair, one tile alone or two
// crossing pairs.
bool ClickFirstMove() {
    Layout_t& layout = TBoardMahjong::Instance()->ActiveLayout();
    if (layout.pairs.empty() || layout.pairs[0].empty()) return false;
    for (const auto& [first, second] : layout.pairs[0])
        for (int32_t tile : {first, second})
            if (tile >= 0) ClickTile(layout.Tile(tile));
    return true;
}

void LogTiles() {
    WriteLog(
        Format("Scripted run: tiles %d", TBoardMahjong::Instance()->ActiveLayout().presentCount));
}

// "Scripted run: <what> <sprite> at <x> <y>".
void LogPicture(const char* what, const TileInfo* entry, int x, int y) {
    const std::string sprite = entry ? entry->sprite : std::string("?");
    WriteLog(KString(("Scripted run: " + std::string(what) + " " + sprite + " at " +
                      std::to_string(x) + " " + std::to_string(y))
                         .c_str()));
}

void LogFaces(int count) {
    Layout_t& layout = TBoardMahjong::Instance()->ActiveLayout();
    std::vector<int32_t> free;
    layout.ListFreeTiles(free);
    for (size_t i = 0; i < free.size() && int(i) < count; ++i) {
        const TileCell& tile = layout.Tile(free[i]);
        LogPicture("face", tile.entry, int(tile.centreX), int(tile.centreY));
    }
}

void LogSlots() {
    for (const LayoutSlot& slot : TBoardMahjong::Instance()->ActiveLayout().slots)
        if (slot.face != -1 && slot.image)
            LogPicture("slot", slot.entry, int(slot.image->x), int(slot.image->y));
}

void ClickChild(TMyWindow* window, const char* name) {
    TMyWindow* child = window->FindChild(name);
    if (!child) return;
    int32_t x = 0, y = 0;
    child->GetScreenPosition(x, y);
    PushClick(x + child->GetWidth() / 2, y + child->GetHeight() / 2, SDL_BUTTON_LEFT);
}

// Once the no-moves dialog has arrived, ticks "don't show again" and closes
// it, as a player soon does; false without it.
bool CloseNoMovesDialog() {
    if (!TopModalIs(WindowId::NoMoves)) return false;
    TMyWindow* dialog = TMyWindowManager::Instance()->GetTopModal();
    ClickChild(dialog, "checkbox");
    ClickChild(dialog, "ok");
    return true;
}

// The first available move, or a shuffle when there is none; nothing while
// a shuffle runs, a dialog flies in or once the board is empty. The no-moves
// dialog, which stands the board still, is closed first.
void Play() {
    Layout_t& layout = TBoardMahjong::Instance()->ActiveLayout();
    if (CloseNoMovesDialog() || TMyWindowManager::Instance()->GetTopModal()) return;
    if (layout.presentCount == 0 || layout.effectKind == 1 || ClickFirstMove()) return;
    layout.StartShuffle();
}

void UseBonus(int type) {
    Layout_t& layout = TBoardMahjong::Instance()->ActiveLayout();
    int32_t bonus = -1;
    for (int32_t tile = 0; tile < layout.itemCount && bonus < 0; ++tile) {
        const TileCell& t = layout.Tile(tile);
        if (t.present && t.type == type && layout.IsTileUncovered(tile) && layout.IsFreeSide(tile))
            bonus = tile;
    }
    std::vector<int32_t> free;
    if (bonus < 0 || !layout.ListFreeTiles(free) || free.size() < 2)
        return End(kTimedOut, "no free bonus tile of type " + std::to_string(type));
    ClickTile(layout.Tile(bonus));
    ClickTile(layout.Tile(free[0]));
    // The swap and the change take two tiles.
    if (type == 1 || type == 2) ClickTile(layout.Tile(free[1]));
    WriteLog(Format("Scripted run: bonus %d at %d", type, bonus));
}

// Reads the player's saved progress back, as a new run would; false (the run
// ended) without player profiles.
bool ReloadSavedProgress() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!profiles) {
        End(kTimedOut, "no player profiles to read");
        return false;
    }
    profiles->LoadProgress();
    return true;
}

void LogSavedProgress() {
    if (!ReloadSavedProgress()) return;
    TBoardMahjong* board = TBoardMahjong::Instance();
    const TProgressRecord& record = TProgress::Instance().Current();
    const int32_t index =
        TStages::Instance().GlobalLevelIndex(board->stageIndex, board->levelIndex);
    const TLevelResult result =
        size_t(index) < record.m_levels.size() ? record.m_levels[size_t(index)] : TLevelResult();
    WriteLog(KString::Printf("Scripted run: saved %d %d best %d stars %d", record.m_stage,
                             record.m_level, result.bestScore, result.bestStars));
}

// Time between the signals of one "signal" step.
constexpr uint32_t kSignalSpacingMs = 2;

void RaiseStopSignals(std::istringstream& in) {
    bool first = true;
    for (std::string name; in >> name; first = false) {
        if (!first) SDL_Delay(kSignalSpacingMs);
        raise(name == "int" ? SIGINT : name == "hup" ? SIGHUP : SIGTERM);
    }
}

void LogSavedTotals() {
    if (!ReloadSavedProgress()) return;
    const TRewardConnector& totals = TRewardConnector::Instance();
    WriteLog(KString::Printf("Scripted run: totals %d %d %d %d %d %d", totals.m_totalScore,
                             totals.m_removedTiles, totals.m_ratedLevels, totals.m_noShuffleCount,
                             totals.m_noHintCount, totals.m_threeStarLevels));
}

void LogCurrentPlayer() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!profiles) return End(kTimedOut, "no player profiles to read");
    const KString name = profiles->GetUserName(profiles->Database().GetCurrentUser());
    WriteLog(KString("Scripted run: current ") + name);
}

void LogCentres() {
    Layout_t& layout = TBoardMahjong::Instance()->ActiveLayout();
    for (int32_t tile = 0; tile < layout.itemCount; ++tile) {
        const TileCell& cell = layout.Tile(tile);
        if (cell.present)
            WriteLog(
                Format("Scripted run: centre %d %d", int32_t(cell.centreX), int32_t(cell.centreY)));
    }
}

TMyWindow* FindNamedIn(TMyWindow* window, const std::string& name) {
    if (!window || window->m_name == name) return window;
    for (TMyWindow* child : window->m_children)
        if (TMyWindow* found = FindNamedIn(child, name)) return found;
    return nullptr;
}

// The window of that name under the top modal dialog, else the top screen.
TMyWindow* FindNamed(const std::string& name) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    TMyWindow* found = FindNamedIn(manager->GetTopModal(), name);
    return found ? found : FindNamedIn(manager->GetTopScreen(), name);
}

// Clicks the named window's middle, or logs where it is.
void UseNamed(const std::string& name, bool click) {
    TMyWindow* window = FindNamed(name);
    if (!window) return End(kTimedOut, "no window named " + name);
    int32_t x = 0, y = 0;
    window->GetScreenPosition(x, y);
    if (click)
        PushClick(x + window->m_width / 2, y + window->m_height / 2, SDL_BUTTON_LEFT);
    else
        WriteLog(KString::Printf("Scripted run: rect %s %d %d %d %d", name.c_str(), x, y,
                                 window->m_width, window->m_height));
}

void LogScreens() {
    std::string ids;
    for (const TMyWindow* screen : TMyWindowManager::Instance()->GetScreens())
        ids += " " + std::to_string(screen->m_windowId);
    WriteLog(KString(("Scripted run: screens" + ids).c_str()));
}

void LogChecked(const std::string& name) {
    const auto* button = dynamic_cast<TMyButton*>(FindNamed(name));
    if (!button) return End(kTimedOut, "no button named " + name);
    WriteLog(
        KString(("Scripted run: checked " + name + (button->m_checked ? " 1" : " 0")).c_str()));
}

void LogText(const std::string& name) {
    const auto* label = dynamic_cast<TSimpleTextImage*>(FindNamed(name));
    if (!label) return End(kTimedOut, "no label named " + name);
    WriteLog(KString(("Scripted run: text " + name + " " + ToNarrow(label->GetText())).c_str()));
}

// Runs one step; false when the script must wait before the next.
bool RunStep(const std::string& line) {
    std::istringstream in(line);
    std::string word, rest;
    in >> word;
    int x = 0, y = 0;
    float seconds = 0.0f;
    if (word.empty() || word[0] == '#') {
    } else if (word == "seed") {
        unsigned seed = 0;
        in >> seed;
        SeedRand(seed);
    } else if (word == "wait") {
        std::string what;
        in >> what;
        if (!StartWait(in, what)) g_runner.waitUntil = g_runner.clock + std::stod(what);
        return false;
    } else if (word == "timeout" && in >> g_runner.timeout) {
    } else if (word == "move" && in >> x >> y) {
        PushMove(x, y);
    } else if ((word == "click" || word == "rclick") && in >> x >> y) {
        PushClick(x, y, word == "click" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
    } else if (word == "key" && in >> rest && PushKey(rest)) {
    } else if (word == "type") {
        std::getline(in >> std::ws, rest);
        PushText(rest);
    } else if (word == "state" && in >> rest) {
        std::string value;
        std::getline(in >> std::ws, value);
        TGameState::Instance()->SetState(rest.c_str(), value.c_str());
    } else if (word == "shot" && in >> rest) {
        if (!Shoot(rest)) End(kTimedOut, "cannot write " + rest);
    } else if (word == "level" && in >> x >> y) {
        ChooseLevel(x, y);
    } else if (word == "pair") {
        if (!ClickFirstMove()) End(kTimedOut, "no pair to click");
    } else if (word == "tiles") {
        LogTiles();
    } else if (word == "faces" && in >> x) {
        LogFaces(x);
    } else if (word == "slots") {
        LogSlots();
    } else if (word == "play") {
        Play();
    } else if (word == "bonus" && in >> x) {
        UseBonus(x);
    } else if (word == "player" && in >> rest) {
        if (TPlayerProfiles* profiles = GetPlayerProfiles()) {
            profiles->CreateUser(rest.c_str());
            profiles->LoadProgress();
        }
    } else if (word == "saved") {
        LogSavedProgress();
    } else if (word == "totals") {
        LogSavedTotals();
    } else if (word == "current") {
        LogCurrentPlayer();
    } else if (word == "clock" && in >> seconds) {
        TBoardMahjong::Instance()->ActiveLayout().clock = seconds;
    } else if (word == "checked" && in >> rest) {
        LogChecked(rest);
    } else if (word == "diskfull") {
        scriptedrun::FillTheDisk();
    } else if (word == "kill") {
        raise(SIGKILL);
    } else if (word == "close") {
        PushWindowClose();
    } else if (word == "signal") {
        RaiseStopSignals(in);
    } else if (word == "centres") {
        LogCentres();
    } else if ((word == "clickon" || word == "rect") && in >> rest) {
        UseNamed(rest, word == "clickon");
    } else if (word == "sound" && in >> rest) {
        const bool playing = TSoundSystem::Instance()->IsSoundPlaying(rest);
        WriteLog(
            KString(("Scripted run: sound " + rest + (playing ? " playing" : " silent")).c_str()));
    } else if (word == "effects") {
        WriteLog(Format("Scripted run: effects %d",
                        int32_t(TBoardMahjong::Instance()->tileEffects.Count())));
    } else if (word == "screens") {
        LogScreens();
    } else if (word == "text" && in >> rest) {
        LogText(rest);
    } else if (word == "nomoves") {
        TBoardMahjong::Instance()->ShowNoMovesWindow();
    } else if (word == "frames") {
        WriteLog(KString::Printf(
            "Scripted run: frames %lld drawn %lld whole %lld pixels %lld",
            static_cast<long long>(g_runner.frames), static_cast<long long>(g_runner.drawn),
            static_cast<long long>(g_runner.whole), static_cast<long long>(g_runner.pixels)));
    } else if (word == "quit") {
        End(0, "");
        return false;
    } else {
        End(kTimedOut, "cannot read the step \"" + line + "\"");
        return false;
    }
    return true;
}

bool Waiting() {
    if (!g_runner.condition) return false;
    if (g_runner.condition(g_runner.waitId)) {
        g_runner.condition = nullptr;
        return false;
    }
    if (g_runner.clock > g_runner.deadline) {
        g_runner.condition = nullptr;
        g_runner.next = g_runner.steps.size(); // the run ends here
        End(kTimedOut, "timed out waiting for " + g_runner.waitFor);
    }
    return true;
}

void OnFrame(float elapsed, const platform::FrameDrawn& drawn) {
    ++g_runner.frames;
    g_runner.drawn += drawn.picture ? 1 : 0;
    g_runner.whole += drawn.whole ? 1 : 0;
    g_runner.pixels += drawn.pixels;
    g_runner.clock += elapsed > kLongestWindowStep ? kClampedWindowStep : elapsed;
    if (Waiting() || g_runner.clock < g_runner.waitUntil) return;
    while (g_runner.next < g_runner.steps.size())
        if (!RunStep(g_runner.steps[g_runner.next++])) return;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::ifstream script(argv[1]);
    for (std::string line; std::getline(script, line);)
        g_runner.steps.push_back(line);
    std::string commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += std::string(i > 2 ? " " : "") + argv[i];
    testsupport::KeepGlDriverLoaded();
    if (!scriptedrun::InstallFullDisk()) return 2;
    // The game's own content, as "./dev run" sees it, unless the run names
    // another folder to start in (one with a settings file of its own).
    const char* start = std::getenv("QX_SCRIPTED_FOLDER");
    platform::SetCurrentFolder(start && *start ? start : QX_SOURCE_DIR);
    LoadSettings();
    // Frames at the display's rate, as a player sees them, rather than as
    // many as the software renderer can draw.
    SetSetting(SettingKeys::VsyncWinMode, "1");
    SetGameIdentity();
    platform::FrameLayer::Get().SetFrameHook(OnFrame);
    return qxRun(commandLine.c_str(), 0, GameInit, GameEvent, GameRender, GameUpdate, GameShutdown,
                 true);
}
