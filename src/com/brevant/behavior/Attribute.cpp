/*
 * Turns the stored form of a behaviour's attribute into the value that scripts use, chosen by the
 * attribute's type name. getRealValue is the way in: it calls convert once and keeps the result,
 * and convert passes resources and scenes on to their own lookups. Those lookups read shared
 * state, the loaded game data and the game model, so their answer depends on what is loaded at the
 * time. A value that cannot be resolved mostly comes out as null, and null is not cached.
 */
#include "com/brevant/behavior/Attribute.h"

#include <cctype>
#include <cstdint>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/actor/ActorType.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"

namespace com::brevant::behavior {

namespace {

// Lets a stored number and the same number stored as text go through one parser.
std::string textOf(const rt::Dynamic& v) { return v.isString() ? v.stringValue() : rt::toText(v); }

bool isOneOf(const std::string& type, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (type == n) return true;
    return false;
}

// Null is not empty text, so callers that treat both as unset test for each.
bool isEmptyText(const rt::Dynamic& v) { return v.isString() && v.stringValue().empty(); }

// Parts of "r,g,b,a"; a missing or non-numeric part counts 0.
std::int32_t colorFromText(const std::string& text) {
    std::uint32_t parts[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    // Stops at four parts and ignores the rest. The <= lets a text ending in a comma yield one
    // last empty part, which counts 0.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        rt::Dynamic n = Attribute::leadingInt(rt::Dynamic(part));
        parts[i] = static_cast<std::uint32_t>(n.isNull() ? 0 : n.intValue());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Shifted and OR-ed in 32 bits, as the data's colour texts were always packed.
    std::uint32_t argb = (parts[3] << 24) | (parts[0] << 16) | (parts[1] << 8) | parts[2];
    return static_cast<std::int32_t>(argb);
}

// The game data's resource table: the loaded game data, else whatever the engine loads scenes from.
models::GameDataAccess* gameData() {
    if (Data::instance) return Data::instance.get();
    // The pointer is borrowed, not owned. With neither source it is null, and resourceValue then
    // finds nothing.
    return Engine::engine ? Engine::engine->gameData() : nullptr;
}

}  // namespace

// Nothing is converted here. realValue starts null, which marks the conversion as still to do, and
// parent stays null until someone assigns the field.
Attribute::Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type,
                     rt::Dynamic, bool hidden)
    : ID(ID), fieldName(std::move(fieldName)), fullName(std::move(fullName)), type(std::move(type)),
      value(std::move(value)), hidden(hidden) {}

// Looks ahead for blanks, one optional sign and a digit before parsing, so that no number and zero
// stay apart: "0" gives 0, while "abc", "-" and empty text give null.
rt::Dynamic Attribute::leadingInt(const rt::Dynamic& v) {
    std::string text = textOf(v);
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return rt::Dynamic();
    return rt::Dynamic(rt::parseInt(text));
}

rt::Dynamic Attribute::getRealValue() {
    // Once filled, the cache hides later writes to value; set realValue back to null to have the
    // new value converted. A null result is tried again at each call, so a resource or scene that
    // was not loaded yet can still be found later.
    if (!realValue.isNull()) return realValue;
    realValue = convert();
    return realValue;
}

rt::Dynamic Attribute::convert() {
    // The type names are compared exactly, case included, and a name that matches no branch ends
    // in null.
    if (type == "int") return leadingInt(value);
    if (isOneOf(type, {"float", "number"})) return rt::parseFloat(textOf(value));
    if (isOneOf(type, {"bool", "boolean"})) return value.isString() && value.stringValue() == "true";
    if (type == "color") {
        // An unset colour is opaque black, unlike a text of zeros, which has alpha 0.
        if (value.isNull() || isEmptyText(value)) return static_cast<std::int32_t>(0xff000000u);
        return colorFromText(textOf(value));
    }
    if (isOneOf(type, {"sound", "actortype", "font"})) return resourceValue();
    if (type == "actorgroup") return leadingInt(value);
    // These types are used as stored, so a null value stays null.
    if (isOneOf(type, {"control", "effect", "animation", "game-attribute", "text"})) return value;
    if (type == "scene") return sceneValue();
    // An unset list becomes a new empty array. As that is not null, getRealValue keeps it, and
    // what a script adds is still there at the next read. The map below works the same way.
    if (type == "list") return value.isNull() || isEmptyText(value) ? rt::Dynamic(rt::Array::make()) : value;
    if (type == "map") return value.isNull() || isEmptyText(value) ? rt::Dynamic(rt::StringMap::make()) : value;
    if (value.isNull()) return rt::Dynamic();
    // "thisactor" stands for the owner held in parent; other values are read as an actor number.
    // If parent is still null at the first read, nothing is cached and a later read picks it up.
    if (type == "actor") return value.isString() && value.stringValue() == "thisactor" ? parent : leadingInt(value);
    if (isOneOf(type, {"joint", "region"})) return leadingInt(value);
    return rt::Dynamic();
}

rt::Dynamic Attribute::resourceValue() const {
    if (value.isNull()) return rt::Dynamic();
    std::string text = textOf(value);
    // The data can spell a missing resource as the word "null" or as empty text, and neither may
    // reach parseInt.
    if (text == "null" || text.empty()) return rt::Dynamic();
    std::shared_ptr<models::Resource> r;
    try {
        models::GameDataAccess* data = gameData();
        if (data) r = data->getResource(rt::parseInt(text));
    } catch (const rt::TextError&) {
        // No game data to look in: the id names nothing.
        return rt::Dynamic();
    }
    // The id alone does not prove the kind, so the resource must also be of the class the type
    // names: a "sound" attribute whose id belongs to a font gives null. A failed lookup leaves r
    // null, which fails all three casts.
    bool right = (type == "font" && std::dynamic_pointer_cast<models::Font>(r)) ||
                 (type == "sound" && std::dynamic_pointer_cast<models::Sound>(r)) ||
                 (type == "actortype" && std::dynamic_pointer_cast<models::actor::ActorType>(r));
    return right ? rt::Dynamic(rt::Ref<rt::Object>(r)) : rt::Dynamic();
}

rt::Dynamic Attribute::sceneValue() const {
    auto model = models::GameModel::instance;
    if (!model) return rt::Dynamic();
    auto found = model->scenes.find(rt::parseInt(textOf(value)));
    // An entry can exist and still hold no scene, so the pointer is tested as well as the key.
    if (found == model->scenes.end() || !found->second) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(found->second));
}

void Attribute::describe(rt::ClassBuilder<Attribute>& c) {
    c.name("com.brevant.behavior.Attribute")
        .factory([](const rt::Args& a) {
            // Reads an argument past the end as null, so a short list never indexes out of range.
            // The order is that of the constructor: ID, fieldName, fullName, value, type, parent,
            // hidden.
            auto at = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<Attribute>(at(0).toInt(), rt::fromDynamic<std::string>(at(1)),
                                               rt::fromDynamic<std::string>(at(2)), at(3),
                                               rt::fromDynamic<std::string>(at(4)), at(5), at(6).toFlag());
        })
        .field("ID", &Attribute::ID)
        .field("fieldName", &Attribute::fieldName)
        .field("fullName", &Attribute::fullName)
        .field("type", &Attribute::type)
        .field("defaultValue", &Attribute::defaultValue)
        .field("value", &Attribute::value)
        .field("realValue", &Attribute::realValue)
        .field("parent", &Attribute::parent)
        .field("hidden", &Attribute::hidden)
        .method("getRealValue", &Attribute::getRealValue);
}

}  // namespace com::brevant::behavior
