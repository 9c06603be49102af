#include "tipwindow.h"

TipWindow::TipWindow(const std::string& textKey) : m_textKey(textKey) {
    m_windowId = kWindowId;
}

void TipWindow::PlaceAt(int32_t x, int32_t y) {
    m_placeX = x;
    m_placeY = y;
}

std::string GetTipKey(int32_t tip) {
    switch (tip) {
    case 0:
        return "TipGameTypeTumb";
    case 9:
        return "TipHint";
    case 10:
        return "TipMapClickToPlay";
    case 11:
        return "TipMapClickToNextStage";
    case 12:
        return "TipMapLockedCities";
    default:
        return "";
    }
}
