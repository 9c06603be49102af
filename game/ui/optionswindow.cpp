/*
 * Builds the options dialog from its description and sets its check boxes and sliders from the
 * display, the cursor choice and the current player's stored levels. Each click or slider move
 * applies the change at once and then stores it. Volumes are stored as ints from 0 to 1000 and
 * shown as floats from 0 to 1. Without player profiles nothing is read or stored, and the sliders
 * start at the default level.
 */
#include "game/ui/optionswindow.h"

#include "engine/files/prefsdb.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/baseslider.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"

namespace {

// Levels are kept in thousandths of full volume: the default 500 shows as 500 / 1000 = 0.5 on the
// slider.
constexpr int32_t kDefaultLevel = 500;
constexpr float kLevelScale = 1000.0f;
constexpr const char* kDecorations[] = {"tr1", "tr2", "tr3", "tr4"};

KS50::TPrefsDB* Database() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    return profiles ? &profiles->Database() : nullptr;
}

void StorePlayerInt(const char* key, int32_t value) {
    // Without player profiles nothing is stored, but the caller still applies the change.
    if (KS50::TPrefsDB* db = Database()) db->SetInt(key, value, KS50::TPrefsDB::kCurrentUser, true);
}

} // namespace

TOptionsWindow::TOptionsWindow(TFlyWindowListener* listener)
    : TFlyWindow(true, "ui/options.xml", listener) {
    CheckBox(kFullScreen, ProfileDisplay().isFullScreen());
    CheckBox(kCustomCursor, TGameCursors::Instance()->IsCustom());
    SetSlider(kMusic, "musiclevel");
    SetSlider(kSound, "soundlevel");
}

void TOptionsWindow::CheckBox(int32_t id, bool checked) {
    auto* box = dynamic_cast<TMyButton*>(FindChildById(id));
    if (!box) return;
    box->m_checkBox = true;
    box->m_checked = checked;
}

void TOptionsWindow::SetSlider(int32_t id, const char* key) {
    auto* slider = dynamic_cast<TBaseSlider*>(FindChildById(id));
    if (!slider) return;
    KS50::TPrefsDB* db = Database();
    const int32_t level =
        db ? db->GetInt(key, kDefaultLevel, KS50::TPrefsDB::kCurrentUser) : kDefaultLevel;
    slider->SetValue(static_cast<float>(level) / kLevelScale);
}

bool TOptionsWindow::Update(float dt) {
    for (const char* name : kDecorations)
        if (TMyWindow* decoration = FindChild(name)) decoration->SetAlpha(m_alpha);
    return TFlyWindow::Update(dt);
}

// The display may refuse a change, so the full-screen box follows what it grants.
void TOptionsWindow::OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) {
    // The clicked id becomes the dialog's result before the base class handles the click.
    m_result = id;
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (id == kFullScreen) {
        if (profiles) profiles->ToggleFullscreen();
        CheckBox(kFullScreen, ProfileDisplay().isFullScreen());
    } else if (id == kLetterbox) {
        if (profiles) profiles->ToggleLetterbox();
    } else if (id == kCustomCursor && button) {
        TGameCursors::Instance()->SetCustom(button->m_checked);
        // The button's checked state is taken as the new choice and stored as 1 or 0 for the
        // current player.
        StorePlayerInt("customcursor", button->m_checked ? 1 : 0);
    }
    TFlyWindow::OnClick(parentId, parent, id, button);
}

void TOptionsWindow::OnSliderChange(int id, float value) {
    // The conversion truncates toward zero, so a slider value of 0.7349 is stored as 734.
    const auto level = static_cast<int32_t>(value * kLevelScale);
    if (id == kMusic) {
        StorePlayerInt("musiclevel", level);
        TSoundSystem::Instance()->SetMusicVolume(value);
        TProgress::Instance().m_musicLevel = value;
    } else if (id == kSound) {
        StorePlayerInt("soundlevel", level);
        TSoundSystem::Instance()->SetSoundVolume(value, 0);
        TProgress::Instance().m_soundLevel = value;
    }
}

void TOptionsWindow::OnSliderRelease(int id, float value) {
    OnSliderChange(id, value);
    if (id == kSound) PlayGameSound("btnclick");
}
