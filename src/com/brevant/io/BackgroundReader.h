#pragma once

#include "com/brevant/io/AbstractReader.h"

namespace com::brevant::io {

// Reads image and scrolling backgrounds, and the colour and gradient backgrounds of scenes.
class BackgroundReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<BackgroundReader>& c);

    bool accepts(const std::string& type) const override { return type == "background"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;
};

}  // namespace com::brevant::io
