/*
 * Follows actors and regions through their life: stepping, listeners, screen checks, filters,
 * creation by name and destruction. Most tests build an actor with the fixture, change its public
 * state directly, run one call and read the state back. Listeners are lists of functions that the
 * actor walks on each step, so several tests look at what happens when such a list changes or
 * throws during the walk. Filter tests read single pixels of the animation's sheet before and
 * after. Regions are actors too, and go into the same list for teardown.
 */
#include "engine/actors/ActorFixture.h"

#include "com/brevant/models/Region.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "platform/media/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using com::brevant::models::Region;
using com::brevant::graphics::SheetAnimation;

namespace {

class ActorLifeTest : public ActorFixture {
protected:
    // Counts its calls; with removeSelf it takes the list's first entry (itself) out.
    rt::Function counter(int& n, bool removeSelf = false) {
        // The list being walked arrives as the last argument. Removal is by index 0, so removeSelf
        // is right only for a listener at the front. The count is held by reference and must
        // outlive the listener.
        return rt::Function([&n, removeSelf](const rt::Args& a) {
            ++n;
            if (removeSelf) a.back().array()->removeAt(0);
            return rt::Dynamic();
        });
    }
};

TEST_F(ActorLifeTest, StepMovesByModeAndPauseStopsEverything) {
    engine->gravityY = 10;
    auto a = actor(1, 3, 0, 0, 10, 10);
    a->xSpeed = 10;
    int updated = 0;
    a->whenUpdatedListeners->push(rt::Dynamic(counter(updated)));
    // The actor is 10 wide, so its centre starts at 5. A step of 10 ms at speed 10 is 0.1 m, or 1
    // pixel at 10 pixels per metre, and gravity adds 10 * 0.01 = 0.1 to ySpeed.
    a->innerUpdate(10, false);
    EXPECT_DOUBLE_EQ(a->realX, 6) << "10 m/s for 10 ms is one pixel";
    EXPECT_DOUBLE_EQ(a->ySpeed, 0.1) << "gravity in mode 1";
    EXPECT_EQ(updated, 1);
    a->paused = true;
    a->innerUpdate(10, false);
    EXPECT_DOUBLE_EQ(a->realX, 6);
    EXPECT_EQ(updated, 1);
    a->paused = false;
    a->physicsMode = 2;
    // Clears the 0.1 left over from mode 1, so any vertical speed after the next step could only
    // come from gravity in mode 2.
    a->ySpeed = 0;
    a->innerUpdate(10, false);
    EXPECT_DOUBLE_EQ(a->realX, 7);
    EXPECT_DOUBLE_EQ(a->ySpeed, 0) << "no gravity in mode 2";
    EXPECT_EQ(updated, 1) << "no when-updated listeners in mode 2";
    a->initScripts();
    EXPECT_FALSE(a->handlesCollisions);
}

TEST_F(ActorLifeTest, ListenerRunsSurviveSelfRemovalAndTextErrors) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    int first = 0, second = 0;
    // The order matters: the first listener shifts the list while it is walked, the second throws,
    // and the third shows whether the walk still reached the end.
    a->whenUpdatedListeners->push(rt::Dynamic(counter(first, true)));
    a->whenUpdatedListeners->push(rt::Dynamic(rt::Function([](const rt::Args&) -> rt::Dynamic {
        throw rt::TextError("boom");
    })));
    a->whenUpdatedListeners->push(rt::Dynamic(counter(second)));
    testing::internal::CaptureStdout();
    a->innerUpdate(10, false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "neither the removal nor the error skips the last listener";
    EXPECT_NE(out.find("boom"), std::string::npos);
    // Of the three listeners only the one that removed itself is gone; throwing does not cost a
    // listener its place.
    EXPECT_EQ(a->whenUpdatedListeners->length(), 2);
}

TEST_F(ActorLifeTest, RegisteredListenersLeaveWithTheirActor) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto b = actor(2, 3, 0, 0, 10, 10);
    int n = 0;
    // Both functions add to the same counter but are separate objects, and removal tells them
    // apart by identity.
    rt::Function mine = counter(n), theirs = counter(n);
    a->whenUpdatedListeners->push(rt::Dynamic(mine));
    a->whenUpdatedListeners->push(rt::Dynamic(mine));
    // One registration covers both copies pushed above, because removal takes out every entry
    // equal to the function.
    a->registerListener(a->whenUpdatedListeners, mine);
    a->whenUpdatedListeners->push(rt::Dynamic(theirs));
    // The owner is the actor that registers, not the one whose list is used: this entry outlives
    // a's death and goes when b drops its listeners.
    b->registerListener(a->whenUpdatedListeners, theirs);
    // Pushed without being registered, so neither die() nor resetListeners() takes it out, as the
    // length of 1 below shows.
    a->whenCreatedListeners->push(rt::Dynamic(mine));
    a->die();
    EXPECT_TRUE(a->dying);
    EXPECT_FALSE(a->isAlive());
    ASSERT_EQ(a->whenUpdatedListeners->length(), 1) << "both copies of the own function go";
    EXPECT_EQ(a->whenUpdatedListeners->get(0), rt::Dynamic(theirs));
    b->removeAllListeners();
    EXPECT_EQ(a->whenUpdatedListeners->length(), 0);
    a->collisionListenerCount = 3;
    a->resetListeners();
    EXPECT_EQ(a->whenCreatedListeners->length(), 1);
    EXPECT_EQ(a->collisionListenerCount, 0);
    // Storing null counts as having no value, so the answer is false. After destroy() the same
    // question gives null instead, which callers must tell apart from false.
    a->setActorValue("nothing", rt::Dynamic());
    EXPECT_EQ(a->hasActorValue("nothing"), rt::Dynamic(false));
    a->destroy();
    EXPECT_TRUE(a->hasActorValue("nothing").isNull());
    EXPECT_TRUE(a->getActorValue("nothing").isNull());
}

TEST_F(ActorLifeTest, ScreenStateReportsEveryCall) {
    // The scene is twice as wide as the screen, so an actor can be off the screen and still inside
    // the scene.
    Engine::screenWidth = 100;
    Engine::screenHeight = 100;
    Engine::sceneWidth = 200;
    Engine::sceneHeight = 200;
    auto a = actor(1, 3, 0, 0, 10, 10);
    std::vector<std::vector<bool>> seen;
    a->positionListeners->push(rt::Dynamic(rt::Function([&](const rt::Args& v) {
        seen.push_back({v[0].toFlag(), v[1].toFlag(), v[2].toFlag(), v[3].toFlag()});
        return rt::Dynamic();
    })));
    a->checkScreenState();
    a->checkScreenState();
    a->resetReal(155, 5);
    a->checkScreenState();
    // The flags are changes, not states: entered screen, left screen, entered scene, then a fourth
    // that stays false here. The second check reports four false values because nothing moved, and
    // at x = 150 the actor has left the screen (100) but not the scene (200).
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{
                        {true, false, true, false}, {false, false, false, false}, {false, true, false, false}}));
    a->resetReal(-95, 5);  // x = -100: exactly at the padded left bound
    Engine::paddingLeft = 100;
    EXPECT_TRUE(a->isOnScreen());
    a->resetReal(5 + 100 + 0, 5);  // x = 100: the right bound is outside
    EXPECT_FALSE(a->isOnScreen());
}

TEST_F(ActorLifeTest, FiltersRewriteCopiesAndClearRestores) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto image = platform::media::BitmapData::create(3, 1, true, 0);
    // The three pixels cover the limits of the sum halved: 600 / 2 = 300 is above the range, 1 / 2
    // = 0.5 drops to 0, and 160 / 2 = 80 fits.
    image->setPixel32(0, 0, 0xFFC8C8C8);
    image->setPixel32(1, 0, 0xFF010000);
    image->setPixel32(2, 0, 0xFF64320A);
    a->addAnim(1, "still", rt::Dynamic(rt::Ref<rt::Object>(image)), 1, 1, 1, 0, 0, {100}, true, nullptr);
    auto anim = a->animationMap->get("still").objectAs<SheetAnimation>();
    a->setFilter(rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Array::make({"GrayscaleFilter"}))})));
    auto sheet = anim->tilesheet->image();
    EXPECT_NE(sheet, image) << "filters work on a copy";
    EXPECT_EQ(sheet->getPixel32(0, 0), 0xFFFFFFFFu) << "300 clamps to 255";
    EXPECT_EQ(sheet->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(sheet->getPixel32(2, 0), 0xFF505050u) << "(100 + 50 + 10) / 2 = 80";
    a->clearFilters();
    // The image fetched before clearing is read again, so clearing writes the old pixels back into
    // the sheet in use.
    EXPECT_EQ(sheet->getPixel32(2, 0), 0xFF64320Au);
    // A tint sets values on the animation. Of the four numbers, the last becomes red and the third
    // blue.
    a->setFilter(rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Array::make({"TintFilter", 0.5, 0, 1, 0.75}))})));
    EXPECT_TRUE(anim->tint);
    EXPECT_DOUBLE_EQ(anim->redValue, 0.75);
    EXPECT_DOUBLE_EQ(anim->blueValue, 1);
    a->setBlendMode("ADD");
    EXPECT_EQ(anim->blendName, "ADD");
}

// Colour matrices clamp each channel to 0..255 (a red offset of 300 gives 255, of 0.5 gives 0, and
// an entry that is not a number counts as 0); negation twice gives the pixels back; fully
// transparent pixels keep their colour bytes under every filter; clearing restores the sheet.
TEST_F(ActorLifeTest, PixelFiltersClampAndSkipTransparentPixels) {
    auto filter = [](std::vector<rt::Dynamic> f) {
        return rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Array::make(std::move(f)))}));
    };
    // Green and blue pass through; red is the offset alone.
    auto redOffset = [&](rt::Dynamic offset) {
        std::vector<rt::Dynamic> f{"BrightnessFilter"};
        // Entry 0 is the filter's name, so the matrix is counted from 1 in rows of five: 5 is
        // red's offset, 7 is green from green, 13 is blue from blue. The alpha row is all 0, yet
        // the expected pixels keep alpha FF, so alpha does not come from the matrix.
        for (int i = 1; i <= 20; ++i) f.push_back(i == 5 ? offset : rt::Dynamic(i == 7 || i == 13 ? 1 : 0));
        return filter(std::move(f));
    };
    // The negative is 255 minus each channel: 64, 32, 0A (100, 50, 10) become 155, 205, 245, which
    // is 9B, CD, F5.
    struct Case {
        const char* what;
        rt::Dynamic filter;
        int times;
        std::uint32_t opaque;
    } cases[] = {
        {"offset 300", redOffset(300), 1, 0xFFFF320Au},
        {"offset 0.5", redOffset(0.5), 1, 0xFF00320Au},
        {"offset not a number", redOffset("x"), 1, 0xFF00320Au},
        {"negative", filter({"NegativeFilter"}), 1, 0xFF9BCDF5u},
        {"negative twice", filter({"NegativeFilter"}), 2, 0xFF64320Au},
    };
    for (const Case& c : cases) {
        auto a = actor(1, 3, 0, 0, 10, 10);
        auto image = platform::media::BitmapData::create(2, 1, true, 0);
        image->setPixel32(0, 0, 0xFF64320A);
        image->setPixel32(1, 0, 0x00123456);
        a->addAnim(1, "still", rt::Dynamic(rt::Ref<rt::Object>(image)), 1, 1, 1, 0, 0, {100}, true, nullptr);
        auto anim = a->animationMap->get("still").objectAs<SheetAnimation>();
        // A repeated filter works on the result of the one before, not on the original pixels;
        // otherwise the negative applied twice would not give the first colour back.
        for (int i = 0; i < c.times; ++i) a->setFilter(c.filter);
        auto sheet = anim->tilesheet->image();
        EXPECT_EQ(sheet->getPixel32(0, 0), c.opaque) << c.what;
        EXPECT_EQ(sheet->getPixel32(1, 0), 0x00123456u) << c.what;
        a->clearFilters();
        EXPECT_EQ(sheet->getPixel32(0, 0), 0xFF64320Au) << c.what;
        // The fixture's list still holds this actor, so teardown destroys it a second time and
        // destroy() has to bear being repeated.
        a->destroy();
    }
}

// A tinted animation draws with the colour flag alone, whatever blend mode is set; clearing the
// filters drops the tint and redraws at once with the blend mode.
TEST_F(ActorLifeTest, TintHoldsBackTheBlendModeUntilCleared) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    a->addAnim(1, "still", rt::Dynamic(rt::Ref<rt::Object>(platform::media::BitmapData::create(2, 2, true, 0xFF000003))),
               1, 1, 1, 0, 0, {100}, true, nullptr);
    auto anim = a->animationMap->get("still").objectAs<SheetAnimation>();
    // Moves the animation to the target's corner, so that pixel (0, 0) is covered by the picture.
    anim->x = anim->y = 0;
    // Each call paints onto a new grey background, so an earlier draw cannot add to a later one.
    auto shown = [&] {
        auto target = platform::media::BitmapData::create(2, 2, true, 0xFF101010);
        target->draw(*anim);
        return target->getPixel32(0, 0);
    };
    a->setFilter(rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Array::make({"TintFilter", 0, 0, 0, 0}))})));
    a->setBlendMode("ADD");
    EXPECT_EQ(shown(), 0xFF000003u) << "tinted: no additive blending";
    a->clearFilters();
    EXPECT_FALSE(anim->tint);
    // Additive blending now shows: blue is 10 + 03 = 13 in hex, while red and green keep the
    // background's 10.
    EXPECT_EQ(shown(), 0xFF101013u);
}

TEST_F(ActorLifeTest, EngineRegionIdsAndBoxes) {
    Engine::NO_PHYSICS = true;
    auto box = engine->createBoxRegion(100, 50, 40, 20).objectAs<Region>();
    ASSERT_TRUE(box);
    // Regions made through the engine also go into the teardown list, since the fixture destroys
    // only what it finds there.
    made.push_back(box);
    EXPECT_EQ(box->ID, 0);
    EXPECT_EQ(box->regionWidth, 40);
    EXPECT_EQ(box->getX(), 100);
    auto circle = engine->createCircularRegion(0, 0, 15).objectAs<Region>();
    made.push_back(circle);
    // The width of a circular region is its diameter, 2 * 15.
    EXPECT_EQ(circle->regionWidth, 30);
    EXPECT_EQ(circle->ID, 1);
    auto five = Region::create(engine.get(), 0, 0, rt::Dynamic(), platform::geom::Rectangle(0, 0, 1, 1));
    made.push_back(five);
    // Region::create assigns no usable ID, so one is set before addRegion(), which files the
    // region under it.
    five->ID = 5;
    engine->addRegion(five);
    // The next ID is one above the highest in use: with 0, 1 and 5 taken it is 6, and the gap from
    // 2 to 4 is not filled.
    EXPECT_EQ(engine->nextRegionID(), 6);
    engine->removeRegion(1);
    EXPECT_TRUE(circle->destroyed);
    testing::internal::CaptureStdout();
    // A destroyed region is reported in the output and counts as not containing anything, instead
    // of throwing.
    EXPECT_FALSE(engine->isInRegion(box, circle));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Region does not exist."), std::string::npos);
}

// The scene loader builds regions by name with (engine, x, y, shapes, bounds record or null).
TEST_F(ActorLifeTest, RegionByNameTakesTheLoadersArguments) {
    rt::Dynamic self{rt::Ref<rt::Object>(engine)};
    struct Case {
        rt::Dynamic bounds;
        double width, height;
    };
    // Bounds are rounded to whole pixels, 40.5 up to 41 and 20.4 down to 20. Null bounds give an
    // empty region of 0 x 0.
    const Case cases[] = {
        {rt::Dynamic(rt::AnonObject::make({{"x", 0}, {"y", 0}, {"width", 40.5}, {"height", 20.4}})), 41, 20},
        {rt::Dynamic(), 0, 0},
    };
    for (const Case& c : cases) {
        auto region = std::dynamic_pointer_cast<Region>(
            rt::createInstance("com.brevant.models.Region", {self, 10, 5, rt::Dynamic(rt::Array::make()), c.bounds}));
        ASSERT_TRUE(region);
        made.push_back(region);
        EXPECT_EQ(region->regionWidth, c.width);
        EXPECT_EQ(region->regionHeight, c.height);
        EXPECT_EQ(region->realX, 100) << "the position is in physics units";
        EXPECT_EQ(region->realY, 50);
        // Creation by name leaves the ID unset, so whoever builds the region has to assign one
        // afterwards, as the setField() call below does.
        EXPECT_EQ(region->ID, Region::UNSET_ID);
        EXPECT_EQ(region->groupID, GameModel::REGION_ID);
        rt::setField(region, "ID", 7);
        EXPECT_EQ(region->ID, 7);
    }
}

// Terrain actors are hidden by name when the scene loads.
TEST_F(ActorLifeTest, SetVisibleIsReachableByName) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    ASSERT_TRUE(a->view);
    rt::callMethod(a, "setVisible", {false});
    EXPECT_FALSE(a->view->visible);
    rt::callMethod(a, "setVisible", {true});
    EXPECT_TRUE(a->view->visible);
}

TEST_F(ActorLifeTest, ByNameConstructionTakesTheDefaults) {
    rt::Dynamic self{rt::Ref<rt::Object>(engine)};
    // Only the engine, the ID and the group are given; each later argument takes its default.
    auto plain = std::dynamic_pointer_cast<Actor>(rt::createInstance("com.brevant.models.Actor", {self, 4, 3}));
    ASSERT_TRUE(plain);
    made.push_back(plain);
    EXPECT_EQ(plain->physicsMode, 1) << "physics off turns mode 0 into 1";
    EXPECT_TRUE(plain->autoScale);
    EXPECT_EQ(plain->animationMap->keys(), (std::vector<std::string>{"recyclingDefault"}));
    // With no shape given the actor still gets a mask, but one of the plain base kind and not a
    // hitbox.
    EXPECT_EQ(rt::getField(plain, "shape").objectAs<com::brevant::models::collision::Mask>()->kind(),
              com::brevant::models::collision::Mask::Kind::Mask);
    EXPECT_EQ(plain->toString(), "[Actor 4,Unknown]");
    EXPECT_EQ(rt::callMethod(plain, "getX", {}).toNumber(), plain->getX());
    // The tile layers build their collision actor this way: the grid becomes its mask.
    auto grid = std::make_shared<Grid>(64, 32, 16, 16);
    // The arguments are matched by position, so the order and number here must follow the
    // constructor. The grid is third from the end.
    rt::Args args{self, Actor::TILE_ACTOR_ID, 1, 0, 0, 0, 64, 32, rt::Dynamic(), rt::Dynamic(rt::StringMap::make()),
                  rt::Dynamic(), rt::Dynamic(), false, true, false, false, rt::Dynamic(rt::Ref<rt::Object>(grid)), -1, true};
    auto tileActor = std::dynamic_pointer_cast<Actor>(rt::createInstance("com.brevant.models.Actor", args));
    ASSERT_TRUE(tileActor);
    made.push_back(tileActor);
    EXPECT_TRUE(tileActor->isTerrain);
    // The grid itself becomes the mask, not a copy, and its parent is set to the actor. A grid
    // therefore cannot serve two actors.
    EXPECT_EQ(tileActor->_mask, grid);
    EXPECT_EQ(tileActor->cacheWidth, 64);
    EXPECT_EQ(grid->parent(), tileActor);
    EXPECT_TRUE(tileActor->getType() == nullptr);
}

}  // namespace
