#pragma once
// The message box that tells the player, once a run, that this session's
// progress will not be saved: from the start (another copy runs, the key is
// missing, the data folder cannot be written) or from the moment the save
// file stops taking it (a full disk).

#include <cstdint>

class TFlyWindowListener;

namespace NotSavedNotice {

// The box's window id.
constexpr int32_t kWindowId = 21;

// Shows the box over whatever stands when the session's values no longer
// reach the file and the run has not said so yet; the listener hears of the
// box as of any dialog of its own, and may be null.
void Tell(TFlyWindowListener* listener);
// Tells it over the current screen, once the main menu has been shown (the
// start's own notice belongs to the main menu, before anything is played).
// The board listens to it while no dialog of its own stands, so that play
// waits for the player to read it.
void TellOverTheScreen();

} // namespace NotSavedNotice
