#pragma once
// The map screen, the level chooser: one city of the catalogue at a time as a
// grid of level places (type picture, layout preview, stars), buttons to the
// neighbouring cities and the main menu, the player's rewards around it (new
// ones fly in), and tips at the first place and the next-city button. A click
// on a place plays that level in the room screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/objectsmanager.h"
#include "game/objects/staticimage.h"
#include "game/ui/classicwindow.h"
#include "game/ui/mywindow.h"
#include "game/ui/mywindowlistener.h"
#include "game/ui/simpletextimage.h"

class FlyingReward;
class TMyButton;
class TReward;
class TipWindow;

// One level of the shown city: its rectangle on the map and what it shows.
struct TMapLevelPlace {
    TMapLevelPlace();

    // Left and top edges inside, right and bottom outside.
    bool Contains(int32_t px, int32_t py) const;

    int32_t x = 0, y = 0, width = 0, height = 0;
    StaticImage* typePicture = nullptr;
    StaticImage* goldStar = nullptr;
    StaticImage* greyStar = nullptr;
    StaticImage* namePlate = nullptr;
    StaticImage preview;
    bool hover = false, pressed = false;
    std::string levelFile;
    TSimpleTextImage typeLabel;
    int32_t stars = 0;
    int32_t starX = 0, starY = 0, starGap = 0;
};

// A reward at its place on the map; a new one first flies there.
class TRewardPlace : public TMyWindow {
public:
    static constexpr int kKind = 1000;

    explicit TRewardPlace(TReward* reward);
    ~TRewardPlace() override;

    int GetKind() override { return kKind; }
    // Once the flight lands the reward is no longer new.
    bool Update(float dt) override;
    // The earned picture; a flying one again over the rest.
    void DrawSelf() override;
    void DrawOver() override;

    TReward* m_reward;
    std::unique_ptr<FlyingReward> m_flying;
};

class TMapWindow : public TClassicWindow, public TMyWindowListener {
public:
    static constexpr int32_t kColumns = 7;
    static constexpr int32_t kMenuButton = 1, kPrevCityButton = 20, kNextCityButton = 21;

    TMapWindow();
    // Removes the reward tip from the window manager first.
    ~TMapWindow() override;

    // The current city and the rewards rebuilt; no fade-in.
    void OnShow() override;
    // An open tip is marked seen and closed.
    void OnHide() override;
    // The tips' timers and the highlight; never reports the map closed.
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDrag(int x, int y, int buttons) override;
    void OnMouseDown(int x, int y, int button) override;
    // A release on a place plays its level.
    void OnMouseUp(int x, int y, int button) override;
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    // Over a reward place the reward's tip, unless a reward still flies.
    void OnMouseEnter(TMyWindow* window) override;
    void OnMouseLeave(TMyWindow* window) override;
    // The reward tip lets the mouse through to the map below.
    bool AcceptsHit(TMyWindow* window, int x, int y) override;

    // The city's places in a grid, and the highlight on the first without stars.
    void BuildCity(int32_t index);

    TMyButton* m_nextCity = nullptr;
    TMyButton* m_prevCity = nullptr;
    TMyButton* m_menu = nullptr;
    int32_t m_boardX = 0, m_boardY = 0;
    int32_t m_spaceW = 0, m_spaceH = 0;
    int32_t m_starX = 0, m_starY = 0;
    // Read from the description; stars are drawn edge to edge.
    int32_t m_starSpaceX = 0;
    int32_t m_columns = kColumns;
    int32_t m_placeWidth = 0, m_placeHeight = 0;
    std::array<StaticImage, 7> m_typePictures;
    StaticImage m_goldStar, m_greyStar, m_namePlate;
    int32_t m_currentCity = 0;
    std::vector<std::unique_ptr<TMapLevelPlace>> m_places;
    std::vector<TRewardPlace*> m_rewardPlaces;
    ObjectsManager m_effects;
    float m_tipTimer1 = 0.0f, m_tipTimer2 = 0.0f;
    std::unique_ptr<TipWindow> m_rewardTip;

private:
    void FindLayoutValues();
    void UpdateCityButtons();
    void CreateRewardPlaces();
    void RemoveRewardPlaces();
    void UpdateTips(float dt);
    void OnNextCity();
    // Before the map shows another screen: no tip left, no reward tip on top.
    void CloseTips();
    void PlayLevel(int32_t index);
    void DrawPlace(TMapLevelPlace& place);
    bool AnyRewardFlying() const;
};
