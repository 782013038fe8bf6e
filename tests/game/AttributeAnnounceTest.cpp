#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DefaultAssetLibrary.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/sound/SoundFixture.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/scoring/MapTable.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// Property-change listeners on every attribute of the player's behaviours,
// registered by name as any script would. After each step the last value a
// listener heard must be what the field holds: a write that was not
// announced leaves the two apart.
class AttributeAnnounceTest : public SoundFixture {
protected:
    struct Watch {
        std::string behavior, field;
        // Weak: the script holds the listener, and the listener this.
        std::weak_ptr<com::brevant::behavior::Script> script;
        rt::Dynamic heard;
        int calls = 0;
        bool reported = false;
    };

    // Listens to every attribute the behaviour's class declares.
    void watch(const std::string& behavior) {
        auto b = player->behaviors->find(behavior);
        ASSERT_TRUE(b && b->script) << behavior;
        std::set<std::string> fields;
        for (const auto& [display, field] : b->script->nameMap->entries()) fields.insert(field.toText());
        for (const std::string& f : fields) {
            if (f.empty() || f[0] != '_') continue;
            auto w = std::make_shared<Watch>();
            w->behavior = behavior;
            w->field = f;
            w->script = b->script;
            w->heard = rt::getField(b->script, f);
            b->script->addPropertyChangeListener(f, rt::Dynamic(), rt::Function([w](const rt::Args& args) {
                                                     w->heard = args.empty() ? rt::Dynamic() : args[0];
                                                     ++w->calls;
                                                     return rt::Dynamic();
                                                 }));
            watches.push_back(w);
        }
    }
    void watchAll(const std::vector<std::string>& behaviors) {
        for (const std::string& b : behaviors) watch(b);
    }

    // The value heard and the field agree in the field's own terms.
    static bool agree(const rt::Dynamic& heard, const rt::Dynamic& now) {
        if (now.isBool()) return heard.toFlag() == now.toFlag();
        if (now.isNumber()) {
            double a = heard.toNumber(), b = now.toNumber();
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        if (now.isString() || now.isNull()) return heard.isNull() ? now.isNull() || now.toText().empty()
                                                                  : heard.toText() == now.toText();
        return heard == now;
    }

    // Every watched field against what its listeners heard; one failure an attribute.
    void check(const std::string& when) {
        for (auto& w : watches) {
            auto script = w->script.lock();
            if (!script) continue;
            rt::Dynamic now = rt::getField(script, w->field);
            if (agree(w->heard, now) || w->reported) continue;
            w->reported = true;
            ADD_FAILURE() << w->behavior << "." << w->field << " holds " << now.toText() << " but its listeners last heard "
                          << w->heard.toText() << " (" << when << ")";
        }
    }

    // One step, then the check.
    void go(std::initializer_list<const char*> inputs = {}) {
        step(inputs);
        Mixer::advanceVirtualClock(10);
        Mixer::deliverCompletions();
        check("step " + std::to_string(++stepCount));
    }
    void go(int n) {
        for (int i = 0; i < n; ++i) go();
    }
    void press(const char* control, int held = 1) {
        go({(std::string("+") + control).c_str()});
        go(held - 1);
        go({(std::string("-") + control).c_str()});
    }

    // How many announcements the behaviour's listeners heard, and the attributes heard.
    int heardFrom(const std::string& behavior) {
        int n = 0;
        for (auto& w : watches)
            if (w->behavior == behavior) n += w->calls;
        return n;
    }
    bool heard(const std::string& behavior, const std::string& field) {
        for (auto& w : watches)
            if (w->behavior == behavior && w->field == field) return w->calls > 0;
        return false;
    }

    // The data set beside the tests as the working folder, read through the
    // default asset library, with the play scene's map and skater layers.
    void onSampleData() {
        previousDir = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(WG_BINARY_DIR);
        platform::system::Assets::unregisterAll();
        DefaultAssetLibrary::install();
        engine->layers = std::make_shared<Engine::ObjectTable>(16, true);
        for (int id : {0, 1})
            engine->layers->set(id, com::brevant::models::scene::layers::RegularLayer::create(
                                        id, id ? "Skater" : "Map", 1 - id, 1, 1, 100, "NORMAL"));
    }
    void TearDown() override {
        SoundFixture::TearDown();
        if (!previousDir.empty()) platform::system::FileSystem::setWorkingDirectory(previousDir);
    }

    std::vector<std::shared_ptr<Watch>> watches;
    int stepCount = 0;
    std::string previousDir;
};

// The riding behaviours, the trick timer, the gap tracker, the sound, the
// masks and the bail timer all on the player, over the sample's map0.
TEST_F(AttributeAnnounceTest, ARideOnMap0AnnouncesEveryAttributeWrite) {
    if (!loadMap0()) GTEST_SKIP() << "no map0 tables";
    setGame(gameattr::MAP_CHOOSER, "map0");
    for (const char* l : {gameattr::LIST_HIGHSCORE, gameattr::LIST_TARGET, gameattr::LIST_PTS, gameattr::LIST_BOOLGAP,
                          gameattr::LIST_TRICKGAP, gameattr::LIST_MAP_PTS})
        setGame(l, rt::Array::make());
    const std::vector<std::string> all = {"INPUT", "SPEED", "GROUND",  "TRANS", "PHYSIC", "GRIND", "TRICKS",
                                                    "RAIL",  "TURN",  "TIMER",   "GAP",   "SOUND",  "NEWMASK", "BAIL"};
    makePlayer(180, 500, all);
    watchAll(all);

    go(40);                // off the board, then beside it
    press("Space");        // onto the board
    go(40);
    press("KeySHIFT");     // a timed challenge run
    for (int i = 0; i < 2; ++i) {
        press("Key E");    // push
        go(60);
    }
    press("right", 3);
    press("left", 3);
    go(150);               // up the fun box's ramp and on
    press("Space", 30);    // crouch and jump
    press("Key W");        // a trick in the air
    go(80);
    press("Key A");        // bumper
    press("Key R");        // rotation speed
    press("Space", 20);
    press("Key Q");
    go(200);
    press("KeySHIFT");
    press("Key G");        // free roam and back
    go(20);
    press("Key G");
    go(120);

    for (const char* b : {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "RAIL", "TURN", "TIMER", "GAP", "SOUND"})
        EXPECT_GT(heardFrom(b), 0) << b;
}

// What the scripted ride leaves out: the scenery masks and gap zones of
// map0 under the skater, the bail timer's event, and the replay recorder.
TEST_F(AttributeAnnounceTest, MasksGapsBailTimerAndReplayAnnounceTheirWrites) {
    if (!loadMap0()) GTEST_SKIP() << "no map0 tables";
    onSampleData();
    setGame(gameattr::MAP_CHOOSER, "map0");
    std::vector<std::string> gaps;
    ASSERT_EQ(scripts::MapTable::read("map0", "_gap.txt", "_xgap.txt", W * H, gaps), "");
    auto gapList = rt::Array::make();
    for (const std::string& g : gaps) gapList->push(g);
    setGame(gameattr::LIST_Gap_NUMBER, gapList);
    for (const char* l : {gameattr::LIST_BOOLGAP, gameattr::LIST_TRICKGAP, gameattr::LIST_MAP_PTS})
        setGame(l, rt::Array::make());
    const std::vector<std::string> all = {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS",
                                          "RAIL",  "TURN",  "GAP",    "NEWMASK", "BAIL", "REPLAY"};
    makePlayer(180, 500, all);
    watchAll(all);
    go(40);
    press("Space");

    // Onto cells with a mask, a few steps each.
    auto masks = engine->getGameAttribute(gameattr::LIST_Mask_NUMBER).array();
    ASSERT_TRUE(masks);
    int visited = 0;
    for (int i = 0; i < masks->length() && visited < 30; ++i) {
        if (masks->get(i).toNumber() < 0 || masks->get(i).toText().empty()) continue;
        player->setLocation((i % W) * 32 + 16, (i / W) * 32 + 16);
        go(4);
        ++visited;
    }
    EXPECT_GT(visited, 0);
    EXPECT_TRUE(heard("NEWMASK", "_IMGisATTACH"));

    // Along a row of gap zones, jumping now and then.
    for (int i = 0; i < W * H && stepCount < 2000; ++i) {
        if (gaps[i] == "-1" || gaps[i].empty()) continue;
        player->setLocation((i % W) * 32 + 16, (i / W) * 32 + 16);
        go(2);
        if (i % 3 == 0) press("Space", 5);
    }

    for (const char* bail : {"first", "while bailing"}) {
        SCOPED_TRACE(bail);
        say("BAIL", msg::BAIL);
        check("bail event");
        go(70);
    }
    EXPECT_TRUE(heard("BAIL", "_isBAILING"));
    EXPECT_TRUE(heard("BAIL", "_BAILTimer"));

    say("REPLAY", msg::START);
    check("replay start");
    go(20);
    say("REPLAY", msg::STOP);
    check("replay stop");
    EXPECT_TRUE(heard("REPLAY", "_REPLAYON"));
}

}  // namespace
