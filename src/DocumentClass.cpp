/*
 * Gives DocumentClass its own source for the stage, the application's root object, and registers
 * that getter by name.
 */
#include "DocumentClass.h"

#include "platform/backend/Application.h"
#include "platform/display/Stage.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

std::shared_ptr<platform::display::Stage> DocumentClass::getStage() const {
    auto root = platform::backend::Application::root();
    return root ? root->stage() : nullptr;
}

void DocumentClass::registerClass() {
    rt::Class* cls = rt::classForType(typeid(DocumentClass));
    // A class that already has a name is left alone, so repeated calls are harmless.
    if (!cls->name().empty()) return;
    rt::ClassBuilder<DocumentClass> c(*cls);
    c.name("DocumentClass").base<Universal>().method("get_stage", &DocumentClass::getStage);
}
