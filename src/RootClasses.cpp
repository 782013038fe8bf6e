/*
 * Registers the root package's classes in one pass, some through the generic helper and some
 * through their own registerClass.
 */
#include "RootClasses.h"

#include "ApplicationMain.h"
#include "AttributeSaving.h"
#include "DataUtils.h"
#include "DefaultAssetLibrary.h"
#include "DocumentClass.h"
#include "ExtraUtils.h"
#include "FileSave.h"
#include "Universal.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

void registerRootClasses() {
    rt::registerClass<DefaultAssetLibrary>();
    rt::registerClass<AttributeSaving>();
    rt::registerClass<FileSave>();
    rt::registerClass<DataUtils>();
    rt::registerClass<ExtraUtils>();
    // Universal comes before DocumentClass, whose registration names it as base.
    Universal::registerClass();
    DocumentClass::registerClass();
    ApplicationMain::registerClass();
}
