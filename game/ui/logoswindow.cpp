#include "game/ui/logoswindow.h"

#include "engine/app/platform.h"

bool HasSplashScreens() {
    return KS50::FileExists("branding/splash1.jpg") || KS50::FileExists("branding/splash1.png");
}
