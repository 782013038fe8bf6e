#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {

class Class;
class EnumType;
template <class T>
class ClassBuilder;

// Reads the one-line text format back into values. A malformed or truncated
// text never crashes the reader: it ends in an rt::TextError with the
// format's own message ("Invalid string length", "Invalid object", ...).
//
//   rt::Dynamic v = rt::Unserializer::run(text);       // everything the format has
//   rt::Dynamic v = rt::Unserializer::runPlain(text);  // stores and the asset list
class Unserializer : public Object {
public:
    // Reached by name as "rt.Unserializer"; by name a resolver is an object
    // whose resolveClass and resolveEnum give a dotted name or null.
    static void describe(ClassBuilder<Unserializer>& c);

    // Plain reads only numbers, texts, arrays, anonymous objects and maps: no
    // class, enum or back-reference records, so text from a file can never
    // create objects by name. Full reads back-references to values already
    // complete, never into a value still being read: shared values are freed
    // by reference counting, which cannot free a value that holds itself.
    // NoReferences reads class and enum records too, but no back-references
    // at all (stores: a shared or cyclic graph there could only come from a
    // damaged file).
    enum class Mode { Full, Plain, NoReferences };

    // Gives the class registered under a dotted name, or null.
    using ClassResolver = std::function<const Class*(const std::string&)>;
    // Gives the enumeration registered under a dotted name, or null.
    using EnumResolver = std::function<const EnumType*(const std::string&)>;

    static const std::string BASE64;
    static constexpr int MAX_DEPTH = 512;
    // Null runs ("u") may add at most this many elements in one text (about
    // 50 MB of values), so a few bytes cannot ask for gigabytes. The writer
    // refuses to write more, so whatever it wrote reads back.
    static constexpr int64_t MAX_NULL_RUN_TOTAL = int64_t(1) << 21;

    explicit Unserializer(std::string text, Mode mode = Mode::Full);

    // One value from the start of the text; the rest of the text is ignored.
    static Dynamic run(const std::string& text);
    static Dynamic runPlain(const std::string& text);

    // A null resolver finds no class and no enumeration at all.
    void setResolver(ClassResolver resolver);
    void setResolver(ClassResolver classes, EnumResolver enums);
    Dynamic unserialize();

    int readDigits();
    double readFloat();

    // Text pieces, also used on their own.
    static std::string urlDecode(std::string_view s);
    static std::vector<uint8_t> decodeBytes(std::string_view chars);

    std::string buf;
    int pos = 0;
    int length = 0;
    std::vector<Dynamic> cache;
    std::vector<Dynamic> scache;

private:
    char peek() const;
    char next();
    [[noreturn]] void invalidChar();
    [[noreturn]] void refuse(char letter);
    const Class* resolveClass(const std::string& name) const;
    std::string textOf(const Dynamic& v) const;
    std::string readClassName();
    Dynamic readString();
    Dynamic readStringRef();
    Dynamic readRef();
    Dynamic readArray();
    Dynamic readAnon();
    void readFields(const std::function<void(const std::string&, const Dynamic&)>& set);
    Dynamic readInstance();
    Dynamic readCustom();
    Dynamic readEnum(bool byIndex);
    Dynamic readEnumType();
    Dynamic readList();
    Dynamic readStringMap();
    Dynamic readObjectMap();
    Dynamic readIntMap();
    Dynamic readDate();
    Dynamic readBytes();
    Dynamic readClass();
    Dynamic readError();
    Dynamic readValue(char letter);

    class OpenValue;

    Mode mode;
    ClassResolver resolver;
    EnumResolver enumResolver;
    int depth = 0;
    bool sawReference = false;
    // Cache numbers of the values still being read, innermost last.
    std::vector<int> openValues;
    int64_t nullRunTotal = 0;
};

} // namespace rt
