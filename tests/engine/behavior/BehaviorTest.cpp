/*
 * Tests the path from a behaviour template read from XML to a running script. SetUp parses
 * BEHAVIORS_XML into templates, and Behavior::forOwner joins one of them with configured values,
 * an owner and the engine. Initialising that behaviour then creates its script class by name,
 * writes the converted attributes into the script's fields and, if the behaviour is enabled, runs
 * init. The small script classes record the outcome or provoke the awkward cases. Configured
 * values are keyed by attribute id as text, not by attribute name.
 */
#include <cstdint>
#include <stdexcept>

#include "engine/behavior/BehaviorTestKit.h"
#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/SceneScript.h"
#include "com/brevant/io/BehaviorReader.h"
#include "runtime/Xml.h"

using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Behavior;
using com::brevant::behavior::BehaviorManager;
using com::brevant::behavior::SceneScript;
using namespace behaviortest;

namespace {

// An actor behaviour with one field per attribute kind.
class Probe : public ActorScript {
public:
    // Fills nameMap from the display names given in describe, so that getAttribute can find
    // _HEIGHT when asked for HEIGHT.
    explicit Probe(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) { fillNameMapFromClass(); }

    void init() override { ++inits; }
    void _customEvent_bail() { ++bails; }

    int inits = 0;
    int bails = 0;
    int _HEIGHT = 0;
    double _Speed = 0;
    bool _On = false;
    int _Tint = 0;
    std::string _Label;
    rt::Ref<rt::Array> _Items;
    rt::Ref<rt::StringMap> _Table;
    // This field and _Hinge start at -1 so that a write of the configured 9 or 3 would show.
    int _Secret = -1;
    rt::Dynamic _Hinge = -1;

    // The constructor needs the owner, so the class registers a factory that can pass it in when
    // the script is created by name.
    static void describe(rt::ClassBuilder<Probe>& c) {
        c.name("test.behavior.Probe")
            .base<ActorScript>()
            .factory(&ActorScript::create<Probe>)
            .attribute("_HEIGHT", "HEIGHT", &Probe::_HEIGHT)
            .attribute("_Speed", "Speed", &Probe::_Speed)
            .attribute("_On", "On", &Probe::_On)
            .attribute("_Tint", "Tint", &Probe::_Tint)
            .attribute("_Label", "Label", &Probe::_Label)
            .attribute("_Items", "Items", &Probe::_Items)
            .attribute("_Table", "Table", &Probe::_Table)
            .attribute("_Secret", "Secret", &Probe::_Secret)
            .attribute("_Hinge", "Hinge", &Probe::_Hinge)
            .event("_customEvent_bail", &Probe::_customEvent_bail);
    }
};

// A behaviour whose first attribute's setter lets go of its behaviour's attribute table.
class LettingGo : public ActorScript {
public:
    explicit LettingGo(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) {}

    int first = 0;
    int second = 0;

    static void describe(rt::ClassBuilder<LettingGo>& c) {
        c.name("test.behavior.LettingGo")
            .base<ActorScript>()
            .factory(&ActorScript::create<LettingGo>)
            .property("first", [](LettingGo& s) { return rt::Dynamic(s.first); },
                      [](LettingGo& s, const rt::Dynamic& v) {
                          s.first = v.toInt();
                          // Drops the table while its attributes are still being written. The
                          // wrapper is tested first because the setter can also run on a script
                          // that has no behaviour attached.
                          if (s.wrapper) rt::setField(s.wrapper, "attributes", rt::Dynamic());
                      })
            .field("second", &LettingGo::second);
    }
};

// A class that is registered but makes no script.
class NotAScript : public rt::Object {
public:
    // It can be found by name, but it derives from rt::Object directly and registers no factory,
    // so it cannot serve as a script.
    static void describe(rt::ClassBuilder<NotAScript>& c) { c.name("test.behavior.NotAScript"); }
};

// The order of the behaviours matters, because make picks them by position: 0 is the full Probe, 1
// names an unknown class, 2 a class that is no script and 3 the one that drops its table.
// Attribute 10 names a field that Probe lacks, and snippets is a child element that describes no
// attribute.
const char* BEHAVIORS_XML = R"(<behaviors>
  <behavior id="5" name="PHYSIC" class="test.behavior.Probe" type="actor">
    <int id="0" name="HEIGHT" fullname="Height" hidden="false" defaultValue="0"/>
    <number id="1" name="_Speed" fullname="Speed" hidden="false"/>
    <boolean id="2" name="_On" fullname="On" hidden="false"/>
    <color id="3" name="_Tint" fullname="Tint" hidden="false"/>
    <text id="4" name="_Label" fullname="Label" hidden="false"/>
    <list id="5" name="_Items" fullname="Items" hidden="false"/>
    <map id="6" name="_Table" fullname="Table" hidden="false"/>
    <int id="7" name="_Secret" fullname="Secret" hidden="true"/>
    <joint id="8" name="_Hinge" fullname="Hinge" hidden="false"/>
    <actor id="9" name="actor" fullname="Actor" hidden="false"/>
    <int id="10" name="_Missing" fullname="Missing" hidden="false"/>
    <snippets/>
  </behavior>
  <behavior id="6" name="Ghost" class="test.behavior.NoSuchClass" type="actor"/>
  <behavior id="7" name="Odd" class="test.behavior.NotAScript" type="scene"/>
  <behavior id="8" name="LetGo" class="test.behavior.LettingGo" type="actor">
    <int id="0" name="first" fullname="First" hidden="false"/>
    <int id="1" name="second" fullname="Second" hidden="false"/>
    <snippets/>
  </behavior>
</behaviors>)";

class BehaviorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        rt::registerClass<Probe>();
        rt::registerClass<NotAScript>();
        rt::registerClass<LettingGo>();
        rt::Xml root = rt::Xml::parse(BEHAVIORS_XML, "behaviors.xml").firstElement();
        for (const rt::Xml& e : root.elements()) templates.push_back(com::brevant::io::BehaviorReader::readBehavior(e));
        owner = std::make_shared<FakeActor>();
        // Kept as a member so that a test can check that the script received a copy and left this
        // list alone.
        items = rt::Array::make({"a"});
        auto table = rt::StringMap::make();
        table->set("k", 1);
        values = rt::StringMap::make();
        for (auto [key, value] : std::initializer_list<std::pair<const char*, rt::Dynamic>>{
                 {"0", "42"}, {"1", "2.5"}, {"2", "true"}, {"3", "255,0,0,255"}, {"4", "hi"}, {"5", items},
                 {"6", table}, {"7", "9"}, {"8", "3"}, {"9", "7"}, {"10", "1"}})
            values->set(key, value);
    }

    // The index is a position in BEHAVIORS_XML and not the id written there; index 3, for example,
    // is the behaviour with id 8.
    rt::Ref<Behavior> make(int index, const rt::Ref<rt::StringMap>& configured) {
        return Behavior::forOwner(*templates[index], configured, rt::Dynamic(owner), engine);
    }

    std::vector<rt::Ref<Behavior>> templates;
    rt::Ref<FakeActor> owner;
    rt::Ref<rt::Array> items;
    rt::Ref<rt::StringMap> values;
};

TEST_F(BehaviorTest, ConfiguredBehaviourIsCreatedByNameWithEachAttributeConverted) {
    auto manager = std::make_shared<BehaviorManager>();
    manager->add(make(0, values));
    // Opened before initScripts so that the report about _Missing is caught.
    Traces traces;
    manager->initScripts();
    std::string out = traces.text();

    auto probe = std::dynamic_pointer_cast<Probe>(manager->find("PHYSIC")->script);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->inits, 1);
    EXPECT_TRUE(probe->scriptInit);
    // Attribute 9 is called actor and configured as 7, yet the script's actor is still its owner.
    EXPECT_EQ(probe->actor(), owner);
    EXPECT_EQ(probe->_HEIGHT, 42);
    EXPECT_DOUBLE_EQ(probe->_Speed, 2.5);
    EXPECT_TRUE(probe->_On);
    // The opaque red 255,0,0,255 sets the top bit and is negative as an int, so the bits are
    // compared unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(probe->_Tint), 0xffff0000u);
    EXPECT_EQ(probe->_Label, "hi");
    // Hidden and joint attributes keep the constructor's values.
    EXPECT_EQ(probe->_Secret, -1);
    EXPECT_EQ(probe->_Hinge, rt::Dynamic(-1));
    // Containers are the script's own copies.
    ASSERT_TRUE(probe->_Items);
    EXPECT_NE(probe->_Items, items);
    probe->_Items->push("b");
    EXPECT_EQ(items->length(), 1);
    EXPECT_EQ(probe->_Table->get("k"), rt::Dynamic(1));
    // A field the class lacks is reported and the others are still written.
    EXPECT_NE(out.find("Could not init attribute: _Missing - Invalid field:_Missing"), std::string::npos) << out;

    EXPECT_EQ(manager->getAttribute("PHYSIC", "HEIGHT"), rt::Dynamic(42));
    manager->call2("PHYSIC", "_customEvent_bail", rt::Dynamic());
    EXPECT_EQ(probe->bails, 1);
    manager->disableBehavior("PHYSIC");
    // The behaviour is disabled by now, so the shout passes it by and the count stays at 1.
    manager->call("_customEvent_bail", rt::Dynamic());
    EXPECT_EQ(probe->bails, 1);
}

// Writing the attributes runs the script's setters; one that lets go of the table being
// written leaves the walk on what it held, and the later attributes are still written.
TEST_F(BehaviorTest, ASetterThatLetsGoOfTheAttributesLeavesTheirWritingWhole) {
    auto configured = rt::StringMap::make();
    configured->set("0", "1");
    configured->set("1", "2");
    auto b = make(3, configured);
    b->initScript(false);
    auto script = std::dynamic_pointer_cast<LettingGo>(b->script);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->first, 1);
    // Written after the setter of first had already cleared the attributes, so the 2 shows that
    // the walk went on.
    EXPECT_EQ(script->second, 2);
    EXPECT_EQ(b->attributes, nullptr);
    // The script and its behaviour hold each other; their owner would part them.
    script->wrapper = nullptr;
    b->script = nullptr;
}

TEST_F(BehaviorTest, UnknownOrUnusableClassLeavesAPlainScript) {
    // An unknown class and a class that is no script end alike: the failure is traced and a plain
    // SceneScript takes the place, even at index 1, whose behaviour is of type actor.
    for (int index : {1, 2}) {
        auto b = make(index, rt::StringMap::make());
        Traces traces;
        b->initScript(false);
        std::string out = traces.text();
        EXPECT_EQ(out.find("Could not load: "), std::string::npos) << out;
        EXPECT_NE(out.find("Could not init Behavior: " + b->name + " with " + b->classname), std::string::npos) << out;
        ASSERT_TRUE(std::dynamic_pointer_cast<SceneScript>(b->script));
        EXPECT_FALSE(b->script->scriptInit);
        EXPECT_FALSE(b->script->wrapper);
    }
}

TEST_F(BehaviorTest, DisabledBeforeInitRunsInitOnceWhenEnabled) {
    auto manager = std::make_shared<BehaviorManager>();
    manager->add(make(0, values));
    manager->disableBehavior("PHYSIC");
    Traces traces;
    manager->initScripts();
    auto probe = std::dynamic_pointer_cast<Probe>(manager->find("PHYSIC")->script);
    ASSERT_TRUE(probe);
    // Being disabled holds back only init; the script is still created and its attributes are
    // written.
    EXPECT_EQ(probe->_HEIGHT, 42);
    EXPECT_EQ(probe->inits, 0);
    EXPECT_FALSE(probe->scriptInit);
    manager->enableBehavior("PHYSIC");
    manager->disableBehavior("PHYSIC");
    // scriptInit was set by the first enable, so enabling again does not repeat init.
    manager->enableBehavior("PHYSIC");
    EXPECT_EQ(probe->inits, 1);
    EXPECT_TRUE(probe->scriptInit);
}

TEST_F(BehaviorTest, TemplateWithoutEngineNeverResolvesItsClass) {
    // Without an engine the constructor leaves cls null although Probe is registered. The
    // behaviour that forOwner makes with an engine does have its class.
    Behavior templ(rt::Dynamic(), nullptr, 5, "PHYSIC", "test.behavior.Probe", true, true, rt::StringMap::make(),
                   "actor", false);
    EXPECT_EQ(templ.cls, nullptr);
    EXPECT_TRUE(make(0, values)->cls);
}

TEST_F(BehaviorTest, EventSheetGetsEmptyContainersForUnconfiguredListsAndMaps) {
    using com::brevant::behavior::Attribute;
    auto attrs = rt::StringMap::make();
    const char* types[] = {"list", "map", "number"};
    for (int i = 0; i < 3; ++i)
        attrs->set(std::to_string(i + 1), std::make_shared<Attribute>(i + 1, "_A" + std::to_string(i), "A",
                                                                      rt::Dynamic(""), types[i], rt::Dynamic(), true));
    // The last argument makes this an event sheet. It is drawable here, while the behaviour made
    // from it below is not.
    Behavior sheet(rt::Dynamic(), nullptr, 9, "Events", "test.behavior.Probe", true, true, attrs, "actor", true);
    // Passing null for the configured values is allowed here and means that nothing was
    // configured.
    auto b = Behavior::forOwner(sheet, nullptr, rt::Dynamic(owner), engine);
    EXPECT_TRUE(b->enabled);
    EXPECT_FALSE(b->drawable);
    // Of the three attributes, the list and the map remain with new empty containers, while the
    // number without a configured value is left out.
    ASSERT_EQ(b->attributes->size(), 2);
    EXPECT_TRUE(b->attributes->get("1").objectAs<Attribute>()->value.isArray());
    EXPECT_TRUE(b->attributes->get("2").objectAs<Attribute>()->value.isStringMap());
}

}  // namespace
