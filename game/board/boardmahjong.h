#pragma once
// The board screen: where a level is played. One board for the run, hosted
// by the room window; it embeds one layout per game variant and plays the
// level on the one of the level's game type, with its clock, effect lists,
// background, bottom panel, time bar, dialog shadow and free-tiles picture.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/alphastaticimage.h"
#include "game/board/boardbackground.h"
#include "game/board/freetilespicture.h"
#include "game/board/gamebase.h"
#include "game/layout/layout.h"
#include "game/layout/layoutlistener.h"
#include "game/layout/layoutvariants.h"
#include "game/player/levelinfo.h"
#include "game/presentation/boardappeareffect2.h"
#include "game/presentation/effectbonuschange.h"
#include "game/presentation/effectgo.h"
#include "game/presentation/effectremover.h"
#include "game/presentation/effectsinus.h"
#include "game/scenes/objectsmanager.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/progressbar.h"

class EffectChange3One;
class TMyButton;
class TMyWindow;
class TShadow;
class TSimpleTextImage;
class TLevelCompleteWindow;
class TStage;
class TStandartRegenerateButton;

// What a game type selects.
struct GameTypeRow {
    int32_t gameType;
    const char* textKey;
    int32_t backPair;
    int32_t starRow;
    int32_t tip;
};

class TBoardMahjong : public TGameBase,
                      public TStandartRegenerateButtonListener,
                      public TFlyWindowListener,
                      public LayoutListener,
                      public EffectRemoverListener,
                      public SwapListener,
                      public BonusChangeListener,
                      public ObjectsManagerListener,
                      public EffectGoListener,
                      public BoardAppearEffect2Listener {
public:
    // State numbers.
    static constexpr int32_t kStarting = 1, kIdle = 2, kPlaying = 3, kEnded = 8, kStopped = 11;
    // Button ids.
    static constexpr int32_t kHintId = 1, kShuffleId = 2, kUndoId = 3, kMenuId = 4, kCheckBoxId = 5,
                             kArrowId = 6;
    static constexpr float kRechargeTime = 30.5f;
    static constexpr float kShadowAlpha = 0.6f;
    // Banner ids.
    static constexpr int32_t kTimeBonusBanner = 0, kLevelCompleteBanner = 1, kTimeOverBanner = 2;

    // The board, created on the first call.
    static TBoardMahjong* Instance();
    // Deletes the board when there is one.
    static void Destroy();
    // The row of the game type; any type without a row of its own plays the plain game.
    static const GameTypeRow& GameTypeInfo(int32_t gameType);
    static const char* GameTypeName(int32_t gameType) { return GameTypeInfo(gameType).textKey; }

    TBoardMahjong();
    ~TBoardMahjong() override;

    // TGameBase
    int32_t GetKind() override { return 1; }
    void OnShow() override;
    void Restart() override;
    void Stop() override;
    void Draw() override;
    void DrawShadow() override;
    void Update(float dt) override;
    void OnMouseMove(int32_t x, int32_t y) override;
    void OnMouseButton(int32_t x, int32_t y, int32_t button) override;
    void OnKeyDown(int32_t key) override;
    void StartLevel() override;
    void FinishLevel() override;

    // Ends the level once, with its banner; every call advances the progress.
    virtual void OnLevelComplete(Layout_t* layout);
    // Tells the room that the next level should start.
    virtual void NotifyListener();
    // A cleared layout completes the level; one without moves opens the no-moves window.
    void CheckLevelEnd(Layout_t* layout);
    void ShowNoMovesWindow();

    // The layout of the current game type.
    Layout_t& ActiveLayout();

    // Buttons and labels from the interface description, children of the room.
    void CreateButtons();
    void CreateLabels();

    // Adds to the level score; a negative result becomes 0.
    void AddScore(int32_t points);
    // A "-30"-style text when `asText`, else flying score digits; list 3.
    virtual void ShowBonusText(int32_t value, int32_t y, int32_t x, bool asText);
    void UpdateButtonStates();
    void OnShuffle();

    // TMyButtonListener
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnEnter(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnRecharged(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnButtonClick(TMyButton* button);
    void OnButtonEnter(TMyButton* button);
    void OnButtonRecharged();
    // TFlyWindowListener: every dialog the board opens reports here.
    void OnShow(TFlyWindow* window, int id) override { OnDialogShow(window, id); }
    void OnHide(TFlyWindow* window, int id) override { OnDialogHide(window, id); }
    void OnResult(TFlyWindow* window, int id, int result) override {
        OnDialogResult(window, id, result);
    }
    void OnDialogShow(TFlyWindow* window, int id);
    void OnDialogHide(TFlyWindow* window, int id);
    void OnDialogResult(TFlyWindow* window, int id, int result);
    void ShowDialogShadow(float alpha);

    // LayoutListener
    void OnPairRemoved(TileCell* second, Layout_t* layout) override;
    void OnUndoTile(const UndoRecord& record) override;
    void OnTileSelected(TileCell* tile, Layout_t* layout) override;
    void OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t* layout) override;
    void OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                        Layout_t* layout) override;
    void OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                       Layout_t* layout) override;
    void OnSwapApplied() override { OnBonusApplied(); }
    void OnChangeApplied() override { OnBonusApplied(); }
    void OnRemoverApplied() override { OnBonusApplied(); }
    void OnShuffleFinished() override { CheckLevelEnd(&ActiveLayout()); }
    // A pair removal has ended: the layout may be cleared.
    void OnLayoutChanged() override { KeepResultIfCleared(); }
    void OnBonusTile(int32_t kind, TileCell* bonus) override;
    void OnBonusEnded(int32_t kind, TileCell* bonus) override;
    void OnLayerDrawn(int32_t layer) override;
    void OnTimeBonus(TileCell* second) override;
    void OnTileRingAdd(TileCell* tile, int32_t key) override;
    void OnTileRingRemove(TileCell* tile, int32_t key) override;
    void OnTileBonusPoints(TileCell* tile) override;

    // The effects' listeners.
    void OnRemoverStrike(EffectRemover* effect, int32_t index, int32_t id) override;
    void OnRemoverFinished(int32_t) override { OnRemoverEffectDone(); }
    void OnRemoverEffectDone();
    void OnSwapArrived(int32_t) override { OnSwapEffectDone(); }
    void OnSwapEffectDone();
    void OnBonusChangeDone(int32_t) override { OnChangeEffectDone(); }
    void OnChangeEffectDone() { CheckLevelEnd(&ActiveLayout()); }
    // List 2 has become empty.
    void OnListEmpty() override { OnTileEffectsEmpty(); }
    void OnTileEffectsEmpty() { CheckLevelEnd(&ActiveLayout()); }
    void OnEffectGoFinished(EffectGo* banner) override { OnEndBannerFinished(banner); }
    void OnEndBannerFinished(EffectGo* banner);
    void OnAppearFinished() override { OnTilesAppeared(); }

    void StartLayout();
    void OnTilesAppeared();
    // Rates the finished level and stores its result.
    void RecordLevelResult();
    // A level is over once its layout is cleared or its time is over: from
    // that moment its result is kept, once, whatever still plays on screen.
    void KeepResultIfCleared();
    void KeepResult();
    // Records the finished level (when not done yet), then opens the level-complete dialog.
    void EvaluateLevel();
    // The help page of the tip, once per profile.
    void ShowHelpPage(int32_t tip);

    ObjectsManager markers, tileEffects, texts, tileRings; // lists 1 to 4
    // The rings of list 4, to find them by their tag; finished ones leave it.
    struct RingKeeper : ObjectsManagerListener {
        void OnObjectRemoved(DrawObject* object) override;
        std::vector<EffectChange3One*> rings;
    } ringKeeper;
    std::unique_ptr<EffectChange3One> bonusRing;
    int32_t bonusRingLayer = -1;
    std::unique_ptr<BoardAppearEffect2> appearEffect;
    bool allMatchesMarked = false;
    bool levelFinished = false;
    float freeTilesTimer = 0.0f;
    int32_t cursorX = 0, cursorY = 0;
    Layout_t plainLayout;
    LayoutLogicPair_t logicPairLayout;
    LayoutSolitare3_t solitaireLayout;
    LayoutFindNumber_t findNumberLayout;
    LayoutBottomRemoveBuyOne_t bottomRemoveLayout;
    LayoutOneMinute_t oneMinuteLayout;
    LayoutCrossedLines_t crossedLinesLayout;
    int32_t gameType = 0;
    int32_t state = kIdle;
    TBoardBackground background;
    TStandartRegenerateButton* hintButton = nullptr;
    TStandartRegenerateButton* shuffleButton = nullptr;
    TMyButton* menuButton = nullptr;
    TMyButton* undoButton = nullptr;
    TMyButton* checkBox = nullptr;
    TMyButton* arrowButton = nullptr;
    TSimpleTextImage* gameTypeLabel = nullptr;
    TSimpleTextImage* matchesLabel = nullptr;
    TSimpleTextImage* tilesLabel = nullptr;
    TSimpleTextImage* matchesValue = nullptr;
    TSimpleTextImage* tilesValue = nullptr;
    TSimpleTextImage* pokerLabel = nullptr;
    const TStage* stage = nullptr;
    int32_t stageIndex = 0, levelIndex = 0;
    TLevelInfoMahjong level;
    TLevelCompleteWindow* levelCompleteDialog = nullptr;
    int32_t finalScore = 0, levelTime = 0, levelTileCount = 0, levelGameType = 0, stars = 0;
    bool newBest = false;
    bool resultRecorded = false, levelRewardEarned = false;
    float rate = 1.0f;
    float elapsed = 0.0f;
    bool timeStopped = false;
    std::unique_ptr<TShadow> dialogShadow;
    bool debugKeys = false;
    int32_t levelOutcome = 1;
    FreeTilesPicture freeTiles;
    AlphaStaticImage bottomPanel;
    StaticImage panelOne, panelFour;
    TProgressBar timeBar;
    bool noShuffle = false, noHint = false;
    // Tiles taken off by pair removals and not put back, which the totals counted.
    std::vector<bool> countedTiles;

private:
    // The room window the board plays in; null when none is shown.
    static TMyWindow* RoomWindow();
    void UpdateAppearEffect(float dt);
    void UpdatePlaying(float dt);
    void UpdateTimeLimit();
    void ShowCounters();
    void DrawLayout();
    void OnDebugKey(int32_t key);
    void OnEscape();
    // The music fades out; every other sound of the game stops at once.
    void StopGameSounds();
    void CloseHelp();
    void ForgetWidgets();
    void SetupTimeBar();
    // The level the progress record points at; false (with one log line)
    // when the catalogue has no mahjong level to start.
    bool TakeLevel();
    void SelectTileset();
    // False (with one log line) when the current tileset has no tiles, as
    // when its file could not be read.
    bool TilesetHasTiles() const;
    void ShowBottomPanel(float fadeTime, float startAlpha);
    void FadeOutPanels();
    void OnHint();
    void OnMenu();
    void OnUndo();
    void ShowRemovalEffects(Layout_t& layout, int32_t points);
    void AddMarker(const TileCell& tile);
    void AddFadingCopy(TileCell& tile, float delay);
    void AddRing(ObjectsManager& list, const TileCell& tile, float scale, float time, int32_t dx,
                 int32_t dy);
    void ReplaceBonusRing(const TileCell& tile);
    void OnBonusApplied();
    void OpenLevelComplete();
    void OnLevelCompleteResult(TLevelCompleteWindow* dialog, int result);
    void ReplayLevel();
    template <class Screen> void LeaveRoomFor();
};
