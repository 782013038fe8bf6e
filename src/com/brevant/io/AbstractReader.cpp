#include "com/brevant/io/AbstractReader.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::io {

void AbstractReader::describe(rt::ClassBuilder<AbstractReader>& c) {
    c.name("com.brevant.io.AbstractReader").method("accepts", &AbstractReader::accepts);
}

}  // namespace com::brevant::io
