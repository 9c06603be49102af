#include "window.h"

namespace KS50 {

void TWindow::SetSize(int32_t width, int32_t height) {
    m_right = m_left + width;
    m_bottom = m_top + height;
}

} // namespace KS50
