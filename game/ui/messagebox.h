#pragma once
// The two message boxes: a caption and a message from the text table over
// one button (OK) or two (OK, Cancel). Any button flies the box out with its
// id as the result; creators read 1 as the confirmation. An empty key keeps
// what the box's description shows there (a caption of its own, no message).

#include <cstdint>
#include <string>

#include "game/ui/flywindow.h"

class TMessageBoxOkWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = -1;

    TMessageBoxOkWindow(TFlyWindowListener* listener, const std::string& captionKey,
                        const std::string& messageKey);
};

class TMessageBoxOkCancelWindow : public TFlyWindow {
public:
    TMessageBoxOkCancelWindow(TFlyWindowListener* listener, const std::string& captionKey,
                              const std::string& messageKey, int32_t id);
};
