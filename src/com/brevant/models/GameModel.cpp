/*
 * Turns the XML of the game document into an in-memory description that other code looks up by id.
 * The constructor reads each section with a matching read function, appends the built-in groups,
 * then fills the collision table from the finished group and pair lists. Scenes come in
 * separately, through loadScenes. The table and the current description are static, so the whole
 * program shares them, and building another model replaces the table. The second half registers
 * the class for by-name access, converting the tables to runtime maps and arrays when read and
 * back again when written.
 */
#include "com/brevant/models/GameModel.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "com/brevant/io/DataText.h"
#include "com/brevant/io/SpriteReader.h"
#include "com/brevant/io/XmlElement.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

using io::DataText;
using physics::common::math::PhVec2;

std::shared_ptr<GameModel> GameModel::instance;
std::vector<std::vector<bool>> GameModel::collisionMap;

namespace {

// The limit itself is accepted: with a largest value of 4095, id 4095 passes and 4096 throws. Only
// the upper end is tested, so negative numbers pass; readGroups keeps them, while
// readAttributeList skips them before it gets here.
void checkIndex(int index, int largest, const std::string& what) {
    if (index <= largest) return;
    throw rt::TextError(what + " " + std::to_string(index) + " is above the largest allowed, " +
                        std::to_string(largest));
}

}  // namespace

std::shared_ptr<GameModel> GameModel::get() {
    // The game-data holder builds the description from the game document it
    // keeps; asking it here also serves readers that run while it is still loading.
    if (!instance) {
        // The returned value is ignored, because the call matters only for its side effect of
        // setting instance. If the class cannot be found by name, nothing is called and the error
        // below is raised.
        if (const rt::Class* data = rt::findClass(DATA_CLASS)) rt::callStatic(*data, "get", {});
    }
    // Tested a second time because the call above may come back without having set instance.
    // Callers therefore get a description or an exception, not a null pointer.
    if (!instance) throw rt::TextError("The game description has not been loaded");
    return instance;
}

// A text error from one of the size or scale attributes leaves the constructor, as only
// defaultSceneID has a fallback. The constructor does not set instance, so whoever builds the
// model must store it.
GameModel::GameModel(const rt::Xml& xml, bool noPhysics) {
    name = xml.att("name");
    width = DataText::intAtt(xml, "width");
    height = DataText::intAtt(xml, "height");
    actualWidth = DataText::intAtt(xml, "awidth");
    actualHeight = DataText::intAtt(xml, "aheight");
    scale = DataText::intAtt(xml, "scale");
    try {
        defaultSceneID = DataText::intAtt(xml, "defaultSceneID");
    } catch (const rt::TextError&) {
        defaultSceneID = 0;
    }
    shapes = readShapes(xml.node("collisions").elements());
    atlases = readAtlases(xml.node("atlases").elements());
    autotileFormats = readAutotileFormats(xml.node("autotileFormats").elements());
    groups = readGroups(xml.node("groups").elements());
    // The built-in groups must be in the list before buildCollisionTable runs, since the table is
    // sized from it; ACTOR_ID, which is 3, guarantees at least four rows. Ids are not merged: a
    // document group with id 3 stays in the list beside "Actors".
    groups.emplace_back(REGION_ID, "Regions");
    groups.emplace_back(PLAYER_ID, "Players");
    groups.emplace_back(TERRAIN_ID, "Terrain");
    groups.emplace_back(DOODAD_ID, "Doodads");
    groups.emplace_back(ACTOR_ID, "Actors");
    collisionGroups = readCollisionGroups(xml.node("cgroups").elements());
    buildCollisionTable(noPhysics);
    gameAttributes = readGameAttributes(xml.node("attributes").elements());
}

// Sizes the square table by the largest group id plus one, then marks each pair in both
// directions. With a largest id of 5 the table is 6 by 6, and the pair (1, 5) sets both [1][5] and
// [5][1].
void GameModel::buildCollisionTable(bool noPhysics) {
    // Starting from 0 means negative ids such as REGION_ID do not affect the size and get no row.
    int largest = 0;
    for (const auto& g : groups) largest = std::max(largest, g.ID);
    size_t n = static_cast<size_t>(largest) + 1;
    // Everything from an earlier model is thrown away here, because the table is static and a
    // smaller game must not keep old rows.
    collisionMap.assign(n, std::vector<bool>(n, false));
    // In the simple mode every group is paired with the regions. REGION_ID is -2, so these pairs
    // leave the table as it is and show up in collisionGroups and groupsCollidesWith instead.
    if (noPhysics)
        for (const auto& g : groups) collisionGroups.emplace_back(g.ID, REGION_ID);
    // Ids in the pair list do not pass through checkIndex as group ids do, so each one has to be
    // tested before it is used as an index.
    auto inTable = [n](int id) { return id >= 0 && static_cast<size_t>(id) < n; };
    for (const auto& pair : collisionGroups) {
        int g1 = pair.group1, g2 = pair.group2;
        // A pair naming an id with no row has no place in the table; it still counts below.
        bool touchesTable = !noPhysics || (g1 >= 0 && g2 >= 0);
        if (touchesTable && inTable(g1) && inTable(g2)) {
            collisionMap[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = true;
            collisionMap[static_cast<size_t>(g2)][static_cast<size_t>(g1)] = true;
        }
        // Recorded for every pair, in the table or not. A group paired with itself gets its own id
        // twice, and a repeated pair repeats its entries, whereas the table only has the same
        // cells set again.
        groupsCollidesWith[g1].push_back(g2);
        groupsCollidesWith[g2].push_back(g1);
    }
}

// Ids without a row answer false, REGION_ID among them, so region pairs have to be looked up in
// groupsCollidesWith. Before a model has been built the table is empty and every answer is false.
bool GameModel::collides(int a, int b) const {
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= collisionMap.size() ||
        static_cast<size_t>(b) >= collisionMap.size())
        return false;
    return collisionMap[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

// Replaces the whole map, so scenes absent from the new list disappear. The assignment happens
// after reading has finished, so an error while reading leaves the old scenes in place.
void GameModel::loadScenes(const rt::Xml& sceneList) { scenes = readScenes(sceneList); }

std::map<int, std::shared_ptr<Scene>> GameModel::readScenes(const rt::Xml& doc) {
    std::map<int, std::shared_ptr<Scene>> out;
    for (const auto& e : doc.elements()) {
        int id = DataText::intAtt(e, "id");
        // When two elements carry the same id, the later one wins.
        out[id] = std::make_shared<Scene>(id, e.att("name"));
    }
    return out;
}

// Points are separated by '#' and coordinates by a comma, so "0,0#10,0#10,20" becomes (0, 0), (31,
// 0) and (31, 62) after scaling by 3.1. An unusable shape is left out and the rest are still read,
// so callers must expect ids with no entry.
std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> GameModel::readShapes(
    const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> out;
    for (const auto& e : elements) {
        io::SpriteReader::Vertices vertices;
        for (const auto& point : DataText::split(e.att("pts"), '#')) {
            auto xy = DataText::split(point, ',');
            double x = rt::parseFloat(xy[0]) * TILE_SHAPE_SCALE;
            // A point without a y becomes NaN, which makes the finite test below reject the whole
            // shape instead of building it with an invented coordinate.
            double y = xy.size() > 1 ? rt::parseFloat(xy[1]) * TILE_SHAPE_SCALE : std::nan("");
            vertices.emplace_back(x, y);
        }
        // Read before the shape is tested because the trace message names the id.
        int id = DataText::intAtt(e, "id");
        bool finite = std::all_of(vertices.begin(), vertices.end(),
                                  [](const PhVec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); });
        if (vertices.size() < 3 || !finite) {
            rt::traceHere("Skipped tile collision shape " + std::to_string(id) +
                          ": it needs at least 3 points with numeric coordinates");
            continue;
        }
        // Works on the same list that makePolygon receives next, so it has to run first.
        io::SpriteReader::EnsureCorrectVertexDirection(vertices);
        auto shape = std::dynamic_pointer_cast<physics::collision::shapes::PhPolygonShape>(
            io::SpriteReader::makePolygon(vertices));
        // A result that is not a PhPolygonShape casts to null and is left out of the map, this
        // time without a trace.
        if (shape) out[id] = shape;
    }
    return out;
}

std::map<int, std::shared_ptr<Atlas>> GameModel::readAtlases(const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<Atlas>> out;
    for (const auto& e : elements) {
        int id = DataText::intAtt(e, "id");
        std::string atlasName = e.att("name");
        std::string membersText = e.att("members");
        // "start" is consulted only when "allScenes" is absent; an "allScenes" that says false is
        // still the one that counts.
        bool allScenes = e.has("allScenes") ? rt::parseBool(e.att("allScenes")) : rt::parseBool(e.att("start"));
        std::vector<int> members;
        // Empty text gives an atlas without members. For "4,9," the pieces are 4, 9 and the empty
        // text after the last comma; dropping that last piece leaves 4 and 9.
        if (!membersText.empty()) {
            for (const auto& piece : DataText::split(membersText, ',')) members.push_back(rt::parseInt(piece));
            // Every id is written with a comma after it, so the last piece is never an id.
            members.pop_back();
        }
        out[id] = std::make_shared<Atlas>(id, atlasName, allScenes, std::move(members));
    }
    return out;
}

// Puts the same corners at every flag named in the text, which mixes single numbers and ranges:
// "2,5-7" fills positions 2, 5, 6 and 7. A flag that is already filled is overwritten, so the
// later child wins.
void GameModel::assignFlags(std::vector<std::shared_ptr<scene::Corners>>& table, const std::string& flags,
                            const std::shared_ptr<scene::Corners>& corners) {
    constexpr int last = scene::AutotileFormat::FLAG_COUNT - 1;
    // The table grows only as far as the highest flag used so far, and positions skipped over
    // while growing hold null pointers.
    auto put = [&](int i) {
        if (static_cast<size_t>(i) >= table.size()) table.resize(static_cast<size_t>(i) + 1);
        table[static_cast<size_t>(i)] = corners;
    };
    for (const auto& piece : DataText::split(flags, ',')) {
        if (piece.find('-') == std::string::npos) {
            int i = rt::parseInt(piece);
            // A single flag outside the range is dropped, while a range is trimmed: "300" does
            // nothing, but "250-300" fills 250 to 255.
            if (i >= 0 && i <= last) put(i);
            continue;
        }
        auto ends = DataText::split(piece, '-');
        // Only flags 0 to 255 exist; a wider range is cut down to them.
        int a = std::max(rt::parseInt(ends[0]), 0);
        int b = std::min(rt::parseInt(ends[1]), last);
        // A range written backwards, such as "7-5", runs zero times and assigns nothing.
        for (int i = a; i <= b; ++i) put(i);
    }
}

std::map<int, std::shared_ptr<scene::AutotileFormat>> GameModel::readAutotileFormats(
    const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<scene::AutotileFormat>> out;
    for (const auto& e : elements) {
        std::string formatName = e.att("name");
        int id = DataText::intAtt(e, "id");
        int across = DataText::intAtt(e, "across");
        int down = DataText::intAtt(e, "down");
        std::vector<std::shared_ptr<scene::Corners>> table;
        for (const auto& child : e.elements()) {
            auto pieces = DataText::split(child.att("corners"), ' ');
            // The four corner points are separated by spaces. If fewer are given, the missing ones
            // become default points, so a short list does not index past the end.
            auto point = [&](size_t i) { return i < pieces.size() ? readPoint(pieces[i]) : platform::geom::Point(); };
            // One Corners object is shared by all the flags of this child, so a change made
            // through one flag is seen through the others.
            auto corners = std::make_shared<scene::Corners>(point(0), point(1), point(2), point(3));
            assignFlags(table, child.att("flag"), corners);
        }
        out[id] = std::make_shared<scene::AutotileFormat>(formatName, id, across, down, std::move(table));
    }
    return out;
}

// "12,8" gives (12, 8), and "12" alone gives (12, 0). Coordinates are read as whole numbers.
platform::geom::Point GameModel::readPoint(const std::string& text) {
    auto xy = DataText::split(text, ',');
    return platform::geom::Point(rt::parseInt(xy[0]), xy.size() > 1 ? rt::parseInt(xy[1]) : 0);
}

std::vector<GroupDef> GameModel::readGroups(const std::vector<rt::Xml>& elements) {
    std::vector<GroupDef> out;
    for (const auto& e : elements) {
        int id = DataText::intAtt(e, "id");
        // Refusing the id here keeps the table built later to at most 4096 rows and columns.
        checkIndex(id, GameModel::MAX_GROUP_ID, "Group id");
        out.emplace_back(id, e.att("name"));
    }
    return out;
}

std::vector<CollisionGroupDef> GameModel::readCollisionGroups(const std::vector<rt::Xml>& elements) {
    std::vector<CollisionGroupDef> out;
    for (const auto& e : elements) out.emplace_back(DataText::intAtt(e, "g1"), DataText::intAtt(e, "g2"));
    return out;
}

namespace {

// The "order" attribute decides the position, not the sequence of the elements. Children with a
// negative order are skipped, one above MAX_LIST_INDEX raises an error, and the values are kept as
// text even when they look like numbers.
rt::Dynamic readAttributeList(const rt::Xml& e) {
    auto list = rt::Array::make();
    for (const auto& child : e.elements()) {
        std::string value = child.att("value");
        int order = DataText::intAtt(child, "order");
        if (order < 0) continue;
        checkIndex(order, GameModel::MAX_LIST_INDEX, "List order");
        list->set(order, value);
    }
    return list;
}

// Keys and values are both kept as text, so a reader that needs a number has to convert it.
rt::Dynamic readAttributeMap(const rt::Xml& e) {
    auto map = rt::StringMap::make();
    for (const auto& child : e.elements()) {
        std::string value = child.att("value");
        map->set(child.att("key"), value);
    }
    return map;
}

}  // namespace

// The tag name of each element selects the type of its value: a number element with value 3 is
// stored as a floating-point 3, a text element with the same value as the text "3". Elements with
// other tags are skipped without an entry.
rt::Ref<rt::StringMap> GameModel::readGameAttributes(const std::vector<rt::Xml>& elements) {
    auto out = rt::StringMap::make();
    for (const auto& e : elements) {
        std::string kind = e.name();
        rt::Dynamic value;
        if (kind == "number") value = rt::parseFloat(e.att("value"));
        else if (kind == "text") value = e.att("value");
        else if (kind == "bool" || kind == "boolean") value = rt::parseBool(e.att("value"));
        else if (kind == "list") value = readAttributeList(e);
        else if (kind == "map") value = readAttributeMap(e);
        else continue;
        out->set(e.att("name"), value);
    }
    return out;
}

}  // namespace com::brevant::models

namespace com::brevant::models {

namespace {

// Builds a new runtime map on each call, so adding or removing keys in the result leaves the
// model's map as it was.
template <class Map>
rt::Dynamic intMapOf(const Map& map) {
    auto out = rt::IntMap::make();
    for (const auto& [key, value] : map) out->set(key, rt::toDynamic(value));
    return out;
}

rt::Dynamic collisionMapValue() {
    auto rows = rt::Array::make();
    for (const auto& row : GameModel::collisionMap) {
        auto r = rt::Array::make();
        // Iterating a vector<bool> row with a plain bool takes the value out of its packed
        // storage, so the array holds ordinary flags and no references into the table.
        for (bool b : row) r->push(b);
        rows->push(r);
    }
    return rows;
}

// Writing a table by name replaces the model's own: entries of another kind are dropped.
template <class V>
std::map<int, std::shared_ptr<V>> modelMapFrom(const rt::Dynamic& v) {
    // A value that is not an integer map gives an empty result, so writing null to one of these
    // properties clears the table.
    std::map<int, std::shared_ptr<V>> out;
    if (auto in = v.intMap())
        for (const auto& [key, value] : in->entries())
            if (auto item = value.template objectAs<V>()) out[key] = item;
    return out;
}

// The list counterpart of modelMapFrom: items of another kind are dropped, and a value that is not
// an array gives an empty list. The element type of the result is whatever make returns, so the
// caller's lambda decides what is stored.
template <class Record, class Make>
auto recordsFrom(const rt::Dynamic& v, Make make) {
    std::vector<decltype(make(std::declval<Record&>()))> out;
    if (auto in = v.array())
        for (const rt::Dynamic& item : in->items())
            if (auto record = item.objectAs<Record>()) out.push_back(make(*record));
    return out;
}

constexpr const char* SCENE_LIST_FILE = "assets/data/scenes.xml";

// The physics mode of the loaded game; before any game data is loaded, the
// simple collision mode the model assumes by default (asking the holder would
// start loading the game).
bool noPhysicsMode() {
    const rt::Class* data = rt::findClass(GameModel::DATA_CLASS);
    if (!data || rt::getStatic(*data, "instance").isNull()) return true;
    return GameDataAccess::holder().noPhysics();
}

}  // namespace

// Plain fields are bound directly by member pointer, while the container members go through getter
// and setter pairs that convert them. A new container member needs such a pair to follow the same
// pattern.
void GameModel::describe(rt::ClassBuilder<GameModel>& c) {
    // The by-name views of the tables are copies; writing one replaces the model's own.
    c.name("com.brevant.models.GameModel")
        .factory([](const rt::Args& a) {
            // A by-name caller passes only the XML, so the physics mode is looked up at the moment
            // of construction.
            return std::make_shared<GameModel>(io::XmlElement::unwrap(rt::detail::argAt(a, 0)), noPhysicsMode());
        })
        .field("name", &GameModel::name)
        .field("width", &GameModel::width)
        .field("height", &GameModel::height)
        .field("actualWidth", &GameModel::actualWidth)
        .field("actualHeight", &GameModel::actualHeight)
        .field("scale", &GameModel::scale)
        .field("defaultSceneID", &GameModel::defaultSceneID)
        .property(
            "groups",
            [](GameModel& m) {
                // Each read creates new GroupDef objects. Changing one of them reaches the model
                // only when the list is written back.
                auto out = rt::Array::make();
                for (const auto& g : m.groups) out->push(rt::Dynamic(std::make_shared<GroupDef>(g.ID, g.name)));
                return rt::Dynamic(out);
            },
            [](GameModel& m, const rt::Dynamic& v) {
                // Only the list is replaced. The collision table keeps the size and contents it
                // had, since it is built in the constructor.
                m.groups = recordsFrom<GroupDef>(v, [](GroupDef& g) { return GroupDef(g.ID, g.name); });
            })
        .property(
            "groupsCollidesWith", [](GameModel& m) { return intMapOf(m.groupsCollidesWith); },
            [](GameModel& m, const rt::Dynamic& v) {
                // Cleared first, so a value that is not an integer map leaves no entries. The
                // answers of collides() do not change, because it reads collisionMap alone.
                m.groupsCollidesWith.clear();
                if (auto in = v.intMap())
                    for (const auto& [key, value] : in->entries())
                        m.groupsCollidesWith[key] = rt::fromDynamic<std::vector<int>>(value);
            })
        .property(
            "collisionGroups",
            [](GameModel& m) {
                auto out = rt::Array::make();
                for (const auto& p : m.collisionGroups)
                    out->push(rt::Dynamic(std::make_shared<CollisionGroupDef>(p.group1, p.group2)));
                return rt::Dynamic(out);
            },
            [](GameModel& m, const rt::Dynamic& v) {
                // Changes the pair list only; collisionMap and groupsCollidesWith are not derived
                // again from it.
                m.collisionGroups = recordsFrom<CollisionGroupDef>(
                    v, [](CollisionGroupDef& p) { return CollisionGroupDef(p.group1, p.group2); });
            })
        .field("gameAttributes", &GameModel::gameAttributes)
        .property(
            "shapes", [](GameModel& m) { return intMapOf(m.shapes); },
            [](GameModel& m, const rt::Dynamic& v) {
                m.shapes = modelMapFrom<physics::collision::shapes::PhPolygonShape>(v);
            })
        .property(
            "atlases", [](GameModel& m) { return intMapOf(m.atlases); },
            [](GameModel& m, const rt::Dynamic& v) { m.atlases = modelMapFrom<Atlas>(v); })
        .property(
            "scenes", [](GameModel& m) { return intMapOf(m.scenes); },
            [](GameModel& m, const rt::Dynamic& v) { m.scenes = modelMapFrom<Scene>(v); })
        .property(
            "autotileFormats", [](GameModel& m) { return intMapOf(m.autotileFormats); },
            [](GameModel& m, const rt::Dynamic& v) { m.autotileFormats = modelMapFrom<scene::AutotileFormat>(v); })
        .rawMethod("loadScenes",
                   [](GameModel& m, const rt::Args& a) {
                       // Without an element the scene list is read through the game-data holder.
                       rt::Dynamic given = rt::detail::argAt(a, 0);
                       if (!given.isNull()) {
                           m.loadScenes(io::XmlElement::unwrap(given));
                       } else {
                           auto text = GameDataAccess::holder().readText(SCENE_LIST_FILE);
                           // Missing text is turned into an error that names the file, before
                           // there is anything to parse.
                           if (!text) throw rt::TextError(std::string(SCENE_LIST_FILE) + ": file not found");
                           // loadScenes walks the children of the element it is given, so it needs
                           // the root element and not the document around it.
                           m.loadScenes(rt::Xml::parse(*text, SCENE_LIST_FILE).firstElement());
                       }
                       return rt::Dynamic();
                   })
        .rawMethod("readScenes",
                   [](GameModel& m, const rt::Args& a) {
                       // Returns the scenes it read without storing them in the model, unlike
                       // loadScenes.
                       return intMapOf(m.readScenes(io::XmlElement::unwrap(rt::detail::argAt(a, 0))));
                   })
        .rawMethod("readShapes",
                   [](GameModel& m, const rt::Args& a) {
                       return intMapOf(m.readShapes(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))));
                   })
        .rawMethod("readAtlases",
                   [](GameModel& m, const rt::Args& a) {
                       return intMapOf(m.readAtlases(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))));
                   })
        .rawMethod("readAutotileFormats",
                   [](GameModel& m, const rt::Args& a) {
                       return intMapOf(m.readAutotileFormats(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))));
                   })
        .rawMethod("readPoint",
                   [](GameModel& m, const rt::Args& a) {
                       auto p = m.readPoint(rt::fromDynamic<std::string>(rt::detail::argAt(a, 0)));
                       // The point is handed over as an anonymous object with x and y, the form in
                       // which by-name callers read its coordinates.
                       return rt::Dynamic(rt::AnonObject::make({{"x", p.x}, {"y", p.y}}));
                   })
        .rawMethod("readGroups",
                   [](GameModel& m, const rt::Args& a) {
                       auto out = rt::Array::make();
                       for (const auto& g : m.readGroups(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))))
                           out->push(rt::Dynamic(std::make_shared<GroupDef>(g.ID, g.name)));
                       return rt::Dynamic(out);
                   })
        .rawMethod("readCollisionGroups",
                   [](GameModel& m, const rt::Args& a) {
                       auto out = rt::Array::make();
                       for (const auto& p : m.readCollisionGroups(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))))
                           out->push(rt::Dynamic(std::make_shared<CollisionGroupDef>(p.group1, p.group2)));
                       return rt::Dynamic(out);
                   })
        .rawStaticMethod("readGameAttributes",
                         [](const rt::Args& a) {
                             return rt::Dynamic(readGameAttributes(io::XmlElement::elementsOf(rt::detail::argAt(a, 0))));
                         })
        .staticField("instance", &GameModel::instance)
        .staticProperty("collisionMap", collisionMapValue,
                        [](const rt::Dynamic& v) {
                            // Clearing comes before the type test, so a value that is not an array
                            // leaves an empty table and collides() then answers false for every
                            // pair.
                            collisionMap.clear();
                            if (auto rows = v.array())
                                for (const rt::Dynamic& row : rows->items())
                                    collisionMap.push_back(rt::fromDynamic<std::vector<bool>>(row));
                        })
        .staticProperty("INHERIT_ID", [] { return rt::Dynamic(INHERIT_ID); })
        .staticProperty("REGION_ID", [] { return rt::Dynamic(REGION_ID); })
        .staticProperty("PLAYER_ID", [] { return rt::Dynamic(PLAYER_ID); })
        .staticProperty("TERRAIN_ID", [] { return rt::Dynamic(TERRAIN_ID); })
        .staticProperty("DOODAD_ID", [] { return rt::Dynamic(DOODAD_ID); })
        .staticProperty("ACTOR_ID", [] { return rt::Dynamic(ACTOR_ID); })
        .staticMethod("get", &GameModel::get);
}

}  // namespace com::brevant::models
