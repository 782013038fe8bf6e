/*
 * Reads the serialized text back into runtime values by recursive descent over buf. unserialize
 * checks the depth and takes one letter, readValue picks the reader for it, and container readers
 * call unserialize for their contents. Strings are collected in scache, and containers, instances,
 * enum values, dates and byte texts in cache, because references name them by number alone; a
 * reader that adds an entry too many or too few shifts each later reference. The mode decides
 * which letters are taken, and the resolvers turn names into classes and enums, so both have to be
 * in place before reading starts.
 */
#include "runtime/Unserializer.h"

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/CustomSerialized.h"
#include "runtime/Function.h"
#include "runtime/Enum.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

#include <algorithm>
#include <cstdint>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>

namespace rt {

// Has to match Serializer::BASE64 character for character, since codes is built from this one.
const std::string Unserializer::BASE64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

namespace {

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decides how far a number reaches in the text, not whether it is well formed: ',' and '/' belong
// to the run although strtod stops at them.
bool isFloatChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' ||
           c == 'e' || c == 'E';
}

// strtod follows the process locale; the format always uses a point.
double parseFloat(const std::string& run) {
    // Made on the first call and kept for the life of the process, so later calls pay nothing for
    // it.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* start = run.c_str();
    char* end = nullptr;
    double v = strtod_l(start, &end, cLocale);
    // Nothing could be converted, as with an empty run, so the result is NaN rather than an error.
    // Characters after a valid start are ignored: "1.5-2" gives 1.5.
    if (end == start) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

const std::vector<int>& codes() {
    // Indexed by byte, with -1 for bytes outside the alphabet. It is built from BASE64 on the
    // first call.
    static const std::vector<int> table = [] {
        std::vector<int> t(256, -1);
        for (size_t i = 0; i < Unserializer::BASE64.size(); ++i)
            t[static_cast<unsigned char>(Unserializer::BASE64[i])] = static_cast<int>(i);
        return t;
    }();
    return table;
}

int code(char c) {
    int v = codes()[static_cast<unsigned char>(c)];
    // A character outside the alphabet counts as 0, the same as 'A', so decoding does not fail on
    // it.
    return v < 0 ? 0 : v;
}

} // namespace

// length is taken from buf because text has already been moved from by then, so buf has to be
// declared before length. Positions are ints, hence the cap. Both resolvers start out asking the
// registry.
Unserializer::Unserializer(std::string text, Mode mode)
    : buf(std::move(text)),
      length(static_cast<int>(std::min<size_t>(buf.size(), std::numeric_limits<int>::max()))),
      mode(mode),
      resolver([](const std::string& name) { return findClass(name); }),
      enumResolver([](const std::string& name) { return findEnum(name); }) {}

Dynamic Unserializer::run(const std::string& text) { return Unserializer(text).unserialize(); }

Dynamic Unserializer::runPlain(const std::string& text) { return Unserializer(text, Mode::Plain).unserialize(); }

void Unserializer::setResolver(ClassResolver r) {
    // An empty function turns both lookups off, while a real one replaces the class lookup and
    // leaves the enum lookup as it was. This test has to come first, as the next line fills r.
    if (!r) enumResolver = [](const std::string&) -> const EnumType* { return nullptr; };
    if (!r) r = [](const std::string&) -> const Class* { return nullptr; };
    resolver = std::move(r);
}

void Unserializer::setResolver(ClassResolver classes, EnumResolver enums) {
    // Classes go first: an empty class resolver also resets enumResolver, and the assignment below
    // then puts the caller's enums in place.
    setResolver(std::move(classes));
    if (!enums) enums = [](const std::string&) -> const EnumType* { return nullptr; };
    enumResolver = std::move(enums);
}

// The zero given at the end of the text is no record letter, so a loop waiting for "h" goes on to
// unserialize and ends in an error there.
char Unserializer::peek() const { return pos < length ? buf[pos] : '\0'; }

char Unserializer::next() {
    char c = peek();
    // Moves on even at the end of the text, so pos can stand one past length; invalidChar steps
    // back over that.
    ++pos;
    return c;
}

void Unserializer::invalidChar() {
    // Back to the character next has just taken. At the end of the text the message names no
    // character and gives the length as the position.
    --pos;
    std::string c = pos < length ? std::string(1, buf[pos]) : std::string();
    throw TextError("Invalid char " + c + " at position " + std::to_string(pos));
}

void Unserializer::refuse(char letter) {
    throw TextError("Unsupported record " + std::string(1, letter) + " at position " + std::to_string(pos - 1) +
                    (mode == Mode::Plain ? ": only plain values are read here" : ": back-references are not read here"));
}

// 32-bit accumulation that wraps instead of overflowing, so any run of digits
// gives a defined result.
int Unserializer::readDigits() {
    // For "-12x" value reaches 12, 0 - 12 wraps to 4294967284, and the cast gives -12 with pos
    // left on the "x". No digits at all give 0, and so does 4294967296, which wraps round exactly
    // once.
    bool negative = false;
    if (peek() == '-') {
        negative = true;
        ++pos;
    }
    uint32_t value = 0;
    while (pos < length && buf[pos] >= '0' && buf[pos] <= '9') {
        value = value * 10u + static_cast<uint32_t>(buf[pos] - '0');
        ++pos;
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

double Unserializer::readFloat() {
    int start = pos;
    while (pos < length && isFloatChar(buf[pos])) ++pos;
    return parseFloat(buf.substr(start, pos - start));
}

std::string Unserializer::urlDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // The writer encodes a space as "%20", but a plus sign is read as one too.
        if (c == '+') {
            out += ' ';
            continue;
        }
        // A '%' without two characters after it is kept as it stands: "a%2" stays "a%2", while
        // "%41" becomes "A".
        if (c != '%' || i + 2 >= s.size()) {
            out += c;
            continue;
        }
        int high = hexValue(static_cast<unsigned char>(s[i + 1]));
        int low = hexValue(static_cast<unsigned char>(s[i + 2]));
        // A character that is no hex digit counts as 0, so "%G1" gives the byte 1.
        out += static_cast<char>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low));
        i += 2;
    }
    return out;
}

std::vector<uint8_t> Unserializer::decodeBytes(std::string_view chars) {
    size_t len = chars.size();
    size_t rest = len % 4;
    // Each group of four characters holds three bytes, and a tail of two or three holds one or
    // two: six characters give 3 + 1 = 4 bytes. A single character left over has just six bits,
    // too few for a byte, and is dropped.
    size_t size = len / 4 * 3 + (rest >= 2 ? rest - 1 : 0);
    std::vector<uint8_t> out;
    out.reserve(size);
    size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        int c1 = code(chars[i]), c2 = code(chars[i + 1]), c3 = code(chars[i + 2]), c4 = code(chars[i + 3]);
        // The casts cut off bits that went into the byte before. "TWFu" has the codes 19, 22, 5,
        // 46: the first byte is 76 | 1 = 77, the second is 353, cut to 97, and the third is 366,
        // cut to 110.
        out.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        out.push_back(static_cast<uint8_t>((c2 << 4) | (c3 >> 2)));
        out.push_back(static_cast<uint8_t>((c3 << 6) | c4));
    }
    if (rest >= 2) {
        int c1 = code(chars[i]), c2 = code(chars[i + 1]);
        out.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        if (rest == 3) {
            int c3 = code(chars[i + 2]);
            out.push_back(static_cast<uint8_t>((c2 << 4) | (c3 >> 2)));
        }
    }
    return out;
}

const Class* Unserializer::resolveClass(const std::string& name) const { return resolver(name); }

Dynamic Unserializer::readString() {
    int len = readDigits();
    // The order matters: the digits are read first, then the colon is taken, and then pos stands
    // on the text. Comparing with what remains avoids a sum of pos and len, which could pass the
    // int range.
    if (len < 0 || next() != ':' || int64_t(length) - pos < len) throw TextError("Invalid string length");
    Dynamic s(urlDecode(std::string_view(buf).substr(pos, len)));
    pos += len;
    // One entry for each "y" record, the empty string included, in step with the writer's scount.
    // The decoded text is kept, so a reference needs no second decoding.
    scache.push_back(s);
    return s;
}

Dynamic Unserializer::readStringRef() {
    int n = readDigits();
    if (n < 0 || n >= static_cast<int>(scache.size())) throw TextError("Invalid string reference");
    return scache[n];
}

// Caches a value whose contents follow and marks it open until they are read,
// so no reference inside it can point back at it.
class Unserializer::OpenValue {
public:
    OpenValue(Unserializer& reader, Dynamic value) : reader(reader) {
        reader.cache.push_back(std::move(value));
        // The number is taken after the push, so it is the value's own place in cache.
        reader.openValues.push_back(static_cast<int>(reader.cache.size()) - 1);
    }
    // Runs on errors too. Nested values close in the opposite order to their opening, so the last
    // number is this value's own.
    ~OpenValue() { reader.openValues.pop_back(); }
    OpenValue(const OpenValue&) = delete;
    OpenValue& operator=(const OpenValue&) = delete;

private:
    Unserializer& reader;
};

Dynamic Unserializer::readRef() {
    // pos is already past the "r", and the digits will move it further, so the letter's place is
    // kept for the message.
    int at = pos - 1;
    int n = readDigits();
    if (n < 0 || n >= static_cast<int>(cache.size())) throw TextError("Invalid reference");
    // openValues is as long as the current nesting, which MAX_DEPTH bounds, so a linear search
    // will do.
    if (std::find(openValues.begin(), openValues.end(), n) != openValues.end())
        throw TextError("Invalid reference at position " + std::to_string(at) + ": a value cannot hold itself");
    // Stays set for the rest of this reader's life, and from then on textOf no longer spells out
    // reference values.
    sawReference = true;
    return cache[n];
}

Dynamic Unserializer::readArray() {
    auto a = Array::make();
    // Opened before any item is read, so the array takes its number ahead of the values inside it,
    // as in the writer.
    OpenValue open(*this, Dynamic(a));
    auto& items = a->items();
    while (true) {
        char c = peek();
        if (c == 'h') {
            ++pos;
            return Dynamic(a);
        }
        if (c != 'u') {
            items.push_back(unserialize());
            continue;
        }
        ++pos;
        // "u3" adds three nulls from two characters of text. A single null comes as "n" and goes
        // through unserialize above.
        int n = readDigits();
        // A count below one would shrink or overwrite; the run only ever grows the array.
        if (n < 1) continue;
        // The total runs over the whole reader, not one array, and is checked before the resize:
        // many short runs could otherwise ask for far more memory than the text suggests.
        nullRunTotal += n;
        if (nullRunTotal > MAX_NULL_RUN_TOTAL)
            throw TextError("Too many nulls at position " + std::to_string(pos));
        items.resize(items.size() + static_cast<size_t>(n));
    }
}

void Unserializer::readFields(const std::function<void(const std::string&, const Dynamic&)>& set) {
    while (true) {
        // Checked here because the next line looks into buf directly instead of through peek.
        if (pos >= length) throw TextError("Invalid object");
        if (buf[pos] == 'g') {
            ++pos;
            return;
        }
        // A key may be a new string or a reference to an earlier one. It is read in a statement of
        // its own because the value's text comes after it.
        Dynamic key = unserialize();
        if (!key.isString()) throw TextError("Invalid object key");
        set(key.stringValue(), unserialize());
    }
}

Dynamic Unserializer::readAnon() {
    auto o = AnonObject::make();
    OpenValue open(*this, Dynamic(o));
    readFields([&](const std::string& k, const Dynamic& v) { o->set(k, v); });
    return Dynamic(o);
}

// Names, map keys and raised errors are taken by their text form. Once a
// back-reference was read the value may share parts many times over, and its
// full text could be enormous, so such a value is only described.
std::string Unserializer::textOf(const Dynamic& v) const {
    if (v.isString()) return v.stringValue();
    // Plain values are short, and before the first reference a value's text can hold no part
    // twice, so both are written out.
    if (!v.isReference() || !sawReference) return v.toText();
    return "[shared value]";
}

std::string Unserializer::readClassName() { return textOf(unserialize()); }

Dynamic Unserializer::readInstance() {
    std::string name = readClassName();
    const Class* cls = resolveClass(name);
    Ref<Object> o = cls ? cls->createEmpty() : nullptr;
    // One message covers both an unknown name and a class that gives no empty instance.
    if (!o) throw TextError("Class not found " + name);
    // Opened after the name and before the fields. The name is normally a string and is counted in
    // scache, so the instance still gets its number ahead of what its fields hold.
    OpenValue open(*this, Dynamic(o));
    readFields([&](const std::string& k, const Dynamic& v) { setField(o, k, v); });
    return Dynamic(o);
}

// A class that reads its own data: the empty instance is cached first, then
// reads as many values as its writer wrote, then the closing "g".
Dynamic Unserializer::readCustom() {
    std::string name = readClassName();
    const Class* cls = resolveClass(name);
    Ref<Object> o = cls ? cls->createEmpty() : nullptr;
    if (!o) throw TextError("Class not found " + name);
    auto custom = dynamic_cast<CustomSerialized*>(o.get());
    // Checked before the instance is cached, so a class without its own reader adds no entry.
    if (!custom) throw TextError("Invalid custom data");
    OpenValue open(*this, Dynamic(o));
    // Has to leave pos exactly on the closing "g"; one value too few or too many shows up in the
    // next check.
    custom->kelUnserialize(*this);
    if (next() != 'g') throw TextError("Invalid custom data");
    return Dynamic(o);
}

Dynamic Unserializer::readEnum(bool byIndex) {
    std::string name = readClassName();
    const EnumType* type = enumResolver(name);
    if (!type) throw TextError("Enum not found " + name);
    std::string constructor;
    if (byIndex) {
        ++pos;  // the ":" before the index is not checked
        int index = readDigits();
        // Has to pass before the index is used on the list of constructors below. A negative
        // number can come from the text, so both ends are tested.
        if (index < 0 || index >= static_cast<int>(type->constructors().size()))
            throw TextError("Unknown enum index " + name + "@" + std::to_string(index));
        constructor = type->constructors()[index].name;
    } else {
        constructor = textOf(unserialize());
    }
    if (next() != ':') throw TextError("Invalid enum format");
    int count = readDigits();
    // Each argument takes at least one byte of text, so a huge count only
    // reads until the text ends in an error.
    Args args;
    // A count of zero or less reads no arguments.
    for (int i = 0; i < count; ++i) args.push_back(unserialize());
    Dynamic value(type->create(constructor, args));
    // Cached last, unlike the containers, so its number follows those of its arguments. It is
    // never open for that reason: while the arguments are read, no number stands for it.
    cache.push_back(value);
    return value;
}

// An enumeration is given back as its dotted name, as classes are.
Dynamic Unserializer::readEnumType() {
    std::string name = readClassName();
    // The lookup is made just to check the name, and the result takes no number in cache.
    if (!enumResolver(name)) throw TextError("Enum not found " + name);
    return Dynamic(name);
}

Dynamic Unserializer::readList() {
    auto a = Array::make();
    // Fills an Array like readArray, but knows no runs of nulls: a "u" in here is an invalid
    // character.
    OpenValue open(*this, Dynamic(a));
    while (peek() != 'h') a->push(unserialize());
    ++pos;
    return Dynamic(a);
}

Dynamic Unserializer::readStringMap() {
    auto m = StringMap::make();
    OpenValue open(*this, Dynamic(m));
    while (peek() != 'h') {
        // The key has a statement of its own because C++ leaves open which argument of a call is
        // evaluated first, and both reads move pos. A key that comes twice keeps the later value.
        std::string key = textOf(unserialize());
        m->set(key, unserialize());
    }
    ++pos;
    return Dynamic(m);
}

Dynamic Unserializer::readObjectMap() {
    auto m = ObjectMap::make();
    OpenValue open(*this, Dynamic(m));
    while (peek() != 'h') {
        // The key stays a value here instead of being turned into text, and is read ahead of the
        // call for the sake of order.
        Dynamic key = unserialize();
        m->set(key, unserialize());
    }
    ++pos;
    return Dynamic(m);
}

Dynamic Unserializer::readIntMap() {
    auto m = IntMap::make();
    OpenValue open(*this, Dynamic(m));
    // For "q:5th" this takes the colon, the loop reads key 5 and the value true, and the next
    // character is the "h" that ends it. An empty map is "qh".
    char c = next();
    while (c == ':') {
        int key = readDigits();
        m->set(key, unserialize());
        c = next();
    }
    if (c != 'h') throw TextError("Invalid IntMap format");
    return Dynamic(m);
}

namespace {

bool digitsAt(std::string_view s, size_t from, size_t count) {
    // A text that ends too early is refused here, so the loop below stays inside it.
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Local date-time "YYYY-MM-DD hh:mm:ss", date "YYYY-MM-DD" or time "hh:mm:ss"
// (today) to milliseconds since the epoch.
double parseLocalDate(std::string_view s) {
    // To be used on places digitsAt has already accepted, because std::stoi throws exceptions of
    // its own kind for text without digits.
    auto field = [&](size_t at, size_t n) { return std::stoi(std::string(s.substr(at, n))); };
    auto bad = [&] { return TextError("Invalid date format : " + std::string(s)); };
    std::tm tm{};
    // -1 leaves it to mktime to find out whether summer time applies on that date.
    tm.tm_isdst = -1;
    if (s.size() == 8) {
        if (!digitsAt(s, 0, 2) || s[2] != ':' || !digitsAt(s, 3, 2) || s[5] != ':' || !digitsAt(s, 6, 2)) throw bad();
        // A time alone is taken as today's, so localtime_r fills in the date first and the three
        // time fields then overwrite the present ones.
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
        tm.tm_hour = field(0, 2);
        tm.tm_min = field(3, 2);
        tm.tm_sec = field(6, 2);
        // Set again because localtime_r has stored whether summer time applies now, which may
        // differ at the hour given.
        tm.tm_isdst = -1;
        return static_cast<double>(std::mktime(&tm)) * 1000.0;
    }
    // Two lengths remain valid, and the fixed places looked at below lie inside them.
    if (s.size() != 10 && s.size() != 19) throw bad();
    if (!digitsAt(s, 0, 4) || s[4] != '-' || !digitsAt(s, 5, 2) || s[7] != '-' || !digitsAt(s, 8, 2)) throw bad();
    // tm counts years from 1900 and months from 0: "2024-03-05" gives 124, 2 and 5.
    tm.tm_year = field(0, 4) - 1900;
    tm.tm_mon = field(5, 2) - 1;
    tm.tm_mday = field(8, 2);
    if (s.size() == 19) {
        if (s[10] != ' ' || !digitsAt(s, 11, 2) || s[13] != ':' || !digitsAt(s, 14, 2) || s[16] != ':' ||
            !digitsAt(s, 17, 2))
            throw bad();
        tm.tm_hour = field(11, 2);
        tm.tm_min = field(14, 2);
        tm.tm_sec = field(17, 2);
    }
    // mktime works in whole seconds and carries days past the end of a month over: "2024-02-30"
    // becomes 1 March.
    return static_cast<double>(std::mktime(&tm)) * 1000.0;
}

} // namespace

// Dates are read as their time in milliseconds since the epoch (a Float).
Dynamic Unserializer::readDate() {
    std::string_view rest = std::string_view(buf).substr(std::min(pos, length));
    double ms;
    // Four digits and a dash mean a calendar date; anything else is read as a number of
    // milliseconds. A negative number starts with its sign and so fails the digit test.
    if (digitsAt(rest, 0, 4) && rest.size() > 4 && rest[4] == '-') {
        std::string_view text = rest.substr(0, 19);
        ms = parseLocalDate(text);
        pos += static_cast<int>(text.size());
    } else {
        ms = readFloat();
    }
    Dynamic d(ms);
    // Takes a number in cache, which the Float of a "d" record does not.
    cache.push_back(d);
    return d;
}

// Byte buffers are read as a text holding the raw bytes.
Dynamic Unserializer::readBytes() {
    int len = readDigits();
    if (len < 0 || next() != ':' || int64_t(length) - pos < len) throw TextError("Invalid bytes length");
    std::vector<uint8_t> bytes = decodeBytes(std::string_view(buf).substr(pos, len));
    pos += len;
    Dynamic d(std::string(bytes.begin(), bytes.end()));
    // Goes into cache, not scache, although the result is a string, so "r" finds it and "R" does
    // not.
    cache.push_back(d);
    return d;
}

// A class is given back as its dotted name: the runtime has no class values.
Dynamic Unserializer::readClass() {
    std::string name = readClassName();
    // An unknown name is an error even though the class itself is not handed back.
    if (!resolveClass(name)) throw TextError("Class not found " + name);
    return Dynamic(name);
}

Dynamic Unserializer::readError() {
    // The carried value is read in full first and then raised as the error text, so this record
    // does not return a value.
    Dynamic e = unserialize();
    throw TextError(textOf(e));
}

Dynamic Unserializer::readValue(char c) {
    // These letters are taken in every mode.
    switch (c) {
    case 'n': return Dynamic();
    case 't': return Dynamic(true);
    case 'f': return Dynamic(false);
    case 'z': return Dynamic(0);
    case 'i': return Dynamic(readDigits());
    case 'd': return Dynamic(readFloat());
    case 'k': return Dynamic(std::numeric_limits<double>::quiet_NaN());
    case 'm': return Dynamic(-std::numeric_limits<double>::infinity());
    case 'p': return Dynamic(std::numeric_limits<double>::infinity());
    case 'y': return readString();
    case 'R': return readStringRef();
    case 'a': return readArray();
    case 'o': return readAnon();
    case 'l': return readList();
    case 'b': return readStringMap();
    case 'M': return readObjectMap();
    case 'q': return readIntMap();
    case 'v': return readDate();
    case 's': return readBytes();
    case 'x': return readError();
    default: break;
    }
    bool plainOnly = mode == Mode::Plain;
    // These depend on the mode. refuse and invalidChar both throw, so no case runs on into the
    // next. Instances and enums are still read with references off; plain mode takes neither.
    switch (c) {
    case 'r': if (plainOnly || mode == Mode::NoReferences) refuse(c); return readRef();
    case 'c': if (plainOnly) refuse(c); return readInstance();
    case 'C': if (plainOnly) refuse(c); return readCustom();
    case 'w': if (plainOnly) refuse(c); return readEnum(false);
    case 'j': if (plainOnly) refuse(c); return readEnum(true);
    case 'A': if (plainOnly) refuse(c); return readClass();
    case 'B': if (plainOnly) refuse(c); return readEnumType();
    default: invalidChar();
    }
}

Dynamic Unserializer::unserialize() {
    // Scalars and strings count as a level too, so the value inside the deepest container is the
    // one that reaches the limit.
    if (depth >= MAX_DEPTH) throw TextError("Nesting too deep at position " + std::to_string(pos));
    ++depth;
    // Gives the level back on errors as well, so the count is right if a caller catches one and
    // reads on.
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth};
    return readValue(next());
}

namespace {

// A lookup given by name answers with a dotted name (or null); that name is then found in the registry.
Dynamic unserializerLookup(const Dynamic& resolver, const char* which, const std::string& name) {
    Function f = getProperty(resolver, which).function();
    // A resolver without that property, or with something other than a function there, finds
    // nothing.
    return f ? f({Dynamic(name)}) : Dynamic();
}

// Installs a resolver given by name; null finds nothing at all.
void unserializerUse(Unserializer& u, const Dynamic& r) {
    if (r.isNull()) {
        // The form with one argument, which turns off enums along with classes.
        u.setResolver(nullptr);
        return;
    }
    // Both lookups hold their own copy of r, since they are called long after this function has
    // returned.
    u.setResolver(
        [r](const std::string& n) -> const Class* {
            Dynamic found = unserializerLookup(r, "resolveClass", n);
            // The script answers with a name and the registry has the last word, so a resolver can
            // map an old name to a new one but cannot bring in an unregistered class.
            return found.isNull() ? nullptr : findClass(found.toText());
        },
        [r](const std::string& n) -> const EnumType* {
            Dynamic found = unserializerLookup(r, "resolveEnum", n);
            return found.isNull() ? nullptr : findEnum(found.toText());
        });
}

Dynamic unserializerDefaultResolver() {
    auto r = AnonObject::make();
    r->set("resolveClass", Function([](const Args& a) {
               std::string n = a.empty() ? std::string() : a[0].toText();
               // Gives the same name back when it is registered and null otherwise, the form
               // unserializerLookup expects.
               return findClass(n) ? Dynamic(n) : Dynamic();
           }));
    r->set("resolveEnum", Function([](const Args& a) {
               std::string n = a.empty() ? std::string() : a[0].toText();
               return findEnum(n) ? Dynamic(n) : Dynamic();
           }));
    return Dynamic(r);
}

int placeInText(const Unserializer&, const Dynamic& v, int most, const char* field) {
    const int at = v.toInt();
    // The upper end is included, because a position right after the last character is valid: a
    // text of five characters allows 0 to 5.
    if (at < 0 || at > most)
        throw TextError(std::string("Unserializer.") + field + ": " + std::to_string(at) + " is not between 0 and " +
                        std::to_string(most));
    return at;
}

} // namespace

void Unserializer::describe(ClassBuilder<Unserializer>& c) {
    using U = Unserializer;
    c.name("rt.Unserializer")
        .factory([](const Args& a) { return std::make_shared<U>(a.empty() ? std::string() : a[0].toText()); })
        .emptyFactory([] { return std::make_shared<U>(std::string()); })
        // The reader walks buf up to length from pos: by name the three stay in step, so it never
        // reads outside the text.
        .property("buf", [](U& u) { return Dynamic(u.buf); },
                  [](U& u, const Dynamic& v) {
                      // New text keeps the old position as far as it fits: at 10, a text of four
                      // characters moves pos to 4. length has to be set before pos is cut to it.
                      u.buf = v.toText();
                      u.length = static_cast<int>(std::min<size_t>(u.buf.size(), INT32_MAX));
                      u.pos = std::min(u.pos, u.length);
                  })
        .property("pos", [](U& u) { return Dynamic(u.pos); },
                  [](U& u, const Dynamic& v) { u.pos = placeInText(u, v, u.length, "pos"); })
        .property("length", [](U& u) { return Dynamic(u.length); },
                  [](U& u, const Dynamic& v) {
                      // Can shorten what is read but not reach past buf, and pos is pulled back if
                      // it stood further on.
                      u.length = placeInText(u, v, static_cast<int>(std::min<size_t>(u.buf.size(), INT32_MAX)), "length");
                      u.pos = std::min(u.pos, u.length);
                  })
        .field("cache", &U::cache)
        .field("scache", &U::scache)
        .property(
            "resolver",
            [](U& u) {
                // The lookups in use, as a resolver object: each gives the dotted name it found, or null.
                auto r = AnonObject::make();
                // The lookup is copied when the property is read, so an object fetched earlier
                // goes on using the old one after setResolver.
                r->set("resolveClass", Function([classes = u.resolver](const Args& a) {
                           const Class* c = classes ? classes(a.empty() ? std::string() : a[0].toText()) : nullptr;
                           return c ? Dynamic(c->name()) : Dynamic();
                       }));
                r->set("resolveEnum", Function([enums = u.enumResolver](const Args& a) {
                           const EnumType* e = enums ? enums(a.empty() ? std::string() : a[0].toText()) : nullptr;
                           return e ? Dynamic(e->name()) : Dynamic();
                       }));
                return Dynamic(r);
            },
            [](U& u, const Dynamic& r) { unserializerUse(u, r); })
        .rawMethod("setResolver",
                   [](U& u, const Args& a) {
                       // A call without arguments acts like null and turns both lookups off.
                       unserializerUse(u, a.empty() ? Dynamic() : a[0]);
                       return Dynamic();
                   })
        .method("readDigits", &U::readDigits)
        .method("readFloat", &U::readFloat)
        .rawMethod("unserializeObject",
                   [](U& u, const Args& a) {
                       Dynamic target = a.empty() ? Dynamic() : a[0];
                       // Reads fields up to the "g" into an object the caller already has. The
                       // target gets no number in cache, and the values go through setProperty
                       // instead of setField.
                       u.readFields([&](const std::string& k, const Dynamic& v) { setProperty(target, k, v); });
                       return Dynamic();
                   })
        .rawMethod("unserializeEnum",
                   [](U& u, const Args& a) {
                       // Enum and constructor names come from the caller, so reading starts at the
                       // colon before the argument count. The result is handed back without being
                       // added to cache.
                       std::string name = a.size() > 0 ? a[0].toText() : std::string();
                       const EnumType* type = u.enumResolver(name);
                       if (!type) throw TextError("Enum not found " + name);
                       if (u.next() != ':') throw TextError("Invalid enum format");
                       int count = u.readDigits();
                       Args params;
                       for (int i = 0; i < count; ++i) params.push_back(u.unserialize());
                       return Dynamic(type->create(a.size() > 1 ? a[1].toText() : std::string(), params));
                   })
        .method("unserialize", &U::unserialize)
        .staticProperty("DEFAULT_RESOLVER", [] { return unserializerDefaultResolver(); })
        .staticField("BASE64", &U::BASE64)
        .staticProperty("CODES",
                        [] {
                            // A new array of 256 entries on each read, with null for bytes outside
                            // the alphabet.
                            auto table = Array::make();
                            for (int v : codes()) table->push(v < 0 ? Dynamic() : Dynamic(v));
                            return Dynamic(table);
                        })
        .rawStaticMethod("initCodes",
                         [](const Args&) {
                             // Calling it builds the table ahead of the first decoding; after that
                             // it changes nothing.
                             codes();
                             return Dynamic();
                         })
        .staticMethod("run", &U::run);
}

} // namespace rt
