#include "xsellwindow.h"

namespace KS50 {

TWindow* TXSellWindow::ClassId() {
    return new TXSellWindow();
}

} // namespace KS50
