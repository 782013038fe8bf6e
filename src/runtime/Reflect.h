#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "runtime/Class.h"

namespace rt {

// The class registry, by dotted name and by C++ type.
// Class objects live for the whole run; pointers to them stay valid.

// The class registered under a dotted name, or null.
const Class* findClass(std::string_view dottedName);
// The class of a C++ type, made on first use (its name is set when it registers).
Class* classForType(std::type_index type);
// The class a C++ type registered as, or null.
const Class* findClassForType(std::type_index type);
// Called by ClassBuilder once a class has its name.
void addClassName(Class* cls);
// Every registered class name, in registration order.
std::vector<std::string> classNames();

// Creation by name; null when the class is unknown or cannot be made.
Ref<Object> createInstance(std::string_view dottedName, const Args& args = {});
Ref<Object> createEmptyInstance(std::string_view dottedName);

// The owner an object's by-name members walk, held, as its class declares it
// (ClassBuilder::owner); null when it has none.
Ref<Object> ownerOf(Object& o);

// Member access by name on an object. Reading an unknown name gives null and a
// method name gives a function value bound to the object (it holds the object,
// so whoever stores it clears it at teardown). Writing converts the
// value by the field's type and returns the value passed; an unknown or
// read-only name throws rt::TextError("Invalid field:" + name).
Dynamic getField(const Ref<Object>& obj, std::string_view name);
Dynamic setField(const Ref<Object>& obj, std::string_view name, const Dynamic& value);
// Whether the object's class has a field (not a method) of that name.
bool hasField(const Ref<Object>& obj, std::string_view name);
// Whether the object's class has a method of that name.
bool hasMethod(const Ref<Object>& obj, std::string_view name);
// Calls a method by name; a field holding a function value is called too.
// Anything else throws rt::TextError("Invalid method:" + name).
Dynamic callMethod(const Ref<Object>& obj, std::string_view name, const Args& args);
// Field names of the object's class, base first; empty for an unregistered type.
std::vector<std::string> fieldNames(const Ref<Object>& obj);

// By-name access on anything dynamic: objects as above, anonymous objects by
// their fields (a write adds the field), null and other values give null and
// ignore writes.
Dynamic getProperty(const Dynamic& target, std::string_view name);
void setProperty(const Dynamic& target, std::string_view name, const Dynamic& value);

// Statics: found tells whether the class has the name.
Dynamic getStatic(const Class& cls, std::string_view name, bool* found = nullptr);
bool setStatic(const Class& cls, std::string_view name, const Dynamic& value);
Dynamic callStatic(const Class& cls, std::string_view name, const Args& args);

// Whether the value is an object of the class or of a class derived from it.
bool instanceOf(const Dynamic& value, const Class* cls);
bool instanceOf(const Ref<Object>& obj, const Class* cls);

// Static initialisation runs in the order the entry lists it, never in the
// order the linker happens to choose.
void addStaticInitializer(std::function<void()> init);
// Runs every initialiser added so far, in order, each once.
void runStaticInitializers();

// Registers the runtime's own classes.
void registerRuntimeClasses();

} // namespace rt
