#pragma once

#include <memory>
#include <string>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/SoundTransform.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace platform::system {
class SharedObject;
}
namespace platform::display {
class DisplayObjectContainer;
class Sprite;
}
namespace com::brevant::models::actor {
class Collision;
}
namespace rt {
template <class T>
class ClassBuilder;
}

namespace com::brevant::utils {

// Static helpers shared by the engine and the scripting interface.
class Utils : public rt::Object {
public:
    using Store = rt::Ref<platform::system::SharedObject>;

    // Saved-data stores. Nothing reaches the file before a flush.
    static void saveToSharedObject(const Store& so, const std::string& name, const rt::Dynamic& value);
    static rt::Dynamic loadFromSharedObject(const Store& so, const std::string& name);
    // onComplete(true) once written, onComplete(false) after a failure; it may be null.
    static void flushSharedObject(const Store& so, const rt::Function& onComplete);
    static void saveMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete);
    // onComplete(false) when the store's file exists but could not be read.
    static void loadMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete);

    static void describe(rt::ClassBuilder<Utils>& c);

    // --- constants and shared scratch values ---
    static const int INTEGER_MAX;
    static const double NUMBER_MAX_VALUE;
    static const int blackColor;
    static const double DEG;
    static const double RAD;
    static double rate;
    static platform::geom::Point camera;
    // Global volume and pan ("_volume", "_pan" by name) and the transform holding them.
    static double volume;
    static double pan;
    static platform::media::SoundTransform soundTransform;
    // Reference time of timeFlag, seconds ("_time" by name).
    static double time;
    static int seed;
    static rt::Ref<rt::StringMap> bitmap;
    // Shared scratch values: a caller finishes with one before calling another helper that uses it.
    static platform::geom::Point point;
    static platform::geom::Point point2;
    static platform::geom::Point zero;
    static platform::geom::Rectangle rect;
    static platform::geom::Matrix matrix;
    static std::shared_ptr<platform::display::Sprite> sprite;
    static rt::Ref<models::actor::Collision> collision;
    // Declared for scripts that reach them by name; nothing in the engine sets or reads them.
    static int width;
    static int height;
    static double elapsed;
    static rt::Dynamic bounds;
    static rt::Dynamic stage;
    static double updateTime;
    static double renderTime;
    static double gameTime;
    static double flashTime;
    static int getSeed;
    // Puts every static back to its start value.
    static void resetStatics();

    // --- numbers and angles; "object" is anything with numeric fields x and y by name ---
    static int sign(double value);
    static double approach(double value, double target, double amount);
    static double lerp(double a, double b, double t);
    static double clamp(double value, double min, double max);
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    static double distance(double x1, double y1, double x2, double y2);
    static double distanceSquared(double x1, double y1, double x2, double y2);
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                                double h2);
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);
    static double angle(double x1, double y1, double x2, double y2);
    static void angleXY(const rt::Dynamic& object, double angle, double length, double x, double y);
    static void rotateAround(const rt::Dynamic& object, const rt::Dynamic& anchor, double angle, bool relative);
    static void anchorTo(const rt::Dynamic& object, const rt::Dynamic& anchor, double distance);
    static void stepTowards(const rt::Dynamic& object, double x, double y, double distance);
    static void clampInRect(const rt::Dynamic& object, double x, double y, double width, double height,
                            double margin);

    // --- colours ---
    static int getColorRGB(int r, int g, int b);
    static int getRed(int color);
    static int getGreen(int color);
    static int getBlue(int color);
    // A null t means "not given": the answer is to.
    static int colorLerp(int from, int to, const rt::Dynamic& t);

    // --- collections; equality is the runtime's dynamic equality ---
    static bool toBoolean(const std::string& text);
    static void clear(const rt::Ref<rt::Array>& array);
    static void removeValueFromArray(const rt::Ref<rt::Array>& array, const rt::Dynamic& value);
    static bool contains(const rt::Ref<rt::Array>& array, const rt::Dynamic& value);
    static int indexOf(const rt::Ref<rt::Array>& array, const rt::Dynamic& value);
    static rt::Dynamic next(const rt::Dynamic& current, const rt::Ref<rt::Array>& options, bool loop);
    static rt::Dynamic prev(const rt::Dynamic& current, const rt::Ref<rt::Array>& options, bool loop);
    static rt::Dynamic swap(const rt::Dynamic& current, const rt::Dynamic& a, const rt::Dynamic& b);
    static rt::Ref<rt::Array> frames(int from, int to, int skip);
    static bool mapContainsValue(const rt::Dynamic& map, const rt::Dynamic& value);
    static int mapCount(const rt::Dynamic& map);
    static rt::Ref<rt::Array> mapToList(const rt::Dynamic& map, const std::string& which);
    static rt::Ref<rt::StringMap> copyMap(const rt::Dynamic& map);

    // --- display objects ---
    static void removeAllChildren(platform::display::DisplayObjectContainer* container);
    static void demouse(platform::display::DisplayObjectContainer* container);

    // --- camera, sound and time ---
    static void setCamera(double x, double y);
    static void resetCamera();
    static double get_volume();
    static double set_volume(double v);
    static double get_pan();
    static double set_pan(double v);
    static double timeFlag();
    static double set_time(double v);

private:
    static void describeHelpers(rt::ClassBuilder<Utils>& c);
};

}  // namespace com::brevant::utils
