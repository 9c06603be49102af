/*
 * Lays out and runs the map screen. The constructor reads layout points from the description and
 * loads the shared pictures. OnShow measures a place from the first type picture, builds the
 * current city, starts both tip timers and rebuilds the reward places as child windows. Update
 * counts down the tips and advances the effects. The mouse handlers set each place's hover and
 * pressed flags, which DrawPlace and DrawOver read. PlayLevel writes the chosen city and level
 * into the current progress record before the room screen replaces the map.
 */
#include "game/ui/mapwindow.h"

#include "game/board/boardmahjong.h"
#include "game/gamefunctions.h"
#include "game/player/levelinfo.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/flyingreward.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/reward.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/roomwindow.h"
#include "game/ui/tipwindow.h"
#include "game/ui/uibasebox.h"
#include "game/ui/uiinfoholder.h"
#include "game/ui/windowids.h"

namespace {

constexpr int kShadowFader = 1;
constexpr int32_t kScreenCentreX = 512, kScreenCentreY = 384;
constexpr float kTipDelay = 1.5f, kRewardFlightGap = 4.0f;
constexpr float kRingScale = 3.0f, kRingTime = 1.0f;
constexpr int32_t kFirstLevelTip = 10, kNextCityTip = 11, kLockedCitiesTip = 12;
constexpr int32_t kPressedShift = 2;
constexpr int32_t kPreviewX = 50, kPreviewY = 49, kPlateY = 14;
constexpr int32_t kLabelWidth = 300, kLabelHeight = 20;
// Channels are given as byte values divided by 255.
const KS50::TColor kLabelColour{39.0f / 255.0f, 14.0f / 255.0f, 1.0f / 255.0f, 1.0f};

// The type picture of a layout type: level1 to level7.
size_t TypePictureIndex(int32_t layType) {
    switch (layType) {
    case GameType::LogicalPairs:
        return 1;
    case GameType::SolitaireThree:
        return 2;
    case GameType::FindNumber:
        return 3;
    case GameType::OneMinute:
        return 6;
    case GameType::BottomRemove:
        return 5;
    case GameType::CrossedLines:
        return 4;
    default:
        return 0;
    }
}

TMyButton* ButtonChild(const TMyWindow& window, const char* name) {
    return dynamic_cast<TMyButton*>(window.FindChild(name));
}

int32_t StageCount() {
    return int32_t(TStages::Instance().m_stages.size());
}

} // namespace

// ---- TMapLevelPlace

TMapLevelPlace::TMapLevelPlace() {
    typeLabel.SetFont("default");
    typeLabel.SetSize(kLabelWidth, kLabelHeight);
    typeLabel.SetAlign(TSimpleTextImage::kCentred);
    typeLabel.SetColor(kLabelColour);
}

bool TMapLevelPlace::Contains(int32_t px, int32_t py) const {
    // Half-open: a place at x = 100 with width 50 contains 100 through 149.
    return px >= x && px < x + width && py >= y && py < y + height;
}

// ---- TRewardPlace

TRewardPlace::TRewardPlace(TReward* reward) : m_reward(reward) {}

TRewardPlace::~TRewardPlace() = default;

bool TRewardPlace::Update(float dt) {
    if (m_flying && m_flying->Update(dt)) {
        m_flying.reset();
        // Clearing m_new after landing lets DrawSelf switch to the reward's own picture.
        if (m_reward) m_reward->m_new = false;
    }
    return TMyWindow::Update(dt);
}

void TRewardPlace::DrawSelf() {
    // Only earned rewards that have finished arriving are drawn in place; a new one shows only its
    // flying copy.
    if (m_reward && m_reward->m_got && !m_reward->m_new) {
        m_reward->m_image.SetPosition(DrawX(), DrawY(), false);
        m_reward->m_image.Draw(1.0f);
    }
    if (m_flying) m_flying->image.Draw(1.0f);
}

void TRewardPlace::DrawOver() {
    if (m_flying) m_flying->image.Draw(1.0f);
}

// ---- TMapWindow

TMapWindow::TMapWindow() : TClassicWindow("ui/map.xml", true) {
    m_nextCity = ButtonChild(*this, "nextcity");
    m_prevCity = ButtonChild(*this, "prevcity");
    m_menu = ButtonChild(*this, "menu");
    FindLayoutValues();
    m_rewardTip = std::make_unique<TipWindow>("");
    m_rewardTip->m_windowId = WindowId::RewardTip;
    m_rewardTip->m_sound = false;
    m_rewardTip->m_deleteOnClose = false;
    // No arrow and not hit: the mouse stays on the reward place under the tip.
    m_rewardTip->m_arrowShown = false;
    m_rewardTip->m_hitTestable = false;
    // The tip is only informative; its OK button is hidden.
    if (m_rewardTip->m_okButton) m_rewardTip->m_okButton->SetVisible(false);
    m_rewardTip->SetListener(this);
    for (size_t i = 0; i < m_typePictures.size(); ++i)
        m_typePictures[i].Load("textures/map/level" + std::to_string(i + 1));
    m_goldStar.Load("textures/map/goldstar");
    m_greyStar.Load("textures/map/graystar");
    m_namePlate.Load("textures/map/plashka_mini");
    m_columns = kColumns;
}

void TMapWindow::FindLayoutValues() {
    const auto point = [this](const char* name, int32_t& x, int32_t& y) {
        // A missing holder or record leaves the member at its default of 0.
        if (const TUIBaseBox* record = m_ownHolder ? m_ownHolder->Find(name) : nullptr) {
            x = record->x;
            y = record->y;
        }
    };
    // Receives the y of "StarSpaceX", which has no use here.
    int32_t unused = 0;
    point("BoardXY", m_boardX, m_boardY);
    point("BoardSpaceWH", m_spaceW, m_spaceH);
    point("StarXY", m_starX, m_starY);
    point("StarSpaceX", m_starSpaceX, unused);
}

TMapWindow::~TMapWindow() {
    // Taken out of the manager before the unique_ptr destroys the tip; m_deleteOnClose is false,
    // so the manager does not delete it.
    TMyWindowManager::Instance()->CloseById(WindowId::RewardTip);
    m_effects.Clear();
}

void TMapWindow::OnShow() {
    TMyWindow::OnShow();
    TGameCursors::Instance()->SetDefault();
    m_effects.Clear();
    m_placeWidth = m_typePictures[0].GetWidth();
    // The type picture holds three frames stacked vertically, so a 120x360 picture gives 120x120
    // places.
    m_placeHeight = m_typePictures[0].GetHeight() / 3;
    BuildCity(TProgress::Instance().Current().m_stage);
    // Both tips wait 1.5 s after each show.
    m_tipTimer1 = m_tipTimer2 = kTipDelay;
    UpdateCityButtons();
    CreateRewardPlaces();
    TSoundSystem* sound = TSoundSystem::Instance();
    if (sound && !sound->IsMusicPlaying("mainmenu")) sound->PlayMusic("mainmenu");
}

void TMapWindow::OnHide() {
    TClassicWindow::OnHide();
    CloseTipWindow(false);
}

void TMapWindow::BuildCity(int32_t index) {
    m_effects.Clear();
    m_currentCity = index;
    m_places.clear();
    const TStages& stages = TStages::Instance();
    // An out-of-range index still becomes m_currentCity, but the city gets no places.
    if (index < 0 || index >= StageCount()) return;
    const TProgressRecord& record = TProgress::Instance().Current();
    const int32_t levels = int32_t(stages.m_stages[size_t(index)]->m_levels.size());
    for (int32_t n = 0; n < levels; ++n) {
        const int32_t global = stages.GlobalLevelIndex(index, n);
        const TLevelInfo* info = stages.LevelByIndex(global);
        const auto* mahjong = dynamic_cast<const TLevelInfoMahjong*>(info);
        const int32_t layType = mahjong ? mahjong->m_layType : GameType::Plain;
        auto place = std::make_unique<TMapLevelPlace>();
        place->x = m_boardX + (m_placeWidth + m_spaceW) * (n % m_columns);
        // Row-major grid: with 7 columns, level n = 9 sits in column 2, row 1, at boardX +
        // 2*(w+spaceW), boardY + (h+spaceH).
        place->y = m_boardY + (m_placeHeight + m_spaceH) * (n / m_columns);
        place->width = m_placeWidth;
        place->height = m_placeHeight;
        place->preview.Load("textures/layouts/" + (mahjong ? mahjong->m_title : std::string()));
        place->levelFile = info ? info->m_fileName : std::string();
        place->typeLabel.SetTextKey(TBoardMahjong::GameTypeName(layType));
        place->stars =
            size_t(global) < record.m_levels.size() ? record.m_levels[size_t(global)].bestStars : 0;
        place->starX = m_starX;
        place->starY = m_starY;
        place->typePicture = &m_typePictures[TypePictureIndex(layType)];
        place->goldStar = &m_goldStar;
        place->greyStar = &m_greyStar;
        place->namePlate = &m_namePlate;
        // The 300-pixel label is centred over the place at its top edge.
        place->typeLabel.SetPosition(place->x + place->width / 2 - kLabelWidth / 2, place->y);
        m_places.push_back(std::move(place));
    }
    // Marks the first place without stars with an endless ring; the break keeps it to one ring.
    for (const std::unique_ptr<TMapLevelPlace>& place : m_places) {
        if (place->stars != 0) continue;
        auto* ring = new EffectChange3One(place->x + place->width / 2, place->y + place->height / 2,
                                          0, 0, kRingScale, kRingTime);
        ring->cycleLimit = EffectChange3One::kEndless;
        m_effects.Add(ring, 0);
        break;
    }
}

void TMapWindow::UpdateCityButtons() {
    // Next is disabled on the last city and Prev on the first; with no cities both are disabled.
    if (m_nextCity) m_nextCity->m_disabled = m_currentCity >= StageCount() - 1;
    if (m_prevCity) m_prevCity->m_disabled = m_currentCity <= 0;
}

// The last new reward flies first, the others follow in turn.
void TMapWindow::CreateRewardPlaces() {
    RemoveRewardPlaces();
    // Counts every new reward. Each new earned one takes the remaining count times 4 s as its
    // delay; with three such rewards and no other new ones, the delays are 8, 4 and 0 s.
    int32_t flights = 0;
    for (const std::unique_ptr<TReward>& reward : GetRewards())
        flights += reward->m_new ? 1 : 0;
    for (const std::unique_ptr<TReward>& reward : GetRewards()) {
        auto* place = new TRewardPlace(reward.get());
        AddChild(place);
        place->SetListener(this);
        const StaticImage& picture = reward->m_image;
        place->SetGeometry(reward->m_x, reward->m_y, picture.GetWidth(), picture.GetHeight());
        m_rewardPlaces.push_back(place);
        // Unearned rewards, and rewards that are no longer new, get a place but no flight.
        if (!reward->m_got || !reward->m_new) continue;
        --flights;
        place->m_flying = std::make_unique<FlyingReward>(
            picture, kScreenCentreX, kScreenCentreY, reward->m_x + picture.GetWidth() / 2,
            reward->m_y + picture.GetHeight() / 2, float(flights) * kRewardFlightGap);
    }
}

void TMapWindow::RemoveRewardPlaces() {
    for (TRewardPlace* place : m_rewardPlaces) {
        RemoveChild(place);
        // Reward places are created with new in CreateRewardPlaces and deleted here after they are
        // detached.
        delete place;
    }
    m_rewardPlaces.clear();
}

bool TMapWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    UpdateTips(dt);
    m_effects.Update(dt);
    // The map never reports itself closed.
    return false;
}

// Tip 10 points at the first place; a city without levels has none to show.
void TMapWindow::UpdateTips(float dt) {
    if (m_tipTimer1 > 0.0f) {
        m_tipTimer1 -= dt;
        if (m_tipTimer1 <= 0.0f) {
            // Zeroed so the tip shows once per OnShow; the place check skips empty cities.
            m_tipTimer1 = 0.0f;
            if (!m_places.empty()) {
                const TMapLevelPlace& first = *m_places.front();
                ShowTipWindow(kFirstLevelTip, first.x + first.width / 3,
                              first.y + first.height - 20, false, true);
            }
        }
    }
    if (m_tipTimer2 > 0.0f) {
        m_tipTimer2 -= dt;
        // The timer is not clamped: once it is at or below 0, the outer check stops it. The
        // next-city tip therefore gets a single chance, at expiry.
        if (m_tipTimer2 <= 0.0f && TProgress::Instance().Current().FirstStageMoreThanFour() &&
            m_nextCity)
            ShowTipWindow(kNextCityTip, m_nextCity->m_x,
                          m_nextCity->m_y + m_nextCity->m_height - 40, false, true);
    }
}

void TMapWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    for (const std::unique_ptr<TMapLevelPlace>& place : m_places)
        DrawPlace(*place);
    m_effects.Draw();
}

void TMapWindow::DrawPlace(TMapLevelPlace& place) {
    // Pressed wins over hover: frame 2 when pressed, 1 when hovered, 0 otherwise.
    const int32_t frame = place.pressed ? 2 : place.hover ? 1 : 0;
    const int32_t shift = place.pressed ? kPressedShift : 0;
    StaticImage& picture = *place.typePicture;
    picture.SetSourceRectXYWH(0, frame * place.height, place.width, place.height);
    picture.SetPosition(place.x, place.y, false);
    picture.Draw(1.0f);
    for (int32_t i = 0; i < 3; ++i) {
        // Three stars, gold below the count: 2 stars draw gold, gold, grey.
        StaticImage& star = *(i < place.stars ? place.goldStar : place.greyStar);
        // While pressed, the stars and the preview shift 2 pixels, but the type picture does not.
        star.SetPosition(place.x + place.starX + i * (star.GetWidth() + place.starGap) + shift,
                         place.y + place.starY + shift, false);
        star.Draw(1.0f);
    }
    place.preview.SetPosition(place.x + kPreviewX + shift, place.y + kPreviewY + shift, true);
    place.preview.Draw(1.0f);
}

void TMapWindow::DrawOver() {
    TClassicWindow::DrawOver();
    for (const std::unique_ptr<TMapLevelPlace>& place : m_places) {
        // Only hovered places get the name plate and the type label, drawn over everything else.
        if (!place->hover) continue;
        place->namePlate->SetPosition(place->x + place->width / 2, place->y + kPlateY, true);
        place->namePlate->Draw(1.0f);
        place->typeLabel.Draw();
    }
}

// ---- mouse

void TMapWindow::OnMouseMove(int x, int y) {
    TClassicWindow::OnMouseMove(x, y);
    // The cursor is reset first, so it stays a hand only while some place contains the mouse.
    TGameCursors::Instance()->SetDefault();
    for (const std::unique_ptr<TMapLevelPlace>& place : m_places) {
        if (place->Contains(x, y)) {
            TGameCursors::Instance()->SetCursor("hand");
            place->hover = true;
        } else {
            // Moving off a place also clears pressed, so dragging away cancels the press.
            place->hover = place->pressed = false;
        }
    }
}

void TMapWindow::OnMouseDrag(int x, int y, int) {
    OnMouseMove(x, y);
}

void TMapWindow::OnMouseDown(int x, int y, int button) {
    TClassicWindow::OnMouseDown(x, y, button);
    if (button != TMyWindowManager::kLeftButton) return;
    for (const std::unique_ptr<TMapLevelPlace>& place : m_places) {
        // Stops at the first place under the press; places after it keep their flags.
        place->hover = place->pressed = place->Contains(x, y);
        if (place->pressed) return;
    }
}

void TMapWindow::OnMouseUp(int x, int y, int button) {
    TClassicWindow::OnMouseUp(x, y, button);
    if (button != TMyWindowManager::kLeftButton) return;
    for (size_t i = 0; i < m_places.size(); ++i) {
        TMapLevelPlace& place = *m_places[i];
        place.hover = place.pressed = false;
        // A release over any place plays it, whether or not the press began there. Flags are
        // cleared only up to that place.
        if (place.Contains(x, y)) return PlayLevel(int32_t(i));
    }
}

void TMapWindow::PlayLevel(int32_t index) {
    TProgressRecord& record = TProgress::Instance().Current();
    record.m_stage = m_currentCity;
    // The room screen reads the stage and level from this record.
    record.m_level = index;
    CloseTips();
    TMyWindowManager::Instance()->ShowScreen(new TRoomWindow(), true, kShadowFader);
}

void TMapWindow::CloseTips() {
    CloseTipWindow(false);
    TMyWindowManager::Instance()->CloseById(WindowId::RewardTip);
}

// ---- buttons

void TMapWindow::OnClick(int, TMyWindow*, int id, TMyButton*) {
    switch (id) {
    case kMenuButton:
        CloseTips();
        TMyWindowManager::Instance()->ShowScreen(new TMainMenu(), true, kShadowFader);
        return;
    case kPrevCityButton:
        // Already on the first city: nothing changes.
        if (m_currentCity <= 0) return;
        BuildCity(m_currentCity - 1);
        return UpdateCityButtons();
    case kNextCityButton:
        return OnNextCity();
    default:
        return;
    }
}

void TMapWindow::OnNextCity() {
    if (!TProgress::Instance().Current().IsFirstStageDone()) {
        // In the screen's middle an arrow could only point at a level place.
        ShowTipWindow(kLockedCitiesTip, kScreenCentreX, kScreenCentreY, true, false, false);
        return;
    }
    CloseTipWindow(false);
    // On the last city the click only closes the tip.
    if (m_currentCity >= StageCount() - 1) return;
    BuildCity(m_currentCity + 1);
    UpdateCityButtons();
}

// ---- reward tip

bool TMapWindow::AnyRewardFlying() const {
    for (const TRewardPlace* place : m_rewardPlaces)
        if (place->m_flying) return true;
    return false;
}

void TMapWindow::OnMouseEnter(TMyWindow* window) {
    auto* place = window && window->GetKind() == TRewardPlace::kKind
                      ? static_cast<TRewardPlace*>(window)
                      : nullptr;
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // The tip closes when the window is not a reward place, or while any reward is still flying
    // in.
    if (!place || !place->m_reward || AnyRewardFlying()) {
        manager->CloseById(WindowId::RewardTip);
        return;
    }
    const TReward& reward = *place->m_reward;
    // An earned reward shows its completion text; an unearned one shows its hint.
    m_rewardTip->SetTextKey(reward.m_got ? reward.m_completeKey : reward.m_hintKey);
    // Without its button the tip's box would stand empty below the text.
    m_rewardTip->FitToText();
    m_rewardTip->PlaceAt(reward.m_tipX, reward.m_tipY);
    manager->ShowScreen(m_rewardTip.get(), false, 0);
}

void TMapWindow::OnMouseLeave(TMyWindow*) {
    // Leaving any child window closes the reward tip.
    TMyWindowManager::Instance()->CloseById(WindowId::RewardTip);
}

bool TMapWindow::AcceptsHit(TMyWindow* window, int, int) {
    // Refuses hits on the reward tip and on hidden or fully transparent windows, so the mouse
    // reaches the place under them.
    return window != m_rewardTip.get() && window->m_visible && window->m_alpha > 0.0f;
}
