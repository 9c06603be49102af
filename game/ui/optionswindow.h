#pragma once
// The options dialog: music and sound volume, full screen, letterbox and the
// drawn or system cursors. Every change applies at once and is stored, the
// volumes and the cursor choice for the current player, the display globally.

#include <cstdint>

#include "game/ui/flywindow.h"

class TBaseSlider;
class TMyButton;

class TOptionsWindow : public TFlyWindow {
public:
    // Child ids.
    static constexpr int32_t kClose = 1, kFullScreen = 2, kLetterbox = 3, kMusic = 5, kSound = 6,
                             kCustomCursor = 7;

    // Loads "ui/options.xml"; the check boxes and sliders show the current state.
    explicit TOptionsWindow(TFlyWindowListener* listener);

    // The decorations "tr1" to "tr4" take the dialog's alpha, then the dialog updates.
    bool Update(float dt) override;
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnSliderChange(int id, float value) override;
    // As a move; the sound slider then plays "btnclick" at the new volume.
    void OnSliderRelease(int id, float value) override;

private:
    // Marks the child a check box in that state.
    void CheckBox(int32_t id, bool checked);
    void SetSlider(int32_t id, const char* key);
};
