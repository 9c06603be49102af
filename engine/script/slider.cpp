#include "slider.h"

namespace KS50 {

TWindow* TSlider::ClassId() {
    return new TSlider();
}

} // namespace KS50
