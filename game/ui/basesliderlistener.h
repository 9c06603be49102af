#pragma once
// Hears a slider's value (0 to 1) while it is dragged and when it is let go.

class TBaseSliderListener {
public:
    virtual ~TBaseSliderListener() = default;
    virtual void OnSliderChange(int /*id*/, float /*value*/) {}
    virtual void OnSliderRelease(int /*id*/, float /*value*/) {}
};
