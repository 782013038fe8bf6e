#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace platform::input {

// Input played into a run, with or without a window, frame by frame. One event a line:
//
//   # frame  event       arguments
//   12       buttonDown  0 3          device, button
//   20       buttonUp    0 3
//   25       axisMove    0 0.0 0.6    device, one value per axis
//   30       hatMove     1 -1 0       device, x, y
//   40       keyDown     67           key code (keyUp the same)
//
// Frames count from 1, the first frame of the run. Blank lines and lines
// starting with "#" are skipped.
class InputScript {
public:
    using EventList = std::vector<std::shared_ptr<events::Event>>;

    // Throws rt::TextError naming the source, the line and what is wrong.
    static InputScript parse(const std::string& text, const std::string& source);
    // Reads and parses a file; a missing file is an error too.
    static InputScript load(const std::string& path);

    // Appends the events of one frame, in the order they were written.
    void eventsFor(int64_t frame, EventList& out) const;
    bool empty() const { return byFrame_.empty(); }

private:
    std::map<int64_t, EventList> byFrame_;
};

}  // namespace platform::input
