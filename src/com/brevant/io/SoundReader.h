/*
 * Answers to the type words "sound" and "music" and turns an XML element into a shared resource
 * through one read, which receives the word as type.
 */
#pragma once

#include "com/brevant/io/AbstractReader.h"

namespace com::brevant::io {

// Reads sound effects and music.
class SoundReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<SoundReader>& c);

    bool accepts(const std::string& type) const override { return type == "sound" || type == "music"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;
};

}  // namespace com::brevant::io
