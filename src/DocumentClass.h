#pragma once

#include <memory>

#include "Universal.h"

// The root start-up falls back to when Universal has no static main; it takes
// the stage from the framework's root rather than its own.
class DocumentClass : public Universal {
public:
    std::shared_ptr<platform::display::Stage> getStage() const override;
    static void registerClass();
};
