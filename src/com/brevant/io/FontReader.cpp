/*
 * Makes a Font from the id, atlas and name its caller has already parsed, leaving the element
 * unread, and describes the reader to the runtime.
 */
#include "com/brevant/io/FontReader.h"

#include "com/brevant/models/Font.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::io {

std::shared_ptr<models::Resource> FontReader::read(int ID, int atlasID, const std::string&, const std::string& name,
                                                   const rt::Xml&) {
    return std::make_shared<models::Font>(ID, atlasID, name, false);
}

void FontReader::describe(rt::ClassBuilder<FontReader>& c) {
    c.name("com.brevant.io.FontReader").base<AbstractReader>().method("accepts", &FontReader::accepts);
}

}  // namespace com::brevant::io
