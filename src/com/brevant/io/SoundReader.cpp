/*
 * Builds a Sound from playback attributes of its element and describes the reader to the runtime.
 */
#include "com/brevant/io/SoundReader.h"

#include "com/brevant/io/DataText.h"
#include "runtime/ClassBuilder.h"
#include "com/brevant/models/Sound.h"

namespace com::brevant::io {

std::shared_ptr<models::Resource> SoundReader::read(int ID, int atlasID, const std::string&, const std::string& name,
                                                    const rt::Xml& xml) {
    bool streaming = DataText::boolAtt(xml, "stream");
    bool looping = DataText::boolAtt(xml, "loop");
    double panning = DataText::floatAtt(xml, "pan");
    double volume = DataText::floatAtt(xml, "volume");
    // The sound's own type from the data, not the element name, which arrives as the unnamed
    // parameter and is ignored.
    std::string type = xml.att("type");
    auto sound = std::make_shared<models::Sound>(ID, name, streaming, looping, panning, volume, type);
    // Set separately because the constructor call doesn't take the atlas.
    sound->atlasID = atlasID;
    return sound;
}

void SoundReader::describe(rt::ClassBuilder<SoundReader>& c) {
    c.name("com.brevant.io.SoundReader").base<AbstractReader>().method("accepts", &SoundReader::accepts);
}

}  // namespace com::brevant::io
