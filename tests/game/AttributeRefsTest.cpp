// Every named reference one behaviour keeps to another's attribute names a
// behaviour of the game's data and an attribute that behaviour's class
// declares: a reference to a renamed or removed field would read null.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "com/brevant/EngineClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "scripts/GameClasses.h"

namespace {

std::string refsHeaderText() {
    std::ifstream in(std::string(WG_SOURCE_DIR) + "/src/scripts/AttributeRefs.h");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(AttributeRefsTest, EveryReferenceNamesADeclaredAttributeOfItsBehaviour) {
    com::brevant::registerEngineClasses();
    scripts::registerGameClasses();
    const std::string behaviorsFile = std::string(WG_BINARY_DIR) + "/sample/assets/data/behaviors.xml";
    if (!std::filesystem::is_regular_file(behaviorsFile)) GTEST_SKIP() << "no sample data in " << behaviorsFile;

    std::map<std::string, std::string> classOfBehavior;
    for (const rt::Xml& b : rt::Xml::parseFile(behaviorsFile).firstElement().elements())
        classOfBehavior[b.att("name")] = b.att("class");

    const std::string text = refsHeaderText();
    const std::regex ref(R"re(AttributeRef\s+(\w+)\{"([^"]+)",\s*"([^"]+)"\})re");
    int checked = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ref); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], behavior = (*it)[2], field = (*it)[3];
        ++checked;
        auto owner = classOfBehavior.find(behavior);
        if (owner == classOfBehavior.end()) {
            ADD_FAILURE() << name << " names behaviour " << behavior << ", which the data does not declare";
            continue;
        }
        const rt::Class* cls = rt::findClass(owner->second);
        if (!cls) {
            ADD_FAILURE() << name << ": class " << owner->second << " is not registered";
            continue;
        }
        bool declared = false;
        for (const auto& info : cls->attributes())
            declared = declared || info.fieldName == field || info.displayName == field;
        EXPECT_TRUE(declared) << name << ": " << owner->second << " declares no attribute " << field;
    }
    EXPECT_GT(checked, 100) << "the references were not found in AttributeRefs.h";
}
