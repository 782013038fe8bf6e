/*
 * Checks the scripting interface's image functions through exact pixels, display-list positions
 * and text encodings. Small bitmaps built from ARGB values go through a static call and are read
 * back row by row. Tests that attach or animate images use the engine of ActorFixture with a new
 * HUD layer, and a tween clock that reads the fixture's now, so tween time passes when a test
 * changes now and calls Tweener::update(). The remaining tests cover the origin of BitmapWrapper
 * and the filters applied while a picture is rendered.
 */
#include <gtest/gtest.h>

#include <limits>

#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "engine/actors/ActorFixture.h"
#include "platform/display/Renderer.h"
#include "platform/media/BitmapData.h"
#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;
using platform::media::BitmapData;

namespace {

// Fills the bitmap row by row: value i goes to column i % w and row i / w, so in an image 2 wide
// the third value (i = 2) lands at (0, 1). Pixels without a value stay fully transparent.
std::shared_ptr<BitmapData> image(int w, int h, std::initializer_list<uint32_t> pixels) {
    auto b = BitmapData::create(w, h, true, 0);
    int i = 0;
    for (uint32_t p : pixels) {
        b->setPixel32(i % w, i / w, p);
        ++i;
    }
    return b;
}

// Reads in the same row order that image() writes, so the two lists match index by index.
std::vector<uint32_t> pixelsOf(const BitmapData& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
    return out;
}

std::shared_ptr<BitmapWrapper> wrapper(int w = 4, int h = 4) { return BitmapWrapper::fromImage(BitmapData::create(w, h)); }

class ScriptImagesTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        Script::resetStatics();
        if (!rt::findClass("com.brevant.behavior.Script")) com::brevant::behavior::registerBehaviorClasses();
        Engine::engine = engine;
        Script::engine = engine;
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        platform::tween::Tweener::setClock([this] { return now; });
    }
    void TearDown() override {
        // The clock function holds the address of this fixture and must be taken out before the
        // fixture is destroyed, or a later tween would read a dead object.
        platform::tween::Tweener::setClock(nullptr);
        Script::resetStatics();
        ActorFixture::TearDown();
    }
    // Tween time in milliseconds, while the tween durations passed by the tests are in seconds.
    double now = 0;
};

TEST_F(ScriptImagesTest, SubImagesCopyOrFallBack) {
    auto src = image(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    // A start inside the source keeps the size asked for and leaves white where the source has no
    // pixels. A null image, an empty size or a start outside the source gives a 1 x 1 white image
    // instead of null, which is why the resulting width is listed apart from w.
    struct Case {
        const char* what;
        std::shared_ptr<BitmapData> img;
        int x, y, w, h;
        std::vector<uint32_t> expected;
        int width;
    } cases[] = {
        {"past the edge keeps the fill", src, 0, 0, 4, 4,
         {0xFF000001, 0xFF000002, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000003, 0xFF000004, 0xFFFFFFFF, 0xFFFFFFFF,
          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
         4},
        {"inside", src, 1, 1, 1, 1, {0xFF000004}, 1},
        {"x at the width", src, 2, 0, 1, 1, {0xFFFFFFFF}, 1},
        {"negative x", src, -1, 0, 2, 2, {0xFFFFFFFF}, 1},
        {"zero width", src, 0, 0, 0, 2, {0xFFFFFFFF}, 1},
        {"null image", nullptr, 0, 0, 2, 2, {0xFFFFFFFF}, 1},
    };
    for (const auto& c : cases) {
        auto out = Script::getSubImage(c.img, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(out->width(), c.width) << c.what;
        EXPECT_EQ(pixelsOf(*out), c.expected) << c.what;
    }
}

TEST_F(ScriptImagesTest, PixelOperations) {
    using Op = std::function<void(const Script::Image&)>;
    // Two rows need a closer look. The part to clear is 5 wide from x = 1 in an image 2 wide, so
    // it is cut at the edge and a single pixel goes. The colour to swap is given as 0x7FFF0000,
    // but its alpha is ignored: it matches the opaque 0xFFFF0000 and leaves the half-transparent
    // 0x80FF0000 alone.
    struct Case {
        const char* what;
        Op op;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"fill ignores the colour's alpha", [](auto& i) { Script::fillImage(i, 0x12345678); },
         {0xFF345678, 0xFF345678, 0xFF345678, 0xFF345678}},
        {"clear", [](auto& i) { Script::clearImage(i); }, {0, 0, 0, 0}},
        {"clear a part", [](auto& i) { Script::clearImagePartially(i, 1, 0, 5, 1); },
         {0xFFFF0000, 0, 0x80FF0000, 0xFF00FF00}},
        {"swap only the exact opaque colour", [](auto& i) { Script::imageSwapColor(i, 0x7FFF0000, 0x0000FF); },
         {0xFF0000FF, 0xFF0000FF, 0x80FF0000, 0xFF00FF00}},
        {"set pixel keeps alpha", [](auto& i) { Script::imageSetPixel(i, 0, 1, 0x123456); },
         {0xFFFF0000, 0xFFFF0000, 0x80123456, 0xFF00FF00}},
        {"flip horizontally", [](auto& i) { Script::flipImageHorizontal(i); },
         {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0x80FF0000}},
        {"flip vertically", [](auto& i) { Script::flipImageVertical(i); },
         {0x80FF0000, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        // The operations change the image in place, so each one starts from a new copy: two opaque
        // reds above a half-transparent red and an opaque green.
        auto img = image(2, 2, {0xFFFF0000, 0xFFFF0000, 0x80FF0000, 0xFF00FF00});
        c.op(img);
        EXPECT_EQ(pixelsOf(*img), c.expected) << c.what;
    }
    auto img = image(2, 2, {0xFFFF0000, 0xFFFF0000, 0x80FF0000, 0xFF00FF00});
    // The colour comes back without its alpha, 0xFF00FF00 as 0x00FF00. A null image reads as 0,
    // which a script cannot tell from black.
    EXPECT_EQ(Script::imageGetPixel(img, 1, 1), 0x00FF00);
    EXPECT_EQ(Script::imageGetPixel(nullptr, 1, 1), 0);

    // At scale 2 one script pixel covers a block of 2 x 2 bitmap pixels, so (1, 1) fills columns 2
    // and 3 of rows 2 and 3.
    Engine::SCALE = 2;
    auto big = BitmapData::create(4, 4, true, 0xFF000000);
    Script::imageSetPixel(big, 1, 1, 0xFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(big->getPixel(x, y), (x >= 2 && y >= 2) ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST_F(ScriptImagesTest, DrawingAndMasks) {
    auto dest = image(2, 1, {0xFF0000FF, 0xFF0000FF});
    Script::drawImageOnImage(image(1, 1, {0x80FF0000}), dest, 1, 0, rt::Dynamic());
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFF0000FFu);
    // Alpha 0x80 is 128 of 255, so the red comes to about 128 and the blue below keeps about 255 -
    // 128 = 127. The tolerance of 2 allows for different rounding in the blend.
    uint32_t merged = dest->getPixel32(1, 0);
    EXPECT_EQ(merged >> 24, 0xFFu);
    EXPECT_NEAR(int((merged >> 16) & 255), 128, 2);
    EXPECT_NEAR(int(merged & 255), 127, 2);

    auto img = image(2, 1, {0xFF112233, 0xFF445566});
    // The mask is one opaque pixel placed at x = 1, so the second pixel loses both its colour and
    // its alpha while the first is not touched.
    Script::clearImageUsingMask(img, image(1, 1, {0xFF000000}), 1, 0);
    EXPECT_EQ(pixelsOf(*img), (std::vector<uint32_t>{0xFF112233, 0}));

    img = image(2, 1, {0xFF112233, 0xFF445566});
    // Under the mask the pixel takes over the mask's alpha, 0xFF becoming 0x40, and keeps its
    // colour. The pixel the mask does not cover stays as it was instead of being cleared.
    Script::retainImageUsingMask(img, image(1, 1, {0x40000000}), 0, 0);
    EXPECT_EQ(pixelsOf(*img), (std::vector<uint32_t>{0x40112233, 0xFF445566}));
}

// A fully opaque 3 x 5 mask over a 4 x 4 image: only what it covers is cleared, wherever the
// script puts it, the ends of the int range included.
TEST_F(ScriptImagesTest, ClearingUsingAMaskTakesOnlyWhatItCovers) {
    // At (-1, -3) the mask spans x from -1 to 1 and y from -3 to 1, which leaves columns 0 and 1
    // of rows 0 and 1 to clear. At the largest int, x plus the mask's width of 3 no longer fits in
    // an int, and the expected result is still that nothing is cleared.
    struct Case {
        int x, y;
        int left, top, right, bottom;  // the cleared pixels, right and bottom excluded
    };
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const Case cases[] = {{2, 2, 2, 2, 4, 4},       {-1, -3, 0, 0, 2, 2},       {most, most, 0, 0, 0, 0},
                          {least, least, 0, 0, 0, 0}, {most, 0, 0, 0, 0, 0},    {0, least, 0, 0, 0, 0}};
    const uint32_t kept = 0xFF112233;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto img = BitmapData::create(4, 4, true, kept);
        Script::clearImageUsingMask(img, BitmapData::create(3, 5, true, 0xFF000000), c.x, c.y);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool cleared = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                EXPECT_EQ(img->getPixel32(x, y), cleared ? 0u : kept) << x << "," << y;
            }
    }
}

TEST_F(ScriptImagesTest, OrderingOnALayer) {
    auto layer = engine->hudLayer;
    auto a = wrapper(), b = wrapper(), c = wrapper();
    // An image that is on no layer yet answers -1, the same as a null image.
    EXPECT_EQ(Script::getOrderForImage(a), -1);
    EXPECT_EQ(Script::getOrderForImage(nullptr), -1);
    // Attached in turn to an empty layer, a, b and c start at 0, 1 and 2.
    for (auto& w : {a, b, c}) Script::attachImageToHUD(w, 0, 0);
    Script::bringImageBack(a);  // already at 0: -1 is refused
    EXPECT_EQ(Script::getOrderForImage(a), 0);
    // Taking a to the top lets the others move down: b is at 0, c at 1 and a at 2.
    Script::bringImagetoFront(a);
    EXPECT_EQ(Script::getOrderForImage(a), 2);
    // Already on top: index 3 would be past the last child, so the order stays the same.
    Script::bringImageForward(a);
    EXPECT_EQ(Script::getOrderForImage(a), 2);
    // The order is now c, b, a.
    Script::bringImageToBack(c);
    EXPECT_EQ(layer->getChildIndex(c), 0);
    // With three children 7 is out of range and the request is ignored. Were it cut to the last
    // place, b would end up at 2.
    Script::setOrderForImage(b, 7);
    EXPECT_EQ(Script::getOrderForImage(b), 1);
    Script::removeImage(b);
    EXPECT_EQ(layer->numChildren(), 2);
    EXPECT_EQ(Script::getOrderForImage(b), -1);
}

TEST_F(ScriptImagesTest, AttachingToTheHudAndToActors) {
    Engine::SCALE = 2;
    auto hud = wrapper();
    // HUD positions are given in script units and multiplied by the scale, so (3, 4) becomes (6,
    // 8).
    Script::attachImageToHUD(hud, 3, 4);
    EXPECT_EQ(hud->parent(), engine->hudLayer);
    EXPECT_DOUBLE_EQ(hud->x, 6);
    EXPECT_DOUBLE_EQ(hud->y, 8);

    Engine::SCALE = 1;
    auto actorRef = actor(1, 3, 0, 0, 20, 10);
    rt::Dynamic a{rt::Ref<rt::Object>(actorRef)};
    auto back = wrapper(), front = wrapper(), middle = wrapper();
    int before = actorRef->view->numChildren();
    Script::attachImageToActor(front, a, 5, 6, Script::FRONT);
    Script::attachImageToActor(middle, a, 0, 0, Script::MIDDLE);
    // Putting this one at index 0 moves everything else up by one, so front goes from before to
    // before + 1. Middle was attached after front and sits one above it.
    Script::attachImageToActor(back, a, 0, 0, Script::BACK);
    EXPECT_EQ(actorRef->view->getChildIndex(back), 0);
    EXPECT_EQ(actorRef->view->getChildIndex(front), before + 1);
    EXPECT_EQ(actorRef->view->getChildIndex(middle), before + 2);
    // Relative to the actor's top-left corner, the view's origin being its centre.
    EXPECT_DOUBLE_EQ(front->imgX, 5 - 10);
    EXPECT_DOUBLE_EQ(front->imgY, 6 - 5);
    EXPECT_EQ(actorRef->attachedImages->length(), 3);
    // Removing has to undo both sides of attaching: the entry in the actor's list and the place in
    // its view.
    Script::removeImage(middle);
    EXPECT_EQ(actorRef->attachedImages->length(), 2);
    EXPECT_FALSE(middle->parent());
}

TEST_F(ScriptImagesTest, TweensMoveFromWhereTheImageIs) {
    auto img = wrapper();
    Script::attachImageToHUD(img, 0, 0);
    Script::moveImageBy(img, 100, 0, 1, rt::Dynamic());
    // Half of the 1 second has passed, and with no easing named that gives half of the distance,
    // 50 of 100.
    now = 500;
    platform::tween::Tweener::update();
    EXPECT_NEAR(img->imgX, 50, 1e-9);
    EXPECT_NEAR(img->x, 50, 1e-9);
    // The new move starts from the current 50 and takes the place of the unfinished one. If the
    // first kept running, the image would not stop at 50 + 10 = 60.
    Script::moveImageBy(img, 10, 0, 1, rt::Dynamic());
    now = 1500;
    platform::tween::Tweener::update();
    EXPECT_NEAR(img->imgX, 60, 1e-9);

    Script::fadeImageTo(img, 0.25, 1, rt::Dynamic("quadIn"));
    Script::spinImageBy(img, 90, 1, rt::Dynamic());
    Script::growImageTo(img, 2, 3, 1, rt::Dynamic());
    // The three tweens started at 1500 and last 1 second, so 3000 is past their end at 2500. The
    // easing therefore plays no part in the final values.
    now = 3000;
    platform::tween::Tweener::update();
    EXPECT_DOUBLE_EQ(img->alpha, 0.25);
    EXPECT_DOUBLE_EQ(img->rotation, 90);
    EXPECT_DOUBLE_EQ(img->scaleX, 2);
    EXPECT_DOUBLE_EQ(img->scaleY, 3);
}

TEST_F(ScriptImagesTest, EncodingsAndFilters) {
    // One, two and three bytes cover the three ways a group can end: two padding signs, one, or
    // none. The last case has a zero byte in the middle, so its length is passed along; without it
    // the string would end at that byte.
    struct Case {
        std::string bytes, text;
    } cases[] = {{"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"", ""}, {std::string("\xff\0\x10", 3), "/wAQ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Script::toBase64(c.bytes), c.text);
        EXPECT_EQ(Script::fromBase64(c.text), c.bytes) << c.text;
    }
    // An alphabet cut short by name is refused with a clear error, not read past its end.
    const rt::Class* script = rt::findClass("com.brevant.behavior.Script");
    // The alphabet is a static that the test replaces, so it is kept here and put back before
    // anything else is encoded.
    const std::string alphabet = Script::BASE_64_ENCODINGS;
    ASSERT_TRUE(rt::setStatic(*script, "BASE_64_ENCODINGS", "AB"));
    try {
        rt::callStatic(*script, "toBase64", {"abc"});
        ADD_FAILURE() << "encoded with a two-letter alphabet";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Base-64 alphabet needs 64 characters, has 2");
    }
    Script::BASE_64_ENCODINGS = alphabet;

    EXPECT_EQ(Script::convertToPseudoUnicode("abc"), "abc");
    // ASCII passes through, and any other character becomes ~x with four hex digits. The bytes C3
    // A9 carry the bits 3 and 0x29, and (3 << 6) + 0x29 = 0xE9.
    EXPECT_EQ(Script::convertToPseudoUnicode("caf\xC3\xA9!"), "caf~x00E9!");
    // Three bytes carry 2, 2 and 0x2C: 0x2000 + 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(Script::convertToPseudoUnicode("\xE2\x82\xAC"), "~x20AC");
    // A continuation byte with no lead byte before it is not refused; it just loses its top bit,
    // 0x9F becoming 0x1F.
    EXPECT_EQ(Script::convertToPseudoUnicode("\x9F"), "~x001F");
    // A lead byte of eight 1 bits keeps none of its own bits, only those of what follows it.
    EXPECT_EQ(Script::convertToPseudoUnicode("\xFF\x81"), "~x0001");
    // The sequence ends at z, which is not a continuation byte and is copied as an ordinary
    // character.
    EXPECT_EQ(Script::convertToPseudoUnicode("\xFE\x81z"), "~x0001z");

    auto img = image(2, 1, {0x80112233, 0xFFFFFFFF});
    std::string text = Script::imageToText(img);
    // The text holds the width, the height and then the pixels in base 64. Two pixels of four
    // bytes each make the 8 bytes checked below.
    EXPECT_EQ(text.substr(0, 4), "2;1;");
    EXPECT_EQ(Script::fromBase64(text.substr(4)).size(), 8u);
    EXPECT_EQ(pixelsOf(*Script::imageFromText(text)), pixelsOf(*img));

    // A filter is a plain list with its kind first and its numbers after it. The colour 0xFF8000
    // is split into 255, 128 and 0, and the second argument follows unchanged.
    auto tint = Script::createTintFilter(0xFF8000, 1);
    EXPECT_EQ(tint->length(), 5);
    EXPECT_EQ(tint->get(0), rt::Dynamic("TintFilter"));
    EXPECT_EQ(tint->get(1), rt::Dynamic(255));
    EXPECT_EQ(tint->get(2), rt::Dynamic(128));
    EXPECT_EQ(tint->get(3), rt::Dynamic(0));
    EXPECT_EQ(tint->get(4), rt::Dynamic(1));
    // The 20 values are four rows of five, for red, green, blue and alpha; the fifth value in a
    // row is added to the channel. Brightness 20 adds 20 percent of 255, which is 51. Saturation
    // 100 and hue 0 both give the identity matrix, so they leave a picture as it is.
    struct Matrix {
        rt::Ref<rt::Array> filter;
        const char* kind;
        std::vector<double> values;
    } matrices[] = {
        {Script::createSaturationFilter(100), "SaturationFilter",
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {Script::createBrightnessFilter(20), "BrightnessFilter",
         {1, 0, 0, 0, 51, 0, 1, 0, 0, 51, 0, 0, 1, 0, 51, 0, 0, 0, 1, 0}},
        {Script::createHueFilter(0), "HueFilter", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {Script::createSepiaFilter(), "SepiaFilter",
         {0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& m : matrices) {
        // The kind and 20 values. A shorter list has to stop the test here, because the loop reads
        // up to index 20.
        ASSERT_EQ(m.filter->length(), 21) << m.kind;
        EXPECT_EQ(m.filter->get(0), rt::Dynamic(m.kind));
        for (int i = 0; i < 20; ++i) EXPECT_NEAR(m.filter->get(i + 1).toNumber(), m.values[i], 1e-9) << m.kind << " " << i;
    }
    auto cls = rt::findClass("com.brevant.behavior.Script");
    ASSERT_TRUE(cls);
    // The second argument is left out, and the call by name has to fill in its default of 1.
    auto byName = rt::callStatic(*cls, "createTintFilter", {0xFF8000}).array();
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->get(4), rt::Dynamic(1.0));
}

TEST(BitmapWrapperTest, OriginMovesTheContainerNotThePicture) {
    auto w = wrapper();
    // The container moves by the origin and the inner picture by the opposite amount, so the
    // picture is still drawn in the same place.
    w->setOrigin(10, 5);
    EXPECT_DOUBLE_EQ(w->x, 10);
    EXPECT_DOUBLE_EQ(w->y, 5);
    EXPECT_DOUBLE_EQ(w->img->x, -10);
    EXPECT_DOUBLE_EQ(w->img->y, -5);
    // The same origin set again must not be added a second time, which would put x at 20.
    w->setOrigin(10, 5);
    EXPECT_DOUBLE_EQ(w->x, 10);
    // The container's position is the picture's position plus the origin: 0 + 10 = 10 here, and 3
    // + 5 = 8 for y below.
    w->set_imgX(0);
    EXPECT_DOUBLE_EQ(w->x, 10);
    w->set_imgY(3);
    EXPECT_DOUBLE_EQ(w->y, 8);
    w->set_smoothing(true);
    EXPECT_TRUE(w->img->smoothing);
    // Rotating about a centred origin keeps the picture's centre in place.
    auto pic = BitmapWrapper::fromImage(BitmapData::create(4, 2, true, 0xFFFFFFFF));
    pic->setOrigin(2, 1);
    pic->rotation = 90;
    auto frame = BitmapData::create(8, 8, true, 0);
    pic->x = 4;
    pic->y = 4;
    auto m = pic->matrix();
    // Unrotated, the 4 x 2 picture around (4, 4) would cover columns 2 to 5 and rows 3 to 4.
    // Turned by 90 degrees it covers columns 3 to 4 and rows 2 to 5, so (4, 2) is now filled and
    // (2, 4) is empty.
    frame->draw(*pic, &m);
    EXPECT_EQ(frame->getPixel32(4, 5) >> 24, 0xFFu);
    EXPECT_EQ(frame->getPixel32(4, 2) >> 24, 0xFFu);
    EXPECT_EQ(frame->getPixel32(2, 4) >> 24, 0u);
}

}  // namespace

namespace {

// An image instance draws through its colour-matrix filters, in order, and the
// scripting interface's clear gives back the plain picture; the other two keep them.
TEST_F(ScriptImagesTest, InstanceFiltersRecolourTheDrawnPicture) {
    // The filters are set by property name below, which relies on the class being registered.
    rt::registerClass<BitmapWrapper>();
    auto instance = BitmapWrapper::fromImage(image(2, 1, {0xFFFF0000, 0x00000000}));
    auto holder = std::make_shared<platform::display::Sprite>();
    holder->addChild(instance);
    // Draws on opaque black, so a transparent pixel shows up as 0xFF000000 and any colour a filter
    // gave it would be noticed.
    auto draw = [&] {
        auto frame = BitmapData::create(2, 1, true, 0xFF000000);
        platform::display::Renderer::render(*holder, *frame, platform::geom::Matrix(), nullptr,
                                            platform::media::BlendMode::NORMAL, nullptr, false);
        return pixelsOf(*frame);
    };
    // Each colour channel becomes 255 minus itself, and alpha is kept.
    const std::vector<double> negative{-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0};
    auto negativeList = rt::Array::make();
    for (double v : negative) negativeList->push(v);
    auto brightness = Script::createBrightnessFilter(20);  // kind name, then the matrix
    // The list mixes a bare matrix, a matrix with its kind in front and the number 5. The last is
    // no filter and is left out, so two remain.
    rt::setProperty(rt::Dynamic(rt::Ref<rt::Object>(instance)), "filters",
                    rt::Array::make({rt::Dynamic(negativeList), rt::Dynamic(brightness), rt::Dynamic(5)}));
    // The result depends on the order: red (255, 0, 0) turns into (0, 255, 255) and then (51, 255,
    // 255). With the brightness first it would be (255, 51, 51) and then (0, 204, 204).
    ASSERT_EQ(instance->filters.size(), 2u);
    // Red turns cyan, then 51 brighter in each channel (clamped); the transparent pixel stays untouched.
    EXPECT_EQ(draw(), (std::vector<uint32_t>{0xFF33FFFF, 0xFF000000}));
    Script::setFilterForImage(rt::Dynamic(rt::Ref<rt::Object>(instance)), rt::Dynamic(brightness));
    EXPECT_EQ(instance->filters.size(), 2u);
    Script::clearFiltersForImage(instance);
    EXPECT_EQ(draw(), (std::vector<uint32_t>{0xFFFF0000, 0xFF000000}));
    auto cls = rt::findClass("com.brevant.behavior.Script");
    ASSERT_TRUE(cls);
    // A script may pass an image it never created, so null has to be accepted quietly.
    EXPECT_NO_THROW(rt::callStatic(*cls, "clearFiltersForImage", {rt::Dynamic()}));
}

}  // namespace
