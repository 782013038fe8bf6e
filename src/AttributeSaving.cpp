/*
 * Keeps tagged values in named stores for the behaviours. Each public call opens its store through
 * open() and puts the result in the shared _so, replacing the one from the call before; a store
 * that fails to open leaves it null. Reads go through field(), which answers null instead of
 * failing, and outcomes are reported as trace messages rather than to the caller.
 */
#include "AttributeSaving.h"

#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

using platform::system::SharedObject;

rt::Ref<SharedObject> AttributeSaving::_so;

namespace {

// Tags and store names may be any runtime value; their text form is the key, so the number 5 and
// the text "5" name the same entry.
std::string nameOf(const rt::Dynamic& v) { return v.toText(); }

// A store that cannot be opened (a bad name) reads as empty rather than
// ending the game: saving is optional for the player.
rt::Ref<SharedObject> open(const rt::Dynamic& file) {
    try {
        return SharedObject::getLocal(nameOf(file));
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Error: ") + e.what());
        return nullptr;
    }
}

// A store that did not open reads as null, so callers need no separate test for it.
rt::Dynamic field(const rt::Ref<SharedObject>& so, const rt::Dynamic& tag) {
    return so && so->data ? so->data->get(nameOf(tag)) : rt::Dynamic();
}

}  // namespace

void AttributeSaving::saveData(const rt::Dynamic& tag, const rt::Dynamic& value, const rt::Dynamic& file) {
    _so = open(file);
    if (!_so) {
        rt::traceHere("Error: Failed to save data...");
        return;
    }
    _so->data->set(nameOf(tag), value);
    bool flushed = false;
    try {
        flushed = _so->flush() == SharedObject::FLUSHED;
    } catch (const std::exception&) {
        rt::traceHere("Error: Failed to save data...");
    }
    // Success is traced only when the flush reports FLUSHED; a flush that throws leaves the flag
    // false.
    if (flushed) rt::traceHere("Data saved!");
}

rt::Dynamic AttributeSaving::loadData(const rt::Dynamic& tag, const rt::Dynamic& file) {
    _so = open(file);
    return field(_so, tag);
}

bool AttributeSaving::checkData(const rt::Dynamic& tag, const rt::Dynamic& file) {
    // A tag saved with a null value counts as absent here.
    return !loadData(tag, file).isNull();
}

void AttributeSaving::printData(const rt::Dynamic& tag, const rt::Dynamic& file) {
    _so = open(file);
    rt::Dynamic value = field(_so, tag);
    if (value.isNull()) {
        rt::traceHere("Data is undefined!");
        return;
    }
    rt::traceHere(tag.toText() + ": " + value.toText());
}

void AttributeSaving::describe(rt::ClassBuilder<AttributeSaving>& c) {
    c.name("AttributeSaving")
        .staticField("_so", &AttributeSaving::_so)
        .staticMethod("saveData", &AttributeSaving::saveData)
        .staticMethod("loadData", &AttributeSaving::loadData)
        .staticMethod("checkData", &AttributeSaving::checkData)
        .staticMethod("printData", &AttributeSaving::printData);
}
