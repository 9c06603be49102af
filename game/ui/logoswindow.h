#pragma once
// The splash logos screen. For now an empty screen.

#include "game/ui/mywindow.h"

class TLogosWindow : public TMyWindow {};

// Whether "branding/splash1.jpg" or "branding/splash1.png" exists.
bool HasSplashScreens();
