/*
 * Moves named values between string maps and shared-object stores, and tells a callback whether it
 * worked. saveMap opens the store, copies the map in and leaves the write and the report to
 * flushSharedObject; loadMap copies the other way and reports by itself. Failures to open or flush
 * are traced and answered with false.
 */
#include "com/brevant/utils/Utils.h"

#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::utils {

using platform::system::SharedObject;

namespace {

void complete(const rt::Function& onComplete, bool ok) {
    if (onComplete) onComplete({ok});
}

}  // namespace

void Utils::saveToSharedObject(const Store& so, const std::string& name, const rt::Dynamic& value) {
    // A missing store or missing data makes this a silent no-op, just as loading then gives an
    // empty value.
    if (so && so->data) so->data->set(name, value);
}

rt::Dynamic Utils::loadFromSharedObject(const Store& so, const std::string& name) {
    return so && so->data ? so->data->get(name) : rt::Dynamic();
}

void Utils::flushSharedObject(const Store& so, const rt::Function& onComplete) {
    int status = -1;
    // Success is reported outside the try, so an exception thrown by the callback is not mistaken
    // for a failed flush and answered twice.
    try {
        // Thrown here so that a null store takes the same trace-and-report path as a failed write.
        if (!so) throw rt::TextError("no store");
        status = so->flush();
    } catch (const std::exception& e) {
        rt::traceHere(std::string("Error: Failed to flush save file: ") + e.what());
        complete(onComplete, false);
        return;
    }
    // Anything but a finished write is reported as the failure it is.
    complete(onComplete, status == SharedObject::FLUSHED);
}

void Utils::saveMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete) {
    Store so;
    // Only a TextError counts as a failed opening; other exceptions reach the caller.
    try {
        so = SharedObject::getLocal(fileName);
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Error: Failed to flush save file: ") + e.what());
        complete(onComplete, false);
        return;
    }
    // Keys already in the store but absent from the map stay there. A null map still flushes.
    if (map)
        for (const std::string& key : map->keys()) so->data->set(key, map->get(key));
    flushSharedObject(so, onComplete);
}

void Utils::loadMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete) {
    Store so;
    try {
        so = SharedObject::getLocal(fileName);
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Error: ") + e.what());
        complete(onComplete, false);
        return;
    }
    // Merges into the map: entries the store lacks are kept, and those with the same name are
    // overwritten.
    if (map)
        for (const auto& [name, value] : so->data->fields()) map->set(name, value);
    complete(onComplete, !so->loadFailed());
}

void Utils::describe(rt::ClassBuilder<Utils>& c) {
    c.name("com.brevant.utils.Utils")
        .staticMethod("saveToSharedObject", &Utils::saveToSharedObject)
        .staticMethod("loadFromSharedObject", &Utils::loadFromSharedObject)
        .staticMethod("flushSharedObject", &Utils::flushSharedObject)
        .staticMethod("saveMap", &Utils::saveMap)
        .staticMethod("loadMap", &Utils::loadMap);
    describeHelpers(c);
}

}  // namespace com::brevant::utils
