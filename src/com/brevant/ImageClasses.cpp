#include "com/brevant/ImageClasses.h"

#include "DataUtils.h"
#include "ExtraUtils.h"
#include "FileSave.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant {

void registerImageClasses() {
    rt::registerClass<FileSave>();
    rt::registerClass<DataUtils>();
    rt::registerClass<ExtraUtils>();
    rt::registerClass<graphics::BitmapWrapper>();
}

}  // namespace com::brevant
