#include "game/tricks/TrickFixture.h"
#include "runtime/Class.h"

namespace {

class NamedTest : public TrickFixture {};

// It only holds its attributes: fresh, after init and after steps, every one
// reads 0, false or no text, and nothing else on the actor changes.
TEST_F(NamedTest, HoldsItsAttributesAndChangesNothing) {
    held(100, 100, {});
    rt::Dynamic self{rt::Ref<rt::Object>(player)};
    auto named = std::make_shared<Behavior>(self, engine, 99, "NAMED", classFor("NAMED"), true, false,
                                            rt::StringMap::make(), "actor", false);
    player->behaviors->add(named);
    named->initScript();
    steps(3);
    const rt::Class* cls = rt::findClass("scripts.Design_67_67_NAMED");
    ASSERT_EQ(cls->attributes().size(), 44u);
    for (const rt::AttributeInfo& a : cls->attributes()) {
        for (const std::string& name : {a.fieldName, a.displayName}) {
            rt::Dynamic v = get("NAMED", name);
            EXPECT_TRUE(v.toText() == "" || v.toText() == "0" || v.toText() == "false") << name;
            EXPECT_FALSE(v.isNull()) << name;
        }
    }
    EXPECT_EQ(player->whenUpdatedListeners ? player->whenUpdatedListeners->length() : 0, 0);
    say("NAMED", "_customEvent_anything");
    EXPECT_EQ(player->getX(), 100);
}

}  // namespace
