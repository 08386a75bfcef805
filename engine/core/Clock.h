#pragma once
// Clocks: the three time sources the game reads, behind one narrow interface so tests can fix them.
//
// - wallSeconds():       calendar time, seconds since the Unix epoch (dates, server offsets)
// - highResSeconds():    monotonic time with sub-millisecond resolution (the server clock's local part)
// - processorSeconds():  processor time of the process (the press-interval rule of buttons)
//
// The frame clock is not here: the Director's virtual time only moves by step(dt).

#include <memory>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double wallSeconds() const = 0;
    virtual double highResSeconds() const = 0;
    virtual double processorSeconds() const = 0;
};

// The real clocks of the machine.
class SystemClock final : public Clock {
public:
    double wallSeconds() const override;
    double highResSeconds() const override;
    double processorSeconds() const override;
};

// A clock that moves only when told to; advance() moves all three together.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double wall = 0, double highRes = 0, double processor = 0)
        : wall_(wall), highRes_(highRes), processor_(processor) {}

    double wallSeconds() const override { return wall_; }
    double highResSeconds() const override { return highRes_; }
    double processorSeconds() const override { return processor_; }

    void advance(double seconds) {
        wall_ += seconds;
        highRes_ += seconds;
        processor_ += seconds;
    }
    void setWall(double s) { wall_ = s; }
    void setHighRes(double s) { highRes_ = s; }
    void setProcessor(double s) { processor_ = s; }

private:
    double wall_;
    double highRes_;
    double processor_;
};

}  // namespace eng
