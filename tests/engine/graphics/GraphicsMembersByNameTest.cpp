/*
 * Checks that the graphics classes can be used by name through the runtime's reflection. Each test
 * registers the engine classes first, because a lookup by name finds only what has been
 * registered. Two tests hand expected names to shared helpers, one for the members each class must
 * offer and one for the order of its fields. The others go further and use what they look up: they
 * run an animation through its interface, read the font registry as a map and call a draw method
 * with an unsuitable target. When a member is added, renamed or moved in one of these classes, the
 * lists here have to follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/brevant/EngineClasses.h"
#include "com/brevant/graphics/AbstractAnimation.h"
#include "com/brevant/graphics/BitmapAnimation.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "MemberTable.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

namespace {

using com::brevant::graphics::BitmapAnimation;
using com::brevant::graphics::SheetAnimation;
using platform::media::BitmapData;

// The operations of the animation interface. Both animation classes are checked against the same
// list, so an operation added here is demanded of the interface and of each kind.
const std::vector<std::string> ANIMATION_OPERATIONS = {
    "update", "getCurrentFrame", "getNumFrames", "setFrame", "isFinished", "reset", "needsBitmapUpdate",
    "updateBitmap", "draw", "getFrameDurations", "setFrameDurations", "setFrameDuration", "getCurrentImage"};

// What every transition must offer, whichever class it is. The first four are the state fields,
// which also open SlideTransition's field order further down; the rest are operations. Each
// transition's table adds its own names to these.
const std::vector<std::string> TRANSITION_MEMBERS = {
    "duration", "direction", "active", "complete", "start", "reset", "stop", "deactivate", "cleanup",
    "isActive", "isComplete", "update", "draw", "getDuration"};

// The members each shader model must offer. Shader and PostProcess don't use this list, as they
// have tables of their own with quite different members.
const std::vector<std::string> SHADER_MEMBERS = {"model", "setProperty", "getProperty", "tweenProperty",
                                                 "enable", "disable", "setTimeScale", "combine"};

// Takes the first list by value, so the shared constant behind it stays as it is and can be
// extended again for the next class. The extra names go at the end in the order given. For
// example, SHADER_MEMBERS with "setHue" gives its eight names and then setHue.
std::vector<std::string> membersPlus(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

// Turns "SlideTransition" into "com.brevant.graphics.transitions.SlideTransition", the full name
// under which the class is looked up.
std::string transitionClass(const char* kind) { return std::string("com.brevant.graphics.transitions.") + kind; }

TEST(GraphicsMembersByNameTest, EveryListedMemberResolves) {
    // Has to run before the tables are checked, or none of the class names would be found.
    com::brevant::registerEngineClasses();
    // Each entry gives a class name, then the members of its instances, then those of the class
    // itself, such as G's fontCache or the directions of SlideTransition. The last list may be
    // left out. BlendModes, DefaultFontGenerator and TextAlign have an empty middle list because
    // nothing is expected of their instances. Properties appear together with their accessors, for
    // example text with get_text and set_text in Label, since a caller may use either form. Names
    // that begin with an underscore are listed too, as they can be reached by name like the
    // others.
    std::vector<wgtest::MemberTable> tables = {
        {"com.brevant.graphics.G",
         {"defaultFont", "graphics", "canvas", "x", "y", "scaleX", "scaleY", "alpha", "blendMode", "strokeSize",
          "fillColor", "strokeColor", "font", "fontData", "mtx", "rect", "rect2", "point", "point2", "data",
          "drawPoly", "pointCounter", "firstX", "firstY", "drawActor", "actor", "drawData",
          "resetGraphicsSettings", "setFont", "startGraphics", "endGraphics", "translate", "moveTo",
          "translateToScreen", "translateToActor", "drawString", "drawLine", "fillPixel", "drawRect", "fillRect",
          "drawRoundRect", "fillRoundRect", "drawCircle", "fillCircle", "beginFillPolygon", "endDrawingPolygon",
          "beginDrawPolygon", "addPointToPolygon", "drawImage", "toARGB", "resetFont"},
         {"fontCache"}},
        {"com.brevant.graphics.BitmapWrapper",
         {"img", "offsetX", "offsetY", "smoothing", "imgX", "imgY", "set_imgX", "get_imgX", "set_imgY", "get_imgY",
          "set_smoothing", "get_smoothing", "setOrigin"}},
        {"com.brevant.graphics.AbstractAnimation", ANIMATION_OPERATIONS},
        {"com.brevant.graphics.SheetAnimation",
         membersPlus(ANIMATION_OPERATIONS,
              {"tint", "redValue", "greenValue", "blueValue", "blendName", "frameIndex", "looping", "timer",
               "finished", "needsUpdate", "framesAcross", "frameWidth", "frameHeight", "tilesheet", "durations",
               "individualDurations", "numFrames", "data", "model", "getBitmap"})},
        {"com.brevant.graphics.BitmapAnimation",
         membersPlus(ANIMATION_OPERATIONS,
              {"model", "frameIndex", "looping", "timer", "sheet", "durations", "individualDurations", "numFrames",
               "across", "down", "frameWidth", "frameHeight", "region", "pt", "finished", "needsUpdate"})},
        {"com.brevant.graphics.transitions.Transition", TRANSITION_MEMBERS, {"IN", "OUT", "THROUGH"}},
        {"com.brevant.graphics.transitions.FadeOutTransition", membersPlus(TRANSITION_MEMBERS, {"color", "rect"})},
        {"com.brevant.graphics.transitions.FadeInTransition", membersPlus(TRANSITION_MEMBERS, {"color", "rect"})},
        {"com.brevant.graphics.transitions.CrossfadeTransition",
         membersPlus(TRANSITION_MEMBERS, {"oldImg", "bitmap", "rect"})},
        {"com.brevant.graphics.transitions.SlideTransition",
         membersPlus(TRANSITION_MEMBERS, {"sceneSpr", "sceneCol", "oldBitmap", "newBitmap", "drawBitmap", "graphics",
                                   "oldSceneMatrix", "newSceneMatrix", "tx", "ty", "rect"}),
         {"SLIDE_UP", "SLIDE_DOWN", "SLIDE_LEFT", "SLIDE_RIGHT"}},
        {"com.brevant.graphics.transitions.RectangleTransition",
         membersPlus(TRANSITION_MEMBERS, {"rectangleImg", "graphics", "color", "width", "height", "beginWidth",
                                   "endWidth", "beginHeight", "endHeight", "rect"})},
        {"com.brevant.graphics.transitions.CircleTransition",
         membersPlus(TRANSITION_MEMBERS, {"color", "radius", "beginRadius", "endRadius", "circleImg", "s"})},
        {"com.brevant.graphics.transitions.BlindsTransition",
         membersPlus(TRANSITION_MEMBERS, {"color", "numBlinds", "blindWidth", "beginBlindWidth", "endBlindWidth",
                                   "blindRect", "rect", "graphics"})},
        {"com.brevant.graphics.transitions.PixelizeTransition",
         membersPlus(TRANSITION_MEMBERS, {"pixelSize", "beginPixelSize", "endPixelSize", "rect", "graphics", "srcImg",
                                   "c", "r", "xOverflow", "yOverflow", "pixelRect", "halfSize"})},
        {"com.brevant.graphics.transitions.BubblesTransition",
         membersPlus(TRANSITION_MEMBERS, {"color", "numBubbles", "radius", "beginRadius", "endRadius", "rect",
                                   "graphics", "drawBitmap", "bubblePositions", "bubbleRect", "screenWidth",
                                   "screenHeight"})},
        {"com.brevant.graphics.BlendModes", {}, {"stringBlendMap", "get"}},
        {"com.brevant.graphics.shaders.Shader", {"program", "compile", "attribute", "uniform", "bind"}},
        {"com.brevant.graphics.shaders.PostProcess",
         {"to", "framebuffer", "renderbuffer", "texture", "fullScreenShader", "buffer", "renderTo",
          "defaultFramebuffer", "time", "timeScale", "vertexSlot", "texCoordSlot", "imageUniform",
          "resolutionUniform", "resolutionUsUniform", "timeUniform", "uniforms", "render", "setUniform",
          "getUniform", "tweenUniform", "set_to", "enable", "rebuild", "createRenderbuffer", "createTexture",
          "capture"},
         {"vertexShader", "vertices", "get_vertices"}},
        {"com.brevant.graphics.shaders.BasicShader", SHADER_MEMBERS},
        {"com.brevant.graphics.shaders.TintShader", membersPlus(SHADER_MEMBERS, {"setAmount", "setColor"})},
        {"com.brevant.graphics.shaders.SharpenShader", membersPlus(SHADER_MEMBERS, {"setAmount"})},
        {"com.brevant.graphics.shaders.ScanlineShader", membersPlus(SHADER_MEMBERS, {"setScale"})},
        {"com.brevant.graphics.shaders.HueShader", membersPlus(SHADER_MEMBERS, {"setHue"})},
        {"com.brevant.graphics.shaders.GrainShader",
         membersPlus(SHADER_MEMBERS, {"enableColor", "disableColor", "setGrainAmount", "setColorAmount", "setGrainSize",
                               "setLuminance"})},
        {"com.brevant.graphics.shaders.CSBShader",
         membersPlus(SHADER_MEMBERS, {"setContrast", "setBrightness", "setSaturation"}),
         {"create"}},
        {"com.brevant.graphics.shaders.BlurShader",
         membersPlus(SHADER_MEMBERS, {"setRadius", "setDirectionX", "setDirectionY"})},
        {"com.brevant.graphics.fonts.FontSymbol", {"xoffset", "yoffset", "xadvance", "tileID"}},
        {"com.brevant.graphics.fonts.BitmapFont",
         {"_glyphs", "_num_letters", "_tileSheet", "_glyphString", "_maxHeight", "_point", "numLetters",
          "loadPixelizer", "loadAngelCode", "reset", "prepareBitmapData", "dispose", "setGlyph", "render",
          "toARGB", "drawText", "getTextWidth", "getFontHeight", "get_numLetters", "containsCharacter"},
         {"_storedFonts", "ZERO_POINT", "_flags", "skipFlags", "store", "fetch"}},
        {"com.brevant.graphics.fonts.DefaultFontGenerator", {}, {"fontData", "generateAndStoreDefaultFont"}},
        {"com.brevant.graphics.fonts.TextAlign", {}, {"LEFT", "RIGHT", "CENTER"}},
        {"com.brevant.graphics.fonts.Label",
         {"_font", "_text", "_color", "_useColor", "_outline", "_outlineColor", "_shadow", "_shadowColor",
          "_background", "_backgroundColor", "_alignment", "_padding", "_lineSpacing", "_letterSpacing",
          "_fontScale", "_autoUpperCase", "_wordWrap", "_fixedWidth", "_pendingTextChange", "_fieldWidth",
          "_multiLine", "_alpha", "_drawData", "canvas", "text", "background", "backgroundColor", "shadow",
          "shadowColor", "padding", "color", "useColor", "alignment", "multiLine", "outline", "outlineColor",
          "font", "lineSpacing", "fontScale", "letterSpacing", "autoUpperCase", "wordWrap", "fixedWidth",
          "destroy", "get_text", "set_text", "updateBitmapData", "update", "get_background", "set_background",
          "get_backgroundColor", "set_backgroundColor", "get_shadow", "set_shadow", "get_shadowColor",
          "set_shadowColor", "get_padding", "set_padding", "get_color", "set_color", "get_useColor",
          "set_useColor", "setWidth", "get_alignment", "set_alignment", "get_multiLine", "set_multiLine",
          "get_outline", "set_outline", "get_outlineColor", "set_outlineColor", "get_font", "set_font",
          "get_lineSpacing", "set_lineSpacing", "setAlpha", "getAlpha", "get_fontScale", "set_fontScale",
          "get_letterSpacing", "set_letterSpacing", "get_autoUpperCase", "set_autoUpperCase", "get_wordWrap",
          "set_wordWrap", "get_fixedWidth", "set_fixedWidth", "updateGlyphs"}},
        {"com.brevant.graphics.BitmapFont",
         {"align", "multiLine", "autoUpperCase", "customSpacingX", "customSpacingY", "_text", "text", "fontSet",
          "offsetX", "offsetY", "characterWidth", "characterHeight", "characterSpacingX", "characterSpacingY",
          "characterPerRow", "grabData", "set_text", "get_text", "setText", "buildBitmapFontText", "getCharacter",
          "pasteLine", "getLongestLine", "removeUnsupportedCharacters"},
         {"ALIGN_LEFT", "ALIGN_RIGHT", "ALIGN_CENTER", "TEXT_SET1", "TEXT_SET2", "TEXT_SET25", "TEXT_SET3",
          "TEXT_SET4", "TEXT_SET5", "TEXT_SET6", "TEXT_SET7", "TEXT_SET8", "TEXT_SET9", "TEXT_SET10",
          "TEXT_SET11"}},
    };
    // These shaders add nothing of their own to the common members, so they share one list instead
    // of a table each. A shader that gains a setter has to move up into the tables with
    // membersPlus, as TintShader does with setAmount and setColor.
    for (const char* kind :
         {"com.brevant.graphics.shaders.SepiaShader", "com.brevant.graphics.shaders.InvertShader",
          "com.brevant.graphics.shaders.InlineShader", "com.brevant.graphics.shaders.GrayscaleShader",
          "com.brevant.graphics.shaders.ExternalShader", "com.brevant.graphics.shaders.BloomShader"})
        tables.push_back({kind, SHADER_MEMBERS});
    // Runs once, after the loop has added the last tables; a table pushed later would go
    // unchecked.
    wgtest::expectMembers(tables);
}

// Presence is the concern of the test above. Here the same names could all resolve and the test
// would still fail if two fields had changed places.
TEST(GraphicsMembersByNameTest, FieldsKeepTheirDeclarationOrder) {
    com::brevant::registerEngineClasses();
    // The same names, in the same order, open G's entry in the member tables. A new field of G
    // therefore belongs at the matching place in both lists.
    wgtest::expectFieldOrder("com.brevant.graphics.G",
                             {"defaultFont", "graphics", "canvas", "x", "y", "scaleX", "scaleY", "alpha",
                              "blendMode", "strokeSize", "fillColor", "strokeColor", "font", "fontData",
                              "mtx", "rect", "rect2", "point", "point2", "data", "drawPoly",
                              "pointCounter", "firstX", "firstY", "drawActor", "actor", "drawData"});
    // Starts with the four state fields common to all transitions and goes on with the class's
    // own, so it also fixes that the inherited fields come first.
    wgtest::expectFieldOrder(transitionClass("SlideTransition"),
                             {"duration", "direction", "active", "complete", "sceneSpr", "sceneCol",
                              "oldBitmap", "newBitmap", "drawBitmap", "graphics", "oldSceneMatrix",
                              "newSceneMatrix", "tx", "ty", "rect"});
    // Names only the fields that PixelizeTransition adds and leaves out the four common ones,
    // unlike the list for SlideTransition.
    wgtest::expectFieldOrder(transitionClass("PixelizeTransition"),
                             {"pixelSize", "beginPixelSize", "endPixelSize", "rect", "graphics", "srcImg",
                              "c", "r", "xOverflow", "yOverflow", "pixelRect", "halfSize"});
    wgtest::expectFieldOrder(transitionClass("BubblesTransition"),
                             {"color", "numBubbles", "radius", "beginRadius", "endRadius", "rect",
                              "graphics", "drawBitmap", "bubblePositions", "bubbleRect", "screenWidth",
                              "screenHeight"});
    // Covers the stored fields only. The table also lists numLetters, which is read through
    // get_numLetters and is not expected among these.
    wgtest::expectFieldOrder("com.brevant.graphics.fonts.BitmapFont",
                             {"_glyphs", "_num_letters", "_tileSheet", "_glyphString", "_maxHeight",
                              "_point"});
    // Only part of the fields: numFrames, timer and others from the member table are not named
    // here, so this list says nothing about where they stand.
    wgtest::expectFieldOrder("com.brevant.graphics.SheetAnimation",
                             {"frameWidth", "frameHeight", "tilesheet", "durations"});
    // Again a part of the fields. Those named run from the frame's size to the two flags, while
    // model, timer and sheet are left out.
    wgtest::expectFieldOrder("com.brevant.graphics.BitmapAnimation",
                             {"frameWidth", "frameHeight", "region", "pt", "finished", "needsUpdate"});
}

// Both animation kinds are handed out as the interface: a value of either is
// an instance of it, and its operations run the kind's own code by name.
TEST(GraphicsMembersByNameTest, AnimationsAreInstancesOfTheInterface) {
    com::brevant::registerEngineClasses();
    const rt::Class* iface = rt::findClass("com.brevant.graphics.AbstractAnimation");
    // Stops here if the interface is not registered, because the checks below use the pointer.
    ASSERT_TRUE(iface);
    for (const char* kind : {"com.brevant.graphics.SheetAnimation", "com.brevant.graphics.BitmapAnimation"})
        EXPECT_TRUE(rt::findClass(kind)->isA(iface)) << kind;

    // Three frames of 100 ms in rows of two: through the interface, frame 2 is
    // set, 150 ms pass and the looping animation is back on frame 0.
    auto anim = BitmapAnimation::create(BitmapData::create(8, 8), 3, 2, 2,
                                        SheetAnimation::durationList({100, 100, 100}), true, nullptr);
    // Wraps the animation the way it is handed out, as a value typed by the interface and no
    // longer by its class. The variable anim still points to the same object, so its fields can be
    // compared with what the calls do.
    rt::Dynamic value = com::brevant::graphics::AbstractAnimation::valueOf(anim);
    ASSERT_TRUE(rt::instanceOf(value, iface));
    // Finds the operation on the interface's class, not on BitmapAnimation's, and calls it on the
    // object inside the value. The interface's entry therefore has to reach the code of the actual
    // kind, or the results below would not match the animation that was created.
    auto call = [&](const char* op, const rt::Args& args) {
        return iface->findMethod(op)->call(*value.object(), args);
    };
    EXPECT_EQ(call("getNumFrames", {}), rt::Dynamic(3));
    // Frame 2 is the last of the three, so the next step forward has to wrap around.
    call("setFrame", {2});
    // Frame 2 lasts 100 ms, so 150 ms use it up and carry 50 ms over into frame 0. That is less
    // than frame 0's own 100 ms, so the animation stops there.
    call("update", {150.0});
    EXPECT_EQ(call("getCurrentFrame", {}), rt::Dynamic(0));
    // Read straight from the object: 150 - 100 = 50. A timer set back to 0 at each frame change
    // would lose this time and slow the animation down.
    EXPECT_EQ(anim->timer, 50);
    // One duration for each of the three frames, and it arrives as a runtime array that a script
    // can read.
    EXPECT_EQ(call("getFrameDurations", {}).array()->length(), 3);
    // The sheet is 8 pixels wide and holds 2 frames across, so one frame is 8 / 2 = 4 wide. The
    // result is the single frame and not the whole sheet.
    EXPECT_EQ(call("getCurrentImage", {}).objectAs<BitmapData>()->width(), 4);
}

}  // namespace

namespace {

// The font registry reads by name as a map of the stored fonts; a draw by name
// needs the drawing canvas, since a framework graphics object never travels by name.
TEST(GraphicsMembersByNameTest, GlyphFontRegistryAndDrawTarget) {
    com::brevant::registerEngineClasses();
    using com::brevant::graphics::fonts::BitmapFont;
    // No glyphs are loaded, which is enough here: the registry is checked only for returning this
    // very object, and the draw call has to be refused.
    auto font = std::make_shared<BitmapFont>();
    BitmapFont::store("by-name-probe", font);
    const rt::Class* cls = rt::findClass("com.brevant.graphics.fonts.BitmapFont");
    ASSERT_TRUE(cls);
    // Goes the way a script would: the static field is fetched by name and then read as a map with
    // the font's name as its key.
    rt::Dynamic stored = rt::getStatic(*cls, "_storedFonts").stringMap()->get("by-name-probe");
    // Compares identity, so a copy of the font in the map would fail.
    EXPECT_EQ(stored.object(), font);
    // The registry is static and outlives this test, so the probe font is replaced by null under
    // its name. The local pointer keeps the font alive for the call below.
    BitmapFont::store("by-name-probe", nullptr);
    try {
        // The first argument is a text where a canvas is expected and the second an empty array.
        // With nothing to draw, the call must still complain about its target instead of returning
        // quietly.
        rt::callMethod(font, "drawText", {"not a canvas", rt::Dynamic(rt::Array::make())});
        ADD_FAILURE() << "drew on a value that is no drawing target";
    } catch (const rt::TextError& e) {
        // The whole message is compared, so rewording it in drawText means changing it here as
        // well.
        EXPECT_EQ(e.message(), "drawText: no vector graphics to draw on");
    }
}

}  // namespace
