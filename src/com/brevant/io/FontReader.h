#pragma once

#include "com/brevant/io/AbstractReader.h"

namespace com::brevant::io {

// Reads bitmap font resources; a font element carries nothing beyond id and name.
class FontReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<FontReader>& c);

    bool accepts(const std::string& type) const override { return type == "font"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;
};

}  // namespace com::brevant::io
