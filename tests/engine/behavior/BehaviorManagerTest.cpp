/*
 * Tests how BehaviorManager routes messages, attribute access and init calls to the scripts of the
 * behaviours added to it. Voice and Echo write what reaches them into one static log, which the
 * tests read back to see which script ran and in what order. Behaviours are added first and
 * initScripts runs next; messages are sent after that, once the init entries have been cleared
 * from the log.
 */
#include <stdexcept>
#include <vector>

#include "engine/behavior/BehaviorTestKit.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/SceneScript.h"

using com::brevant::behavior::Behavior;
using com::brevant::behavior::BehaviorManager;
using com::brevant::behavior::SceneScript;
using namespace behaviortest;

namespace {

// A scene behaviour that logs what reaches it.
class Voice : public SceneScript {
public:
    // getAttribute goes through this map, so HEIGHT can be read as _HEIGHT. setAttribute does not
    // use it and needs the field name itself.
    Voice() { nameMap->set("HEIGHT", "_HEIGHT"); }

    void init() override {
        // Logged before the throw, so a failed init still counts as an attempt.
        log().push_back(wrapper->name + ".init");
        if (failInit) throw rt::TextError("init failed");
    }
    void forwardMessage(const std::string& message) override { log().push_back(wrapper->name + ".forward " + message); }

    // One list serves the scripts of every behaviour, which keeps the order of calls across them.
    // It outlives a test, so SetUp has to clear it.
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    static bool failInit;

    int _HEIGHT = 5;

    static void describe(rt::ClassBuilder<Voice>& c) {
        c.name("test.behavior.Voice").base<SceneScript>().attribute("_HEIGHT", "HEIGHT", &Voice::_HEIGHT);
    }
};
bool Voice::failInit = false;

// Answers ping in the way its behaviour's name asks.
class Echo : public Voice {
public:
    // The extra 100 tells B's answer from the others: ping(1) gives 101 from B and 1 from A. The
    // two exceptions differ in type because the manager swallows rt::TextError but lets
    // std::runtime_error through.
    rt::Dynamic ping(int n) {
        log().push_back(wrapper->name + ".ping");
        if (wrapper->name == "Throws") throw rt::TextError("no");
        if (wrapper->name == "Crashes") throw std::runtime_error("broken");
        return n + (wrapper->name == "B" ? 100 : 0);
    }

    static void describe(rt::ClassBuilder<Echo>& c) {
        c.name("test.behavior.Echo").base<Voice>().method("ping", &Echo::ping);
    }
};

class BehaviorManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Behaviours name their script class by the string given in describe, so both classes are
        // registered before any test adds one.
        rt::registerClass<Echo>();
        rt::registerClass<Voice>();
        Voice::log().clear();
        Voice::failInit = false;
        manager = std::make_shared<BehaviorManager>();
    }

    void add(const std::string& name, const std::string& cls = "test.behavior.Echo", bool enabled = true) {
        manager->add(std::make_shared<Behavior>(rt::Dynamic(engine), engine, 1, name, cls, enabled, false,
                                                rt::StringMap::make(), "scene", false));
    }
    void addAndInit(std::initializer_list<const char*> names) {
        for (const char* n : names) add(n);
        manager->initScripts();
        Voice::log().clear();
    }

    rt::Ref<BehaviorManager> manager;
};

TEST_F(BehaviorManagerTest, ShoutSkipsDisabledForwardsUnknownAndAnswersLastCompleted) {
    add("A");
    add("Off", "test.behavior.Echo", false);
    add("C", "test.behavior.Voice");
    manager->initScripts();
    Voice::log().clear();
    // Off leaves no entry because it is disabled. C has no ping, so the message goes to its
    // forwardMessage, and that does not replace the 7 that A answered.
    EXPECT_EQ(manager->call("ping", rt::Array::make({7})), rt::Dynamic(7));
    EXPECT_EQ(Voice::log(), (std::vector<std::string>{"A.ping", "C.forward ping"}));
}

TEST_F(BehaviorManagerTest, TextErrorsAreSwallowedOthersEndTheShout) {
    addAndInit({"Throws", "B"});
    Traces traces;
    // After the error the message is still forwarded to Throws, then B runs and answers 1 + 100 =
    // 101.
    EXPECT_EQ(manager->call("ping", rt::Array::make({1})), rt::Dynamic(101));
    EXPECT_EQ(traces.text(), "");
    EXPECT_EQ(Voice::log(), (std::vector<std::string>{"Throws.ping", "Throws.forward ping", "B.ping"}));
    // The same error is swallowed when a single behaviour is addressed, and the answer is null.
    EXPECT_TRUE(manager->call2("Throws", "ping", rt::Array::make({1})).isNull());

    auto crashing = std::make_shared<BehaviorManager>();
    // addAndInit works on the fixture's manager, so the member is replaced to start with no
    // behaviours.
    manager = crashing;
    addAndInit({"Crashes", "B"});
    EXPECT_THROW(manager->call("ping", rt::Array::make({1})), std::runtime_error);
    // B has no entry, which shows that the exception ended the shout before reaching it.
    EXPECT_EQ(Voice::log(), (std::vector<std::string>{"Crashes.ping"}));
}

TEST_F(BehaviorManagerTest, SayReachesOneBehaviourAndIsSilentOtherwise) {
    addAndInit({"A", "B"});
    EXPECT_EQ(manager->call2("B", "ping", rt::Array::make({1})), rt::Dynamic(101));
    Traces traces;
    // An unknown behaviour is silently ignored. An unknown message to a known behaviour also
    // answers null, but reaches its forwardMessage first.
    EXPECT_TRUE(manager->call2("Nobody", "ping", rt::Dynamic()).isNull());
    EXPECT_TRUE(manager->call2("A", "noSuchMessage", rt::Dynamic()).isNull());
    EXPECT_EQ(traces.text(), "");
    EXPECT_EQ(Voice::log(), (std::vector<std::string>{"B.ping", "A.forward noSuchMessage"}));
}

TEST_F(BehaviorManagerTest, AttributesReadThroughNameMapButWriteByFieldName) {
    addAndInit({"A"});
    EXPECT_EQ(manager->getAttribute("A", "HEIGHT"), rt::Dynamic(5));
    auto script = manager->find("A")->script;
    std::vector<rt::Dynamic> heard;
    script->addPropertyChangeListener("_HEIGHT", rt::Dynamic(),
                                      rt::Function([&heard](const rt::Args& a) {
                                          heard.push_back(a[0]);
                                          return rt::Dynamic();
                                      }));
    // A try block is used instead of EXPECT_THROW because the text of the error is checked too.
    try {
        manager->setAttribute("A", "HEIGHT", 9);
        FAIL() << "a display name is no field";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Invalid field:HEIGHT");
    }
    EXPECT_TRUE(heard.empty());
    // A write by field name changes the field and calls the listener with the new value as its
    // first argument.
    manager->setAttribute("A", "_HEIGHT", 9);
    EXPECT_EQ(manager->getAttribute("A", "HEIGHT"), rt::Dynamic(9));
    EXPECT_EQ(heard, (std::vector<rt::Dynamic>{9}));

    Traces traces;
    // Neither the read nor the write throws for a missing behaviour. The warning is looked for in
    // the joined output of both calls.
    EXPECT_TRUE(manager->getAttribute("Nobody", "HEIGHT").isNull());
    manager->setAttribute("Nobody", "_HEIGHT", 1);
    std::string out = traces.text();
    EXPECT_NE(out.find("Warning: Behavior does not exist - Nobody"), std::string::npos);
}

TEST_F(BehaviorManagerTest, FailedInitIsTracedAndRetriedOnEnable) {
    Voice::failInit = true;
    add("A");
    Traces traces;
    manager->initScripts();
    EXPECT_FALSE(manager->find("A")->script->scriptInit);
    // The init fails again here, yet the behaviour still ends up enabled. scriptInit stays false,
    // so the next enable tries once more.
    manager->enableBehavior("A");
    EXPECT_TRUE(manager->isBehaviorEnabled("A"));
    Voice::failInit = false;
    manager->enableBehavior("A");
    // scriptInit is true by now, so this call runs no init. The three log entries come from
    // initScripts, the enable that failed and the enable that worked.
    manager->enableBehavior("A");
    std::string out = traces.text();
    EXPECT_NE(out.find("Error in when created for behavior: A"), std::string::npos) << out;
    EXPECT_NE(out.find("init failed"), std::string::npos) << out;
    EXPECT_EQ(Voice::log(), (std::vector<std::string>{"A.init", "A.init", "A.init"}));
    EXPECT_TRUE(manager->find("A")->script->scriptInit);
}

TEST_F(BehaviorManagerTest, LaterBehaviourOfOneNameWinsTheLookupAndDestroyEndsEverything) {
    addAndInit({"A", "A"});
    EXPECT_EQ(manager->behaviors->length(), 2);
    // Both behaviours stay in the list, but the lookup by name holds the later one, at index 1.
    // The shout below walks the list and so reaches both.
    EXPECT_EQ(manager->find("A"), manager->behaviors->get(1).objectAs<Behavior>());
    EXPECT_EQ(manager->call("ping", rt::Array::make({2})), rt::Dynamic(2));
    EXPECT_EQ(Voice::log().size(), 2u);

    manager->destroy();
    EXPECT_FALSE(manager->hasBehavior("A"));
    EXPECT_FALSE(manager->isBehaviorEnabled("A"));
    EXPECT_TRUE(manager->call("ping", rt::Dynamic()).isNull());
    EXPECT_TRUE(manager->call2("A", "ping", rt::Dynamic()).isNull());
    // With the lookup emptied by destroy, these calls must simply return without throwing.
    manager->enableBehavior("A");
    manager->disableBehavior("A");
}

}  // namespace
