#pragma once
// The board screen: where a level is played. One board for the run, hosted
// by the room window; it embeds one layout per game variant and plays the
// level on the one of the level's game type, with its clock, effect lists,
// background, bottom panel, time bar, dialog shadow and free-tiles picture.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/alphastaticimage.h"
#include "game/boardbackground.h"
#include "game/freetilespicture.h"
#include "game/gamebase.h"
#include "game/layout.h"
#include "game/layoutlistener.h"
#include "game/layoutvariants.h"
#include "game/levelinfo.h"
#include "game/presentation/effectgo.h"
#include "game/scenes/objectsmanager.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/progressbar.h"

class EffectChange3One;
class TMyButton;
class TMyWindow;
class TShadow;
class TSimpleTextImage;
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
                      public ObjectsManagerListener,
                      public EffectGoListener {
public:
    // State numbers.
    static constexpr int32_t kStarting = 1, kIdle = 2, kPlaying = 3, kEnded = 8, kStopped = 11;
    // Button ids.
    static constexpr int32_t kHintId = 1, kShuffleId = 2, kUndoId = 3, kMenuId = 4, kCheckBoxId = 5,
                             kArrowId = 6;
    static constexpr float kRechargeTime = 30.5f;
    static constexpr float kShadowAlpha = 0.6f;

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

    virtual void OnLevelComplete(Layout_t* layout);
    // Tells the room that the next level should start.
    virtual void NotifyListener();
    void CheckLevelEnd(Layout_t* layout);

    // The layout of the current game type.
    Layout_t& ActiveLayout();

    // Buttons and labels from the interface description, children of the room.
    void CreateButtons();
    void CreateLabels();

    // TMyButtonListener
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnEnter(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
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
    // ObjectsManagerListener of list 2.
    void OnListEmpty() override;

    ObjectsManager markers, tileEffects, texts, tileRings; // lists 1 to 4
    std::unique_ptr<EffectChange3One> bonusRing;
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
    TMyWindow* levelCompleteDialog = nullptr;
    int32_t finalScore = 0, levelTime = 0, levelTileCount = 0, levelGameType = 0, stars = 0;
    bool newBest = false;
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

private:
    void UpdatePlaying(float dt);
    void UpdateTimeLimit();
    void ShowCounters();
    void EvaluateLevel();
    void DrawLayout();
    void OnDebugKey(int32_t key);
    void OnEscape();
    void CloseHelp();
    void ForgetWidgets();
    void SetupTimeBar();
    // The level the progress record points at; level -1 becomes the stage's first.
    bool TakeLevel();
    void SelectTileset();
    void StartLayout();
    void OnTilesAppeared();
};
