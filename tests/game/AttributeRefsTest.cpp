// Every named reference one behaviour keeps to another's attribute names a
// behaviour of the game's data and an attribute that behaviour's class
// declares: a reference to a renamed or removed field would read null. The
// same for the named game attributes and the messages behaviours send.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "scripts/GameClasses.h"

namespace {

// The path is taken from the source root. A file that cannot be opened gives an empty string and
// no failure here, so the tests that scan the text also demand a minimum number of matches.
std::string sourceText(const std::string& path) {
    std::ifstream in(std::string(WG_SOURCE_DIR) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Name and value of each `inline constexpr const char* NAME = "value";` of a header.
std::map<std::string, std::string> namedTexts(const std::string& header) {
    // The text needs a variable of its own, because the regex iterators keep pointing into it
    // while the loop runs.
    const std::string text = sourceText(header);
    // The blanks in the pattern are literal, so a declaration broken over two lines or spaced
    // differently is passed over. So is one with an empty value, since the value needs at least
    // one character.
    const std::regex named(R"re(inline constexpr const char\* (\w+) = "([^"]+)";)re");
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = (*it)[2];
    return out;
}

// Maps a behaviour's name to its class name, the form rt::findClass takes. If two behaviours share
// a name, the later one in the file replaces the earlier.
std::map<std::string, std::string> behaviorClasses(const std::string& behaviorsFile) {
    std::map<std::string, std::string> classOfBehavior;
    for (const rt::Xml& b : rt::Xml::parseFile(behaviorsFile).firstElement().elements())
        classOfBehavior[b.att("name")] = b.att("class");
    return classOfBehavior;
}

std::string sampleData(const char* file) { return std::string(WG_BINARY_DIR) + "/sample/assets/data/" + file; }

}  // namespace

TEST(AttributeRefsTest, EveryReferenceNamesADeclaredAttributeOfItsBehaviour) {
    // The class lookups below go through the registry, so all three registrations come first. Each
    // test repeats them because it may be run alone.
    com::brevant::registerEngineClasses();
    registerRootClasses();
    scripts::registerGameClasses();
    const std::string behaviorsFile = sampleData("behaviors.xml");
    ASSERT_TRUE(std::filesystem::is_regular_file(behaviorsFile)) << "no sample data in " << behaviorsFile;
    const std::map<std::string, std::string> classOfBehavior = behaviorClasses(behaviorsFile);

    const std::string text = sourceText("src/scripts/AttributeRefs.h");
    // The three groups are the constant, the behaviour and the field: AttributeRef A{"B", "_c"}
    // gives A, B and _c. The gaps marked \s may hold a line break.
    const std::regex ref(R"re(AttributeRef\s+(\w+)\{"([^"]+)",\s*"([^"]+)"\})re");
    int checked = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ref); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], behavior = (*it)[2], field = (*it)[3];
        // Counted before the lookups, so a broken reference still counts as found and the minimum
        // below measures the pattern alone.
        ++checked;
        auto owner = classOfBehavior.find(behavior);
        if (owner == classOfBehavior.end()) {
            // A non-fatal failure followed by continue lets one run list all the broken references
            // instead of stopping at the first.
            ADD_FAILURE() << name << " names behaviour " << behavior << ", which the data does not declare";
            continue;
        }
        const rt::Class* cls = rt::findClass(owner->second);
        if (!cls) {
            ADD_FAILURE() << name << ": class " << owner->second << " is not registered";
            continue;
        }
        bool declared = false;
        // A reference may use either the field name or the display name, so a match on one of them
        // is enough.
        for (const auto& info : cls->attributes())
            declared = declared || info.fieldName == field || info.displayName == field;
        EXPECT_TRUE(declared) << name << ": " << owner->second << " declares no attribute " << field;
    }
    // If the pattern stopped matching, the loop would check nothing and pass; the minimum turns
    // that into a failure.
    EXPECT_GT(checked, 100) << "the references were not found in AttributeRefs.h";
}

// A named game attribute the data does not declare (nor the loader make at
// start) reads null; a message no behaviour handles does nothing.
TEST(AttributeRefsTest, GameAttributesAreDeclaredAndMessagesHandled) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    scripts::registerGameClasses();
    const std::string gameFile = sampleData("game.xml"), behaviorsFile = sampleData("behaviors.xml");
    ASSERT_TRUE(std::filesystem::is_regular_file(gameFile)) << "no sample data in " << gameFile;

    // Holds the names listed in the sections called "attributes"; other sections of the file are
    // skipped.
    std::set<std::string> declared;
    for (const rt::Xml& section : rt::Xml::parseFile(gameFile).firstElement().elements())
        if (section.name() == "attributes")
            for (const rt::Xml& a : section.elements()) declared.insert(a.att("name"));
    const std::string loader = sourceText("src/scripts/loader/Design_53_53_ANIMCreate.cpp");
    const auto attributes = namedTexts("src/scripts/GameAttributes.h");
    for (const auto& [name, value] : attributes) {
        // The comma belongs to the searched text: without it, a call that sets MAP_ALLAnim_SWITCH
        // would also count as making MAP_ALLAnim.
        bool made = loader.find("setGameAttribute(gameattr::" + name + ",") != std::string::npos;
        EXPECT_TRUE(declared.count(value) || made) << "game attribute " << value << " is neither declared nor made";
    }
    EXPECT_GT(attributes.size(), 20u) << "the names were not found in GameAttributes.h";

    // Each message some behaviour's class handles, and each tell's receiver handles what it is told.
    const std::map<std::string, std::string> classOfBehavior = behaviorClasses(behaviorsFile);
    // False for an unknown behaviour and for a class that is not registered, as well as for a
    // class without the method, so callers need no checks of their own.
    auto handles = [&](const std::string& behavior, const std::string& event) {
        auto owner = classOfBehavior.find(behavior);
        const rt::Class* cls = owner == classOfBehavior.end() ? nullptr : rt::findClass(owner->second);
        return cls && cls->findMethod(event);
    };
    const auto messages = namedTexts("src/scripts/GameMessages.h");
    for (const auto& [name, event] : messages) {
        bool handled = false;
        for (const auto& [behavior, cls] : classOfBehavior) handled = handled || handles(behavior, event);
        EXPECT_TRUE(handled) << "no behaviour handles " << event;
    }
    // Matches calls with a literal receiver and a msg:: constant. The second group is the
    // constant's name, not its text, so it must be looked up in the messages before the receiver's
    // class is asked.
    const std::regex tell(R"re(tell\("(\w+)",\s*msg::(\w+)\))re");
    int tells = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(WG_SOURCE_DIR) + "/src/scripts")) {
        if (entry.path().extension() != ".cpp") continue;
        // Made relative again because sourceText puts the source root in front.
        const std::string text = sourceText(std::filesystem::relative(entry.path(), WG_SOURCE_DIR).string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tell); it != std::sregex_iterator(); ++it) {
            ++tells;
            const std::string behavior = (*it)[1], name = (*it)[2];
            auto event = messages.find(name);
            // Fatal, unlike the check after it, because the iterator is dereferenced next.
            ASSERT_NE(event, messages.end()) << "msg::" << name << " is not in GameMessages.h";
            EXPECT_TRUE(handles(behavior, event->second))
                << entry.path().filename() << ": " << behavior << " does not handle " << event->second;
        }
    }
    EXPECT_GT(tells, 50) << "no tell was found in the behaviours' sources";
}
