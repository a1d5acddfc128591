#pragma once

// An opacity moving from one value to another with ease-in-ease-out over a
// time span; before its start it shows from, after its end to.
struct OpacityFade
{
    double from = 0;
    double to = 0;
    double start = 0; // clock seconds
    double duration = 0; // seconds; 0 or less changes at once

    static OpacityFade at(double value) { return { value, value, 0, 0 }; }

    double valueAt(double time) const;
    double end() const { return start + duration; }
    bool isMovingAt(double time) const { return from != to && time < end(); }

    bool operator==(const OpacityFade &) const = default;
};
