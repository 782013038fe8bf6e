/*
 * Stands in for a window by reporting remembered sizes and playing scripted input, one script
 * frame for each poll. Opening comes first, since it sets the window size and loads the script
 * that polling reads.
 */
#include "platform/backend/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend/WindowFlags.h"

namespace platform::backend {

HeadlessBackend::HeadlessBackend(int displayWidth, int displayHeight)
    : displayWidth_(displayWidth), displayHeight_(displayHeight) {}

void HeadlessBackend::open(const WindowSettings& settings) {
    windowWidth_ = settings.width;
    windowHeight_ = settings.height;
    fullScreen_ = (settings.flags & WindowFlags::FULLSCREEN) != 0;
    const char* script = std::getenv(INPUT_SCRIPT_VARIABLE);
    // An unset or empty variable leaves the script as constructed.
    if (script && *script) script_ = input::InputScript::load(script);
}

void HeadlessBackend::pollEvents(EventList& out, bool&) {
    // One poll a frame: the n-th poll delivers the script's frame n.
    script_.eventsFor(++polls_, out);
}

void HeadlessBackend::surfaceSize(int& width, int& height) const {
    // A 640x480 window on a 1280x720 display reports 1280x720 while full screen and 640x480 again
    // afterwards.
    width = fullScreen_ ? displayWidth_ : windowWidth_;
    height = fullScreen_ ? displayHeight_ : windowHeight_;
}

void HeadlessBackend::displayResolution(int& width, int& height, double& dpi) const {
    width = displayWidth_;
    height = displayHeight_;
    dpi = 96;
}

void HeadlessBackend::showMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace platform::backend
