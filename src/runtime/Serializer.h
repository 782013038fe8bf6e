#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {

class EnumValue;
template <class T>
class ClassBuilder;

// Writes a value graph as one line of printable ASCII. Every value starts
// with one letter; strings are numbered on first sight and later written as
// references, so repeated field names cost a few bytes.
//
//   std::string text = rt::Serializer::run(value);   // throws rt::TextError
class Serializer : public Object {
public:
    // Reached by name as "rt.Serializer".
    static void describe(ClassBuilder<Serializer>& c);

    static bool USE_CACHE;
    static bool USE_ENUM_INDEX;
    static const std::string BASE64;
    // Deeper graphs are refused rather than overflowing the stack; with the
    // cache off this is also what stops a cyclic graph. Like the reader's
    // limits on depth and on null runs, it keeps every text written readable.
    static constexpr int MAX_DEPTH = 512;
    // The longest text a writer makes, counting all it writes. Stores the game
    // writes are a few KB; a script that hands a writer its own text doubles it
    // with each call, and the strings it met are kept too.
    static constexpr std::size_t MAX_TEXT = std::size_t(16) << 20;

    Serializer();

    static std::string run(const Dynamic& value);

    // Appends one value. Throws rt::TextError("Cannot serialize function") for
    // function values and "Cannot serialize " + text for anything else it
    // cannot write.
    void serialize(const Dynamic& value);
    std::string toString() const override { return buf; }

    // Appends s as a new string ("y") or as a reference to an earlier one ("R").
    void serializeString(const std::string& s);
    // With the cache on: writes "r" and true when v was written before,
    // otherwise remembers v and gives false.
    bool serializeRef(const Dynamic& v);
    // Field names and values of an anonymous object, then "g".
    void serializeFields(const AnonObject& o);

    // Text pieces, also used on their own.
    static std::string formatFloat(double value);
    static std::string urlEncode(std::string_view s);
    static std::string encodeBytes(const std::vector<uint8_t>& bytes);

    bool useCache;
    bool useEnumIndex;

private:
    void appendInt(int64_t v);
    void appendFloat(double v);
    void serializeArray(const Array& a);
    void serializeStringMap(const StringMap& m);
    void serializeIntMap(const IntMap& m);
    void serializeObjectMap(const ObjectMap& m);
    void serializeInstance(const Ref<Object>& o);
    void serializeEnum(const Ref<Object>& o, const EnumValue& e);

    std::string buf;
    std::vector<Dynamic> cache;
    std::unordered_map<const void*, int> cacheIndex;
    std::unordered_map<std::string, int> shash;
    int scount = 0;
    int depth = 0;
    int64_t nullRunTotal = 0;
};

} // namespace rt
