/*
 * Turns a graph of runtime values into text by walking it depth first and appending to one buffer.
 * serialize writes a letter for the value's kind and hands containers to their own writer, which
 * calls serialize again for what they hold. Two numberings run along with the walk: strings in
 * shash and, with the cache on, reference values in cache. Both have to advance in the order the
 * reader counts, or a back-reference names the wrong value. A call that throws leaves what it had
 * already appended in buf.
 */
#include "runtime/Serializer.h"

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/CustomSerialized.h"
#include "runtime/Enum.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

#include <charconv>
#include <cmath>

namespace rt {

// Read once, by the constructor: a change here reaches writers made later, while an existing one
// keeps its own useCache and useEnumIndex.
bool Serializer::USE_CACHE = false;
bool Serializer::USE_ENUM_INDEX = false;
// A character's place is its six-bit value: 'A' is 0, '9' is 61, '%' is 62 and ':' is 63.
// Unserializer holds the same table, and the two have to match.
const std::string Serializer::BASE64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

Serializer::Serializer() : useCache(USE_CACHE), useEnumIndex(USE_ENUM_INDEX) {}

std::string Serializer::run(const Dynamic& value) {
    Serializer s;
    s.serialize(value);
    return std::move(s.buf);
}

// The C "%.15g" form, independent of the process locale, with the exponent
// widened to at least three digits as the format has always written it.
std::string Serializer::formatFloat(double value) {
    // With 15 significant digits the general form needs a sign, a point, at most a few leading
    // zeros and a short exponent, so 64 characters hold any value.
    char text[64];
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    std::string s(text, res.ptr);
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // For 1e20 to_chars gives "1e+20": e is 1, digits is 3, and one zero goes in at 3 to make
    // "1e+020".
    size_t digits = e + 2;  // past the sign
    while (s.size() - digits < 3) s.insert(digits, 1, '0');
    return s;
}

std::string Serializer::urlEncode(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // The byte has to be unsigned, or those from 128 up would index hex with a negative number. A
    // space becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        if (plain) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string Serializer::encodeBytes(const std::vector<uint8_t>& b) {
    std::string out;
    out.reserve(b.size() / 3 * 4 + 3);
    size_t n = b.size();
    size_t i = 0;
    // Three bytes give four characters of six bits. Bytes 77, 97, 110 split into 19, 22, 5, 46,
    // which is "TWFu"; the & 63 drops bits that belong to the character before.
    for (; i + 3 <= n; i += 3) {
        out += BASE64[b[i] >> 2];
        out += BASE64[((b[i] << 4) | (b[i + 1] >> 4)) & 63];
        out += BASE64[((b[i + 1] << 2) | (b[i + 2] >> 6)) & 63];
        out += BASE64[b[i + 2] & 63];
    }
    // The tail has no padding: two bytes give three characters and one gives two, so 77 alone is
    // "TQ". The reader works out the byte count from the number of characters.
    if (n - i == 2) {
        out += BASE64[b[i] >> 2];
        out += BASE64[((b[i] << 4) | (b[i + 1] >> 4)) & 63];
        out += BASE64[(b[i + 1] << 2) & 63];
    } else if (n - i == 1) {
        out += BASE64[b[i] >> 2];
        out += BASE64[(b[i] << 4) & 63];
    }
    return out;
}

void Serializer::appendInt(int64_t v) {
    // The longest int64_t takes 20 characters, sign included.
    char text[24];
    auto res = std::to_chars(text, text + sizeof text, v);
    buf.append(text, res.ptr);
}

void Serializer::appendFloat(double v) {
    // These three get letters of their own because the reader's number run takes digits, signs,
    // separators and the exponent letter, not "nan" or "inf".
    if (std::isnan(v)) {
        buf += 'k';
        return;
    }
    if (std::isinf(v)) {
        buf += v > 0 ? 'p' : 'm';
        return;
    }
    buf += 'd';
    buf += formatFloat(v);
}

namespace {
std::string tooLong() {
    return "Cannot serialize a text longer than " + std::to_string(Serializer::MAX_TEXT >> 20) + " MB";
}

std::string writesTooMuch() {
    return "Cannot serialize a value whose text would be longer than " + std::to_string(Serializer::MAX_TEXT >> 20) +
           " MB";
}
}  // namespace

void Serializer::serializeString(const std::string& s) {
    auto found = shash.find(s);
    if (found != shash.end()) {
        buf += 'R';
        appendInt(found->second);
        return;
    }
    // Encoding never shortens a text: a text that could not fit is refused before it is copied.
    if (buf.size() + s.size() > MAX_TEXT) throw TextError(tooLong());
    std::string encoded = urlEncode(s);
    if (buf.size() + encoded.size() > MAX_TEXT) throw TextError(tooLong());
    // The number is given after both size checks, so a refused string uses none up. The empty
    // string is numbered like any other.
    shash.emplace(s, scount++);
    buf += 'y';
    // The length counts encoded characters, because the reader cuts that many before it decodes:
    // "a b" is written as "y5:a%20b".
    appendInt(static_cast<int64_t>(encoded.size()));
    buf += ':';
    buf += encoded;
}

bool Serializer::serializeRef(const Dynamic& v) {
    auto found = cacheIndex.find(v.identity());
    if (found != cacheIndex.end()) {
        buf += 'r';
        appendInt(found->second);
        return true;
    }
    // The number is the place the value is about to take in cache, so this line has to come before
    // the push.
    cacheIndex.emplace(v.identity(), static_cast<int>(cache.size()));
    cache.push_back(v);
    return false;
}

void Serializer::serializeFields(const AnonObject& o) {
    for (const auto& [name, value] : o.fields()) {
        serializeString(name);
        serialize(value);
    }
    buf += 'g';
}

void Serializer::serializeArray(const Array& a) {
    buf += 'a';
    // Nulls are held back and written as a run when the next value comes or the array ends: 1,
    // null, null, 2 gives "ai1u2i2h", while a single null is a plain "n".
    int nulls = 0;
    auto flushNulls = [&] {
        if (nulls == 1) buf += 'n';
        if (nulls > 1) {
            // The reader refuses more; writing it anyway would save what can never be read back.
            nullRunTotal += nulls;
            if (nullRunTotal > Unserializer::MAX_NULL_RUN_TOTAL)
                throw TextError("Cannot serialize arrays with more than " +
                                std::to_string(Unserializer::MAX_NULL_RUN_TOTAL) + " empty entries in all");
            buf += 'u';
            appendInt(nulls);
        }
        nulls = 0;
    };
    for (const Dynamic& item : a) {
        if (item.isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        serialize(item);
    }
    // Writes the nulls at the end of the array, without which it would be read back shorter.
    flushNulls();
    buf += 'h';
}

void Serializer::serializeStringMap(const StringMap& m) {
    buf += 'b';
    for (const auto& [key, value] : m.entries()) {
        serializeString(key);
        serialize(value);
    }
    buf += 'h';
}

void Serializer::serializeIntMap(const IntMap& m) {
    buf += 'q';
    for (const auto& [key, value] : m.entries()) {
        // The colon tells the reader that another entry follows rather than the closing "h": a map
        // of 5 to true is "q:5th".
        buf += ':';
        appendInt(key);
        serialize(value);
    }
    buf += 'h';
}

void Serializer::serializeObjectMap(const ObjectMap& m) {
    buf += 'M';
    for (const auto& [key, value] : m.entries()) {
        // Keys are full values here, so a reference key takes its cache number before the value
        // beside it does.
        serialize(key);
        serialize(value);
    }
    buf += 'h';
}

// A registered class instance: its class name, then every field that can be
// written back by name, so the reader can restore it into an empty instance.
void Serializer::serializeInstance(const Ref<Object>& o) {
    // Enum values are tested for first, so they do not need to pass the class lookup below.
    if (auto e = dynamic_cast<const EnumValue*>(o.get())) {
        serializeEnum(o, *e);
        return;
    }
    const Class* cls = o->getClass();
    if (!cls) throw TextError("Cannot serialize " + toText(Dynamic(o)));
    if (auto custom = dynamic_cast<CustomSerialized*>(o.get())) {
        buf += 'C';
        serializeString(cls->name());
        // What this call appends has to be what the class's kelUnserialize reads, value for value,
        // as the reader expects the "g" right after it.
        custom->kelSerialize(*this);
        buf += 'g';
        return;
    }
    buf += 'c';
    serializeString(cls->name());
    for (const std::string& name : cls->fieldNames()) {
        const FieldInfo* field = cls->findField(name);
        if (!field || !field->get || !field->set) continue;
        serializeString(name);
        serialize(field->get(*o));
    }
    buf += 'g';
}

// An enum value by its enumeration and constructor (name, or index with
// useEnumIndex), then its arguments. The reader numbers it after its
// arguments, so with the cache on it is numbered there too.
void Serializer::serializeEnum(const Ref<Object>& o, const EnumValue& e) {
    // serialize has just numbered this value through serializeRef, ahead of its arguments, so that
    // entry is taken back. For an enum value holding one array in an empty cache, the array then
    // becomes 0 and the enum value 1.
    if (useCache && !cache.empty() && cache.back().identity() == o.get()) {
        cacheIndex.erase(o.get());
        cache.pop_back();
    }
    buf += useEnumIndex ? 'j' : 'w';
    serializeString(e.enumType().name());
    if (useEnumIndex) {
        // Keeps the index apart from the name: a name written as "R3" followed by index 0 would
        // otherwise be read as "R30".
        buf += ':';
        appendInt(e.index());
    } else {
        serializeString(e.constructorName());
    }
    buf += ':';
    appendInt(static_cast<int64_t>(e.params().size()));
    for (const Dynamic& p : e.params()) serialize(p);
    if (!useCache || cacheIndex.count(o.get())) return;
    cacheIndex.emplace(o.get(), static_cast<int>(cache.size()));
    cache.push_back(Dynamic(o));
}

void Serializer::serialize(const Dynamic& v) {
    // Everything written counts: a list holding one list twice, 24 levels deep,
    // is a text of 2^25 pieces though no text in it is long.
    if (buf.size() > MAX_TEXT) throw TextError(writesTooMuch());
    // These kinds hold no other values, so they return before the cache and the depth count. Their
    // repeats are written again in full, except strings, which have their own numbering.
    switch (v.type()) {
    case Dynamic::Type::Null: buf += 'n'; return;
    case Dynamic::Type::Bool: buf += v.boolValue() ? 't' : 'f'; return;
    case Dynamic::Type::Int:
        if (v.intValue() == 0) {
            buf += 'z';
            return;
        }
        buf += 'i';
        appendInt(v.intValue());
        return;
    case Dynamic::Type::Float: appendFloat(v.floatValue()); return;
    case Dynamic::Type::String: serializeString(v.stringValue()); return;
    case Dynamic::Type::Function: throw TextError("Cannot serialize function");
    default: break;
    }
    // Comes before the depth check, so a value already written can still be named at a level where
    // a new one would be refused.
    if (useCache && serializeRef(v)) return;
    // The reader counts the values inside too, so the last level is theirs.
    if (depth >= MAX_DEPTH - 1)
        throw TextError("Cannot serialize values nested deeper than " + std::to_string(MAX_DEPTH - 1) + " levels");
    ++depth;
    // Runs on a throw as well, so depth is right again if the caller catches the error and goes on
    // with this writer.
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth};
    switch (v.type()) {
    case Dynamic::Type::Anon:
        buf += 'o';
        serializeFields(*v.anon());
        return;
    case Dynamic::Type::Array: serializeArray(*v.array()); return;
    case Dynamic::Type::StringMap: serializeStringMap(*v.stringMap()); return;
    case Dynamic::Type::IntMap: serializeIntMap(*v.intMap()); return;
    case Dynamic::Type::ObjectMap: serializeObjectMap(*v.objectMap()); return;
    case Dynamic::Type::Object: serializeInstance(v.object()); return;
    default: throw TextError("Cannot serialize " + toText(v));
    }
}

void Serializer::describe(ClassBuilder<Serializer>& c) {
    c.name("rt.Serializer")
        .property("buf", [](Serializer& s) { return Dynamic(s.buf); })
        .property("cache", [](Serializer& s) { return Dynamic(Array::make(s.cache)); },
                  // Replacing the list (null, or a value of another kind, empties it) is
                  // how a script lets go of what was written: the cache holds each value it met.
                  [](Serializer& s, const Dynamic& v) {
                      Ref<Array> list = v.array();
                      std::vector<Dynamic> values;
                      if (list)
                          for (int i = 0; i < list->length(); ++i) values.push_back(list->get(i));
                      // The two are emptied together because cacheIndex holds positions in cache.
                      s.cache.clear();
                      s.cacheIndex.clear();
                      for (Dynamic& value : values) {
                          // Other values take up a place but cannot be referred to. emplace keeps
                          // the first place of a repeated value: a list of a, a, b gives a number
                          // 0 and b number 2. The identity is read before the value is moved away.
                          if (value.isReference())
                              s.cacheIndex.emplace(value.identity(), static_cast<int>(s.cache.size()));
                          s.cache.push_back(std::move(value));
                      }
                  })
        .property("shash",
                  [](Serializer& s) {
                      // A new map built on each read, so changing it leaves the writer's numbering
                      // alone.
                      auto m = StringMap::make();
                      for (const auto& [text, n] : s.shash) m->set(text, n);
                      return Dynamic(m);
                  })
        .property("scount", [](Serializer& s) { return Dynamic(s.scount); })
        .field("useCache", &Serializer::useCache)
        .field("useEnumIndex", &Serializer::useEnumIndex)
        .method("serializeString", &Serializer::serializeString)
        .method("serializeRef", &Serializer::serializeRef)
        .rawMethod("serializeFields",
                   [](Serializer& s, const Args& a) {
                       Ref<AnonObject> o = a.empty() ? nullptr : a[0].anon();
                       if (!o) throw TextError("Invalid object");
                       s.serializeFields(*o);
                       return Dynamic();
                   })
        .method("serialize", &Serializer::serialize)
        .method("toString", &Serializer::toString)
        .staticField("USE_CACHE", &Serializer::USE_CACHE)
        .staticField("USE_ENUM_INDEX", &Serializer::USE_ENUM_INDEX)
        .staticField("BASE64", &Serializer::BASE64)
        .staticMethod("run", &Serializer::run);
}

} // namespace rt
