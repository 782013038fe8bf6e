#pragma once

#include <string>

#include "physics/common/math/PhVec2.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"

namespace com::brevant {
class Engine;
}

namespace com::brevant::behavior {

class Behavior;
class BehaviorManager;
class TimedTask;

// Base of every behaviour and event sheet, and holder of the static scripting
// interface the behaviours call.
class Script : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Script>& c);

    Script();
    virtual ~Script() = default;

    // --- members ---
    // The field that holds an attribute: its entry in nameMap, else the name itself.
    virtual std::string toInternalName(const std::string& name);
    // Receives every message the behaviour has no method for, or whose method threw text.
    virtual void forwardMessage(const std::string& message);
    virtual void clearListeners();
    virtual rt::Dynamic internalGetGroup(const rt::Dynamic& actor, const rt::Dynamic& shape,
                                         const rt::Dynamic& collision);
    virtual void init();
    // --- listener registration: each appends the function to its list and, for an
    // actor behaviour, records it on the actor so the actor's end removes it ---
    virtual void addMobileKeyboardListener(int type, const rt::Function& fn);
    virtual void addMobileAdListener(int type, const rt::Function& fn);
    virtual void addGameCenterListener(int type, const rt::Function& fn);
    virtual void addWhenCreatedListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addWhenKilledListener(const rt::Dynamic& actor, const rt::Function& fn);
    // A null actor means the behaviour's own actor, or the scene for a scene behaviour.
    virtual void addWhenUpdatedListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addWhenDrawingListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addActorEntersRegionListener(const rt::Dynamic& region, const rt::Function& fn);
    virtual void addActorExitsRegionListener(const rt::Dynamic& region, const rt::Function& fn);
    virtual void addActorPositionListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addActorTypeGroupPositionListener(const rt::Dynamic& key, const rt::Function& fn);
    virtual void addSwipeListener(const rt::Function& fn);
    virtual void addMultiTouchStartListener(const rt::Function& fn);
    virtual void addMultiTouchMoveListener(const rt::Function& fn);
    virtual void addMultiTouchEndListener(const rt::Function& fn);
    virtual void addKeyStateListener(const std::string& control, const rt::Function& fn);
    virtual void addAnyKeyPressedListener(const rt::Function& fn);
    virtual void addAnyKeyReleasedListener(const rt::Function& fn);
    virtual void addAnyGamepadPressedListener(const rt::Function& fn);
    virtual void addAnyGamepadReleasedListener(const rt::Function& fn);
    virtual void addMousePressedListener(const rt::Function& fn);
    virtual void addMouseReleasedListener(const rt::Function& fn);
    virtual void addMouseMovedListener(const rt::Function& fn);
    virtual void addMouseDraggedListener(const rt::Function& fn);
    virtual void addMouseOverActorListener(const rt::Dynamic& actor, const rt::Function& fn);
    // secondName may be null; with it the function is paired across both lists.
    virtual void addPropertyChangeListener(const std::string& name, const rt::Dynamic& secondName,
                                           const rt::Function& fn);
    virtual void propertyChanged(const std::string& name, const rt::Dynamic& value);
    virtual void addCollisionListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addSceneCollisionListener(const rt::Dynamic& key1, const rt::Dynamic& key2, const rt::Function& fn);
    virtual void addWhenTypeGroupCreatedListener(const rt::Dynamic& key, const rt::Function& fn);
    virtual void addWhenTypeGroupKilledListener(const rt::Dynamic& key, const rt::Function& fn);
    // Keyed by a sound or a channel number, as given.
    virtual void addSoundListener(const rt::Dynamic& target, const rt::Function& fn);
    virtual void addFocusChangeListener(const rt::Function& fn);
    virtual void addPauseListener(const rt::Function& fn);
    virtual void disableThisBehavior();

    // Adds each attribute the class declared (display name to field) that nameMap lacks,
    // so a behaviour class states its attributes once, in its description.
    void fillNameMapFromClass();
    // Whether the owning behaviour is enabled; listeners test it before doing anything.
    bool behaviorEnabled() const;

    rt::Ref<Behavior> wrapper;
    rt::Ref<rt::StringMap> propertyChangeListeners;
    rt::Ref<rt::ObjectMap> equalityPairs;
    bool checkProperties = false;
    rt::Ref<rt::StringMap> nameMap;
    bool scriptInit = false;

    // --- statics ---
    static rt::Ref<Engine> engine;
    static int FRONT;
    static int MIDDLE;
    static int BACK;
    static int CHANNELS;
    static rt::Dynamic lastCreatedActor;
    static rt::Dynamic lastCreatedJoint;
    static rt::Dynamic lastCreatedRegion;
    static rt::Dynamic lastCreatedTerrainRegion;
    static double mpx;
    static double mpy;
    static double mrx;
    static double mry;
    static std::string BASE_64_ENCODINGS;
    static std::string BASE_64_PADDING;
    // Scratch values the image and physics statics reuse instead of allocating.
    static physics::common::math::PhVec2 dummyVec;
    static rt::Ref<rt::Array> drawData;
    static platform::geom::Matrix ma;
    static platform::geom::Rectangle dummyRect;
    static platform::geom::Point dummyPoint;

    // The engine the statics act on: the one stored here, else the single engine.
    static Engine* theEngine();
    static void resetStatics();

    // Value helpers.
    static bool sameAs(const rt::Dynamic& one, const rt::Dynamic& two);
    static bool sameAsAny(const rt::Dynamic& o, const rt::Dynamic& one, const rt::Dynamic& two);
    static bool asBoolean(const rt::Dynamic& value);
    static double asNumber(const rt::Dynamic& value);
    static bool strCompare(const std::string& one, const std::string& two, int direction);
    static bool strCompareBefore(const std::string& one, const std::string& two);
    static bool strCompareAfter(const std::string& one, const std::string& two);
    static bool hasValue(const rt::Dynamic& value);
    static bool isPrimitive(const rt::Dynamic& value);
    static rt::Dynamic getDefaultValue(const rt::Dynamic& value);

    // The scene's behaviours.
    static bool sceneHasBehavior(const std::string& behaviorName);
    static void enableBehaviorForScene(const std::string& behaviorName);
    static void disableBehaviorForScene(const std::string& behaviorName);
    static bool isBehaviorEnabledForScene(const std::string& behaviorName);
    static rt::Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
    static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                                 const rt::Dynamic& value);
    static rt::Dynamic shoutToScene(const std::string& message, const rt::Dynamic& args);
    static rt::Dynamic sayToScene(const std::string& behaviorName, const std::string& message,
                                  const rt::Dynamic& args);

    // Game attributes.
    static rt::Dynamic getGameAttribute(const std::string& name);
    static void setGameAttribute(const std::string& name, const rt::Dynamic& value);

    // Timed tasks (milliseconds of the fixed step).
    static rt::Ref<TimedTask> runLater(double delay, const rt::Function& toExecute, const rt::Dynamic& actor);
    static rt::Ref<TimedTask> runPeriodically(double interval, const rt::Function& toExecute,
                                              const rt::Dynamic& actor);
    static int getStepSize();

    // Random numbers.
    static double randomFloat();
    static double randomFloatBetween(double a, double b);
    static int randomInt(double a, double b);

    static void abortTween(const rt::Dynamic& target);

protected:
    // Where an actor behaviour records a registration on its actor; scene behaviours record nothing.
    virtual void recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn);
    // The actor that owns this behaviour; null for scene behaviours.
    virtual rt::Ref<rt::Object> ownActor() const;

private:
    static BehaviorManager* sceneManager();
    static rt::Ref<TimedTask> addTask(double delay, const rt::Function& toExecute, const rt::Dynamic& actor,
                                      bool repeats);
    void dropPairs(const rt::Function& fn, const rt::Ref<rt::Array>& list);
    // Appends and records.
    void file(const rt::Ref<rt::Array>& list, const rt::Function& fn);
    // Files into the list an actor or region holds under a field name; false (after the
    // message naming what is missing) when there is no owner.
    bool fileOn(const rt::Dynamic& owner, const char* listName, const char* ownerKind, const rt::Function& fn);
    void addNativeListener(int metaType, int type, const rt::Function& fn);
};

}  // namespace com::brevant::behavior
