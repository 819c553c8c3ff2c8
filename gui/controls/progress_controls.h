// The progress bar of install and removal runs, and the slider, which has no window class and so is never bound.
#pragma once

#include "gui/controls/control.h"

class KVProgressBar : public KVControl {
    KV_DECLARE_CLASS(KVProgressBar)
public:
    // Full 32-bit values: a run's step count can pass 65535.
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);
    // Reports 0 for both.
    virtual void GetRange(std::int32_t& minimum, std::int32_t& maximum);
    // Answers the previous position.
    virtual std::int32_t SetPos(std::int32_t position);
    // Reports 0.
    virtual std::int32_t GetPos();
};

class KVSlider : public KVControl {
    KV_DECLARE_CLASS(KVSlider)
public:
    virtual void SetPos(std::int32_t) {}
    virtual std::int32_t GetPos() { return 0; }
    virtual void SetRange(std::int32_t, std::int32_t) {}
    virtual void GetRange(std::int32_t& minimum, std::int32_t& maximum) { minimum = maximum = 0; }
    virtual void SetStep(std::int32_t) {}
    virtual std::int32_t GetStep() { return 0; }
};
