#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Array.h"
#include "runtime/IntHashTable.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace com::brevant {
class Engine;
}
namespace physics::dynamics {
class PhBody;
class PhBodyDef;
class PhFixture;
class PhWorld;
}  // namespace physics::dynamics
namespace physics::dynamics::contacts {
class PhContact;
}
namespace physics::collision {
class PhWorldManifold;
}
namespace physics::collision::shapes {
class PhShape;
class PhMassData;
}  // namespace physics::collision::shapes
namespace com::brevant::behavior {
class BehaviorManager;
}
namespace com::brevant::graphics {
class AbstractAnimation;
class SheetAnimation;
}
namespace com::brevant::models::collision {
class Mask;
}
namespace com::brevant::models::actor {
class ActorType;
class Sprite;
class Collision;
class AngleHolder;
class Group;
}  // namespace com::brevant::models::actor

namespace com::brevant::models {

class Actor;

// The actor's node in the display list. Layers hold these; the node points
// back to its actor without owning it.
class ActorView : public platform::display::Sprite {
public:
    std::weak_ptr<Actor> actor;
};

// The game entity: stepped every fixed step, moved with simple-mode collision,
// animated, tweened and drawn, and the meeting point of its behaviours.
class Actor : public rt::Object {
public:
    using CollisionRef = std::shared_ptr<actor::Collision>;
    using MaskRef = std::shared_ptr<collision::Mask>;
    using ActorRef = std::shared_ptr<Actor>;
    using AnimationRef = std::shared_ptr<graphics::AbstractAnimation>;

    static void describe(rt::ClassBuilder<Actor>& c);

    static constexpr double DEG_TO_RAD = 0.01745329251994278;
    static constexpr int GROUP_OFFSET = 1000000;
    static constexpr int TILE_ACTOR_ID = 100000000;
    static std::weak_ptr<Actor> lastCollided;

    // Every field zero; create() runs the constructor's steps.
    Actor();
    ~Actor() override;

    struct Args {
        Engine* engine = nullptr;
        int ID = 0;
        int groupID = 0;
        double x = 0;
        double y = 0;
        int layerID = 0;
        double width = 32;
        double height = 32;
        std::shared_ptr<actor::Sprite> sprite;
        rt::Dynamic behaviorValues;
        std::shared_ptr<actor::ActorType> actorType;
        rt::Ref<physics::dynamics::PhBodyDef> bodyDef;
        bool isSensor = false;
        bool isStationary = false;
        bool isKinematic = false;
        bool canRotate = false;
        rt::Dynamic shape;
        int typeID = 0;
        bool autoScale = true;
        bool ignoreGravity = false;
        int physicsMode = 0;
    };
    static std::shared_ptr<Actor> create(const Args& args);
    // The 21 constructor arguments in order; a short list takes the defaults.
    static std::shared_ptr<Actor> createFromList(const rt::Args& list);
    // An engine passed or written by name, or null; passed as argument (from 1), another
    // value fails naming the member and the argument; written (0), it gives null.
    static Engine* engineByName(const rt::Dynamic& value, const char* member, int argument = 0);

    // --- identity and ownership ---
    // A plain back link for the per-frame paths. The engine cuts it when it
    // goes (Engine::~Engine); by name it reads through the table of live
    // objects, so it never names freed memory.
    Engine* engine = nullptr;
    // The engine link as the by-name paths follow it: held for the call, or
    // null when no engine lives there now.
    rt::Ref<Engine> linkedEngine() const;
    double createTime = 0;
    int ID = 0;
    int groupID = 0;
    int layerID = 0;
    int typeID = 0;
    std::shared_ptr<actor::ActorType> type;
    rt::Ref<rt::Array> groupsToCollideWith;

    // --- state flags ---
    bool recycled = false;
    bool paused = false;
    bool isRegion = false;
    bool isTerrainRegion = false;
    bool isTerrain = false;
    bool destroyed = false;
    bool drawActor = true;
    bool isHUD = false;
    bool alwaysSimulate = false;
    bool isCamera = false;
    bool killLeaveScreen = false;
    int physicsMode = 0;
    bool autoScale = true;
    bool dead = false;
    bool dying = false;
    bool fixedRotation = false;
    bool ignoreGravity = false;
    bool defaultGravity = false;
    bool collidable = true;
    bool solid = true;
    bool resetOrigin = true;

    // --- placement and motion ---
    double originX = 0, originY = 0;
    double realX = 0, realY = 0;
    double realAngle = 0;
    double realScaleX = 1, realScaleY = 1;
    double lastX = -1000, lastY = -1000;
    double lastAngle = 0;
    platform::geom::Point lastScale{1, 1};
    double colX = 0, colY = 0;
    double xSpeed = 0, ySpeed = 0;
    double rSpeed = 0;
    bool continuousCollision = false;
    platform::geom::Point tweenLoc;
    std::shared_ptr<actor::AngleHolder> tweenAngle;
    int activeAngleTweens = 0, activePositionTweens = 0;
    double cacheWidth = 0, cacheHeight = 0;

    // --- animation and drawing ---
    AnimationRef currAnimation;
    std::string currAnimationName;
    rt::Ref<rt::StringMap> animationMap;
    rt::Ref<rt::StringMap> backupAnimationMap;
    bool animsBackedUp = false;
    bool tint = false;
    std::shared_ptr<actor::Sprite> sprite;
    rt::Ref<rt::StringMap> shapeMap;
    // Origins by animation name, as (x, y) pairs.
    std::map<std::string, platform::geom::Point> originMap;
    std::string defaultAnim;
    bool hasOrigin = true;  // currOrigin and currOffset exist (false after destroy)
    platform::geom::Point currOrigin, currOffset;
    platform::geom::Point transformPoint;
    platform::geom::Matrix transformMatrix;
    bool updateMatrix = true;
    platform::geom::Matrix drawMatrix;
    rt::Ref<rt::Object> label;
    rt::Ref<rt::Array> attachedImages;
    bool smoothMove = false, firstMove = false, snapOnSet = false;
    double drawX = 0, drawY = 0;
    double moveMultiplier = 0.33;
    double moveXDistance = 0, moveYDistance = 0;
    double minMove = 3, maxMove = 99999;

    // --- behaviours, values and listeners ---
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    rt::Ref<rt::StringMap> registry;
    rt::Ref<rt::IntMap> allListeners;
    rt::Ref<rt::Array> allListenerReferences;
    rt::Ref<rt::Array> whenCreatedListeners;
    rt::Ref<rt::Array> whenUpdatedListeners;
    rt::Ref<rt::Array> whenDrawingListeners;
    rt::Ref<rt::Array> whenKilledListeners;
    rt::Ref<rt::Array> mouseOverListeners;
    rt::Ref<rt::Array> positionListeners;
    rt::Ref<rt::Array> collisionListeners;
    int positionListenerCount = 0;
    int collisionListenerCount = 0;
    int mouseState = 0;
    bool lastScreenState = false, lastSceneState = false;
    bool isOnScreenCache = false;

    // --- physics body (null while physics is off) ---
    rt::Ref<physics::dynamics::PhBody> body;
    rt::Ref<physics::dynamics::PhBodyDef> bodyDef;
    rt::Ref<physics::collision::shapes::PhMassData> md;
    platform::geom::Point bodyScale{1, 1};
    // Physics contacts by key, and the records built from them (ActorContacts.cpp).
    using ContactRef = std::shared_ptr<physics::dynamics::contacts::PhContact>;
    std::shared_ptr<rt::IntHashTable<ContactRef>> contacts;
    std::shared_ptr<rt::IntHashTable<ContactRef>> regionContacts;
    std::shared_ptr<rt::IntHashTable<CollisionRef>> collisions;
    // Scratch of the contact conversion, shared by every actor.
    static physics::collision::PhWorldManifold manifold;
    bool handlesCollisions = true;
    // Scratch vectors, kept for code that reaches them by name.
    physics::common::math::PhVec2 dummy, zero;
    int contactCount = 0, collisionsCount = 0;

    // --- simple-mode collision ---
    MaskRef HITBOX;
    MaskRef _mask;
    MaskRef colMask;
    double _x = 0, _y = 0, _moveX = 0, _moveY = 0;
    std::shared_ptr<rt::IntHashTable<CollisionRef>> simpleCollisions;
    std::vector<ActorRef> collidedList;
    int listChecked = 0;

    // The display node.
    std::shared_ptr<ActorView> view;
    std::string name() const;
    void setName(const std::string& n);
    // The display name can be null (written so by name): it then reads as null and
    // the text form says "Unknown Actor".
    void setNullName();
    bool hasNullName() const { return nullName_; }

    std::string toString() const override;

    // --- identity ---
    int getID() const { return ID; }
    std::string getName() const { return name(); }
    // A body keeps the group in physics mode; an actor without one answers its own.
    int getGroupID() const;
    rt::Dynamic getGroup() const;
    std::shared_ptr<actor::ActorType> getType() const;
    bool getIsRegion() const { return isRegion; }
    bool getIsTerrainRegion() const { return isTerrainRegion; }

    // --- step and life cycle ---
    void update(double elapsedTime) { innerUpdate(elapsedTime, true); }
    virtual void innerUpdate(double elapsedTime, bool hudCheck);
    virtual void internalUpdate(double elapsedTime, bool animate);
    void checkScreenState();
    bool isOnScreen();
    bool isInScene();
    void initScripts();
    void die();
    virtual void destroy();
    bool isAlive() const;
    bool isDying() const { return dying; }
    bool isPausable() const;
    bool isPaused() const { return paused; }
    void pause();
    void unpause();
    void makeAlwaysSimulate(bool alterBody = true);
    void makeSometimesSimulate(bool alterBody = true);
    bool alwaysSimulates() const { return alwaysSimulate; }
    void killSelfAfterLeavingScreen() { killLeaveScreen = true; }

    // --- listeners, behaviours, values ---
    void registerListener(const rt::Ref<rt::Array>& listeners, const rt::Function& func);
    void removeAllListeners();
    void resetListeners();
    void addBehavior(const rt::Dynamic& b);
    bool hasBehavior(const std::string& name);
    void enableBehavior(const std::string& name);
    void disableBehavior(const std::string& name);
    bool isBehaviorEnabled(const std::string& name);
    void enableAllBehaviors();
    rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    rt::Dynamic shout(const std::string& msg, const rt::Dynamic& args);
    rt::Dynamic say(const std::string& behaviorName, const std::string& msg, const rt::Dynamic& args);
    void setActorValue(const std::string& name, const rt::Dynamic& value);
    rt::Dynamic getActorValue(const std::string& name);
    rt::Dynamic hasActorValue(const std::string& name);

    // --- motion and placement ---
    int halfWidth() const;
    int halfHeight() const;
    double getX(bool rounded = true) const;
    double getY(bool rounded = true) const;
    double getXCenter() const;
    double getYCenter() const;
    double getScreenX() const;
    double getScreenY() const;
    virtual double getWidth() const { return cacheWidth; }
    virtual double getHeight() const { return cacheHeight; }
    void setX(double x, bool resetSpeed = false, bool noCollision = false);
    void setY(double y, bool resetSpeed = false, bool noCollision = false);
    virtual void setLocation(double x, double y);
    void resetReal(double x, double y);
    void moveBy(double x, double y, double duration = 1, const rt::Dynamic& easing = {});
    virtual void follow(const ActorRef& other);
    void followWithOffset(const ActorRef& other, int dx, int dy);
    void setOriginPoint(int x, int y);
    double getXVelocity() const;
    double getYVelocity() const;
    void setXVelocity(double v);
    void setYVelocity(double v);
    void setVelocity(double angle, double speed);
    void accelerateX(double dv) { setXVelocity(getXVelocity() + dv); }
    void accelerateY(double dv) { setYVelocity(getYVelocity() + dv); }
    void accelerate(double angle, double speed);
    void push(double dirX, double dirY, double magnitude);
    void applyImpulse(double dirX, double dirY, double magnitude);
    void pushInDirection(double angle, double magnitude);
    void applyImpulseInDirection(double angle, double magnitude);
    double getAngle() const;
    double getAngleInDegrees() const;
    void setAngle(double angle, bool inRadians = true);
    void rotate(double angle, bool inRadians = true);
    double getAngularVelocity() const;
    void setAngularVelocity(double v);
    void changeAngularVelocity(double dv);
    void applyTorque(double torque);
    void disableRotation();
    void enableRotation();
    void setIgnoreGravity(bool v);
    bool ignoresGravity() const;
    void anchorToScreen();
    void unanchorFromScreen();
    bool isAnchoredToScreen() const { return isHUD; }
    void enableSmoothMotion() { smoothMove = true; }

    // --- animation and drawing ---
    void addAnim(int animID, const std::string& name, const rt::Dynamic& image, int frameCount, int framesAcross,
                 int framesDown, double originX, double originY, const std::vector<int>& durations, bool looping,
                 const std::vector<MaskRef>* shapes);
    // Any animation object: a sheet or a bitmap animation.
    void addAnimation(const std::string& name, const rt::Dynamic& anim);
    std::string getAnimation() const { return currAnimationName; }
    void setAnimation(const std::string& name) { switchAnimation(name); }
    void switchToDefaultAnimation();
    bool isAnimationPlaying() const;
    int getCurrentFrame() const;
    void setCurrentFrame(int frame);
    int getNumFrames() const;
    void switchAnimation(const std::string& name);
    void removeAttachedImages();
    void updateDrawingMatrix();
    void drawImage(const rt::Dynamic& g);
    rt::Dynamic getCurrentImage() const;
    void enableActorDrawing();
    void disableActorDrawing();
    bool drawsImage() const { return drawActor; }
    void setFilter(const rt::Dynamic& filters);
    void clearFilters();
    void setBlendMode(const rt::Dynamic& blend);
    void resetBlendMode() { setBlendMode(rt::Dynamic("NORMAL")); }

    // --- tweens and order ---
    void updateTweenProperties();
    int getLayerID() const { return layerID; }
    std::string getLayerName() const;
    int getLayerOrder() const;
    void moveToLayer(int kind, const std::string& ref);
    void bringToFront();
    void bringForward();
    void sendToBack();
    void sendBackward();
    void moveToBottom();
    void moveToTop();
    void moveDown();
    void moveUp();
    int getZIndex() const;
    void setZIndex(int index);
    void cancelTweens();
    void fadeTo(double alpha, double duration = 1, const rt::Dynamic& easing = {});
    void growTo(double scaleX = 1, double scaleY = 1, double duration = 1, const rt::Dynamic& easing = {});
    void spinTo(double angle, double duration = 1, const rt::Dynamic& easing = {});
    void moveTo(double x, double y, double duration = 1, const rt::Dynamic& easing = {});
    void spinBy(double angle, double duration = 1, const rt::Dynamic& easing = {});
    void onTweenAngleComplete();
    void onTweenPositionComplete();
    void moveActorTo(double x, double y, const rt::Dynamic& solidType, bool sweep = false);
    void moveActorTowards(double x, double y, double distance, const rt::Dynamic& solidType, bool sweep = false);

    // --- pointer ---
    virtual bool isMouseOver();
    bool isMouseHover();
    bool isMouseDown();
    bool isMousePressed();
    bool isMouseReleased();
    // Moves mouseState on by the pointer and button state, then runs the listeners.
    void updateMouseState();

    // --- physics body and shapes (ActorPhysics.cpp) ---
    void initBody(int groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                  const rt::Dynamic& shapes);
    void initFromBody(const rt::Ref<physics::dynamics::PhBodyDef>& def);
    static rt::Ref<physics::collision::shapes::PhShape> createBox(double width, double height);
    void addRectangularShape(double x, double y, double width, double height);
    void addCircularShape(double x, double y, double radius);
    void addPolygonalShape(const rt::Ref<rt::Array>& vertices);
    void addVertex(const rt::Ref<rt::Array>& vertices, double x, double y);
    void scaleBody(double scaleX, double scaleY);
    static void scaleShape(const rt::Ref<physics::collision::shapes::PhShape>& shape, const rt::Dynamic& center,
                           double factor);
    rt::Ref<physics::dynamics::PhBody> getBody() const { return body; }
    rt::Ref<physics::dynamics::PhFixture> getLastCreatedFixture() const;
    double getPhysicsWidth() const;
    double getPhysicsHeight() const;
    double getFriction() const;
    double getBounciness() const;
    void setFriction(double v);
    void setBounciness(double v);
    double getMass() const;
    double getAngularMass() const;
    void setMass(double v);
    void setAngularMass(double v);
    double getLinearDamping() const;
    double getAngularDamping() const;
    void setLinearDamping(double v);
    void setAngularDamping(double v);
    static void describePhysics(rt::ClassBuilder<Actor>& c);

    // --- physics contacts (ActorContacts.cpp) ---
    void addContact(const ContactRef& contact);
    void removeContact(const ContactRef& contact);
    void addRegionContact(const ContactRef& contact);
    void removeRegionContact(const ContactRef& contact);
    void handleCollisions();
    // Physics mode: the body's pose copied into the actor's placement.
    void followBody();
    // Recycling: the listener hears every contact of the body end; a parked body is inactive and asleep
    // (it stays in the world, so destroying it later finds it there); reviving wakes it.
    void endBodyContacts();
    void parkBody();
    void reviveBody();
    // Physics mode with a body: motion goes through the body, not the simple-mode fields.
    bool physical() const { return physicsMode <= 0 && body != nullptr; }
    // The body's position along one axis in pixels.
    double bodyPixels(bool horizontal) const;

    // --- simple-mode collision ---
    MaskRef get_shape() const { return _mask; }
    void set_shape(const MaskRef& mask);
    void moveActorBy(double x, double y, const rt::Dynamic& solidType = {}, bool sweep = false);
    ActorRef collide(int groupID, double x, double y);
    void collideInto(int groupID, double x, double y, std::vector<ActorRef>& into);
    ActorRef collideTypes(const rt::Dynamic& types, double x, double y);
    ActorRef collideWith(const ActorRef& other, double x, double y);
    CollisionRef getAllCollisionInfo(double xDir, double yDir);
    void fillCollisionInfo(const CollisionRef& c, const ActorRef& a, double xDir, double yDir);
    CollisionRef addCollision(const CollisionRef& c);
    int alreadyCollided(const MaskRef& a, const MaskRef& b);
    void clearCollidedList();
    void clearCollisionInfoList();
    double adjustByWidth(bool right) const;
    double adjustByHeight(bool bottom) const;
    void handleCollisionsSimple();
    ActorRef getLastCollidedActor() const { return lastCollided.lock(); }
    void moveCollideX(const rt::Dynamic&, double) {}
    void moveCollideY(const rt::Dynamic&, double) {}

protected:
    bool nullName_ = false;
    // The constructor's steps; regions run them first, then their own.
    void construct(const Args& args, bool asRegion);
    // Physics mode: the body from the type's definition or from the shape (ActorPhysics.cpp).
    void constructBody(const Args& args, bool asRegion);
    // The top-left edge (or a region's) in pixels from the body's position.
    double bodyEdge(bool horizontal) const;
    // Moves the body along one axis to a place in pixels.
    void placeBody(bool horizontal, double pixels, bool resetSpeed);
    // Takes the body out of the world, which ends its contacts.
    void releaseBody();
    // A body's world, held across a call that may run a function a script gave the world:
    // that function may let go of the world's last other hold. Null for a body in none.
    static std::shared_ptr<physics::dynamics::PhWorld> heldWorldOf(const physics::dynamics::PhBody* body);
    // Physics mode: the fixture definitions of an animation, filed under its name in shapeMap.
    void fileAnimationFixtures(const std::string& animName, const rt::Ref<rt::Array>& fixtures);
    // Whether switching between two animations needs the body's fixtures rebuilt.
    bool fixturesDiffer(const std::string& from, const std::string& to) const;
    // Replaces the body's fixtures by the animation's, moved so that the body sits on its origin point.
    void rebuildFixtures(const std::string& animName, const platform::geom::Point& origin, double cx, double cy);
    // After a switch in physics mode: the body knows the frame size and realX, realY the top-left edge.
    void sizeBodyToFrame();
    // Regions and terrain regions: a resting, weightless body with a fixture for every shape of the
    // list; width and height (pixels) become the extent of the shapes. True when the first is a circle.
    bool addAreaFixtures(const rt::Dynamic& shapes, bool sensor, int group, double& width, double& height);
    void runListenerList(const rt::Ref<rt::Array>& list, rt::Args args, int line, const char* method);
    // The engine's run-time group of that id; null when there is none.
    actor::Group* groupOf(int groupID) const;
    bool maskHits(const ActorRef& o);
    void pass(double& real, double distance, bool horizontal, const rt::Dynamic& solidType, bool sweep);
    rt::Ref<rt::Object> engineLayer(int id) const;
};

}  // namespace com::brevant::models
