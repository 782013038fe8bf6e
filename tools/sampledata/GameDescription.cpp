/*
 * Writes the XML description of a 2D game, with a small binary layer file for each scene, through
 * a DataWriter. GameDescription::write runs one writer per document, then one per scene, and last
 * lists the paths it has written. The writers share no mutable state but must agree on ids:
 * sprites, animations and actor types come from SpriteArt, sounds from SoundArt, tuning numbers
 * from TuningList, and scenes, behaviors and actor types from the tables at the end. Event
 * behaviors are tied to their owners by offset, 1000 plus a scene id or 2000 plus an actor type.
 */
#include "GameDescription.h"

#include <map>
#include <sstream>

#include "SoundArt.h"
#include "SpriteArt.h"
#include "TuningList.h"

namespace sampledata {

namespace {

// Ends in a newline, so each writer can put its root element straight after it.
const char* const XML_HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Looked up with at(), which throws std::out_of_range for an id that is absent, so a scene added
// to sceneIds() needs a name here too. The map's sorting has no effect on the output, which
// follows sceneIds().
const std::map<int, const char*> SCENE_NAMES = {
    {0, "test"},           {16, "Contact"},   {3, "Scene_STATS"}, {4, "LOADING"},  {5, "ChooseMAP"},
    {11, "Start_Controller"}, {13, "HowToPlay2"}, {14, "Menu"},    {15, "Settings"},
};

// Scenes left while the engine is paused must unpause on arrival; the key
// that also saves progress stays off the intro, help and contact screens.
bool hasFullScreen(int scene) { return scene == 0 || scene == 3 || scene == 5 || scene == 14 || scene == 15; }

// Packs an int into four bytes, highest first: 8 becomes 00 00 00 08 and 258 becomes 00 00 01 02.
// The cast to unsigned makes the shift well defined for negative values. The string is given its
// length up front, so zero bytes count as content and survive concatenation.
std::string big(int v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<unsigned>(v) >> (24 - 8 * i)) & 0xFF);
    return s;
}

void gameXml(DataWriter& out) {
    std::ostringstream x;
    x << XML_HEAD
      << "<game name=\"WheelgustDEMO\" width=\"1024\" height=\"704\" awidth=\"1024\" aheight=\"704\" scale=\"1\" "
         "defaultSceneID=\"4\">\n"
      << "  <projectScales>\n    <scale enabled=\"true\"/>\n  </projectScales>\n"
      << "  <desktopScales>\n    <scale enabled=\"true\"/>\n";
    // Together with the enabled entry written before the loop this makes five desktop scales, of
    // which just the first is on.
    for (int i = 0; i < 4; ++i) x << "    <scale enabled=\"false\"/>\n";
    x << "  </desktopScales>\n  <collisions/>\n  <atlases>\n    <atlas id=\"0\" name=\"Default\" allScenes=\"true\" members=\"";
    // Every member is followed by a comma: a list without a final one loses its last id.
    for (const auto& s : SpriteArt::specs()) x << s.id << ",";
    // 98 is the font id that resourcesXml declares; the two must change together.
    x << "98,";
    for (int id : SoundArt::soundIds()) x << id << ",";
    x << "\"/>\n  </atlases>\n  <autotileFormats/>\n  <groups/>\n  <cgroups/>\n  <attributes>\n";
    for (const char* name : {"MAP_TileSET", "MAP_TileID", "MAP_TileID_RAIL", "LIST_Gap_NUMBER", "LIST_Mask_NUMBER",
                             "LIST_Mask_ANCHOR", "LIST_MapUnlockState", "LIST_MAP_PTS", "LIST_TARGET", "LIST_BOOLGAP",
                             "LIST_TRICKGAP", "LIST_HIGHSCORE", "LIST_PTS", "CustomController"})
        x << "    <list name=\"" << name << "\"/>\n";
    for (const char* name : {"MAP_ALLAnim", "MAP_ALLAnim_SWITCH", "MAP_GrindAnim", "MAP_BoardAnim"})
        x << "    <map name=\"" << name << "\"/>\n";
    x << "    <number name=\"PTS\" value=\"0\"/>\n"
      << "    <bool name=\"GOOFY\" value=\"false\"/>\n"
      << "    <bool name=\"KEYBOARD\" value=\"false\"/>\n"
      << "    <bool name=\"NOSAVE\" value=\"false\"/>\n"
      << "    <bool name=\"isPLAYING\" value=\"false\"/>\n"
      << "    <bool name=\"FULL_SCREEN\" value=\"true\"/>\n"
      << "    <text name=\"MAP_CHOOSER\" value=\"map0\"/>\n"
      << "  </attributes>\n</game>\n";
    out.text("assets/data/game.xml", x.str());
}

void scenesXml(DataWriter& out) {
    std::ostringstream x;
    x << XML_HEAD << "<scenes>\n";
    for (int id : GameDescription::sceneIds())
        x << "  <scene id=\"" << id << "\" name=\"" << SCENE_NAMES.at(id) << "\"/>\n";
    x << "</scenes>\n";
    out.text("assets/data/scenes.xml", x.str());
}

// Returns one actor element. Type 0 goes in group 0 and all others in group 3, the group that
// scene() also gives to the actors it places. The event id is 2000 + id, so type 63 points at
// behavior 2063, which behaviorsXml declares if the type is in actorTypes(). The name and snippets
// are inserted unescaped: the name must be valid inside an XML attribute, and snippets must be
// finished markup or empty.
std::string actorType(int id, const std::string& name, int sprite, const std::string& snippets) {
    std::ostringstream x;
    x << "  <actor id=\"" << id << "\" name=\"" << name << "\" atlasID=\"0\" sprite=\"" << sprite
      << "\" gid=\"" << (id == 0 ? 0 : 3)
      << "\" physicsMode=\"1\" ascale=\"true\" pausable=\"true\" fixedrot=\"true\" bodytype=\"2\" ldamp=\"0\" "
         "adamp=\"0\" fric=\"0\" rest=\"0\" mass=\"1\" inertia=\"1\" ignoreg=\"true\" continuous=\"false\" "
         "eventsnippetid=\""
      << 2000 + id << "\">\n    <snippets>\n"
      << snippets << "    </snippets>\n  </actor>\n";
    return x.str();
}

// Attaches behaviors to actor type 0. Each id here must be an actor entry in behaviors(), since
// the snippet refers to it by number alone.
std::string playerSnippets() {
    std::ostringstream x;
    for (int id : {1, 5, 9, 10, 31, 33, 49, 50, 57, 61, 81, 85, 96, 106, 111, 112})
        x << "      <snippet id=\"" << id << "\" enabled=\"true\"/>\n";
    return x.str();
}

// Attaches behavior 53 to actor type 63 and fills in its attributes. Attribute ids 1 and 2 match
// the list and the boolean that behaviorsXml declares for behavior 53; its attribute 3 is not set
// here and has a declared default of 0. The order numbers count from 0, so the sequence of
// TuningList::values() is what gives each number its position.
std::string loaderSnippets() {
    std::ostringstream x;
    x << "      <snippet id=\"53\" enabled=\"true\">\n        <attribute id=\"1\" val=\"\" list=\"1\">\n";
    auto values = TuningList::values();
    for (std::size_t i = 0; i < values.size(); ++i)
        x << "          <number order=\"" << i << "\" value=\"" << values[i] << "\"/>\n";
    x << "        </attribute>\n        <attribute id=\"2\" val=\"false\"/>\n      </snippet>\n";
    return x.str();
}

// Writes each sprite followed at once by the actor type that uses it, then the font and the
// sounds. Every spec needs at least one animation, because the first one supplies the default, and
// each animation needs a nonzero across, because it is used as a divisor.
void resourcesXml(DataWriter& out) {
    std::ostringstream x;
    x << XML_HEAD << "<resources>\n";
    for (const auto& s : SpriteArt::specs()) {
        x << "  <sprite id=\"" << s.id << "\" name=\"" << s.name << "\" atlasID=\"0\" width=\"" << s.frameWidth
          << "\" height=\"" << s.frameHeight << "\" defaultAnimation=\"" << s.animations.front().id << "\">\n";
        for (const auto& a : s.animations) {
            // Rounds up so that a partly filled last row still counts: 10 frames with 4 across
            // give (10 + 3) / 4 = 3 rows. The sheet height is taken from this, so plain division
            // would cut off the last two frames.
            int down = (a.frames + a.across - 1) / a.across;
            x << "    <anim id=\"" << a.id << "\" name=\"" << a.name << "\" width=\"" << s.frameWidth * a.across
              << "\" height=\"" << s.frameHeight * down << "\" originx=\"" << s.frameWidth / 2 << "\" originy=\""
              << s.frameHeight / 2 << "\" numframes=\"" << a.frames << "\" across=\"" << a.across << "\" down=\""
              << down << "\" loop=\"" << (a.loop ? "true" : "false") << "\" sync=\"false\" durations=\"";
            // One duration is written per frame, 150 for looping animations and 1000 for the rest.
            // Commas go between values and not after the last, unlike the atlas member list: three
            // looping frames give 150,150,150.
            int each = a.loop ? 150 : 1000;
            for (int f = 0; f < a.frames; ++f) x << (f ? "," : "") << each;
            x << "\"/>\n";
        }
        x << "  </sprite>\n";
        std::string snippets;
        // Types other than 0 and 63 keep the empty string and get a snippets element with no
        // entries.
        if (s.actorType == 0) snippets = playerSnippets();
        if (s.actorType == 63) snippets = loaderSnippets();
        x << actorType(s.actorType, s.name, s.id, snippets);
    }
    x << "  <font id=\"98\" name=\"MapFont\" atlasID=\"0\"/>\n";
    for (int id : SoundArt::soundIds())
        x << "  <sound id=\"" << id << "\" name=\"sound" << id
          << "\" atlasID=\"0\" type=\"OGG\" stream=\"false\" loop=\"false\" pan=\"0\" volume=\"1\"/>\n";
    x << "</resources>\n";
    out.text("assets/data/resources.xml", x.str());
}

// Declares the behaviors from the table first, then one event behavior per scene and per actor
// type. The offsets keep the three id ranges apart: table ids stop at 113, scene events run from
// 1000 to 1016 and actor events from 2000 to 2187. A scene id of 1000 or more would run into the
// actor range.
void behaviorsXml(DataWriter& out) {
    std::ostringstream x;
    x << XML_HEAD << "<behaviors>\n";
    for (const auto& b : GameDescription::behaviors()) {
        x << "  <behavior id=\"" << b.id << "\" name=\"" << b.name << "\" class=\"scripts." << b.className
          << "\" type=\"" << (b.actor ? "actor" : "scene") << "\">\n";
        // Attribute ids come from the position in this table, 1 for List_LTpressure up to 9 for
        // List_STARTING. Inserting or reordering a row renumbers those after it.
        if (b.id == 112) {
            const char* lists[][2] = {{"List_LTpressure", "LT pressure"},     {"List_RTpressure", "RT pressure"},
                                      {"List_UPpressure", "UP pressure"},     {"List_FASTROT", "FASTROT"},
                                      {"List_TrickState", "Trick state"},     {"List_BumperState", "Bumper state"},
                                      {"List_RotationStat", "Rotation state"}, {"List_InputState", "Input state"},
                                      {"List_STARTING", "Starting"}};
            int k = 1;
            for (auto& l : lists)
                x << "    <list id=\"" << k++ << "\" name=\"" << l[0] << "\" fullname=\"" << l[1]
                  << "\" hidden=\"false\"/>\n";
        }
        // Ids 1 and 2 are the ones loaderSnippets assigns values to, so they have to stay in step
        // with it.
        if (b.id == 53)
            x << "    <list id=\"1\" name=\"list_testCheck\" fullname=\"Tuning list\" hidden=\"false\"/>\n"
              << "    <boolean id=\"2\" name=\"CHOOSE_LOOK\" fullname=\"Choose look\" hidden=\"false\" "
                 "defaultValue=\"false\"/>\n"
              << "    <number id=\"3\" name=\"CLOTH_STATE\" fullname=\"Cloth state\" hidden=\"false\" "
                 "defaultValue=\"0\"/>\n";
        // scene() sets this attribute, by its id 1, when it writes scene 5.
        if (b.id == 113)
            x << "    <number id=\"1\" name=\"Selector_Y\" fullname=\"Selected map\" hidden=\"false\" "
                 "defaultValue=\"0\"/>\n";
        x << "    <snippets/>\n  </behavior>\n";
    }
    // These ids are what scene() writes as eventsnippetid, so scene 16 finds its events under
    // 1016.
    for (int s : GameDescription::sceneIds())
        x << "  <behavior id=\"" << 1000 + s << "\" name=\"SceneEvents_" << s << "\" class=\"scripts.SceneEvents_" << s
          << "\" type=\"scene\" attachedevent=\"true\"><snippets/></behavior>\n";
    // Must use the same offset as actorType(), and actorTypes() has to include each type that a
    // sprite spec names, or that actor's eventsnippetid would match no behavior.
    for (int a : GameDescription::actorTypes())
        x << "  <behavior id=\"" << 2000 + a << "\" name=\"ActorEvents_" << a << "\" class=\"scripts.ActorEvents_" << a
          << "\" type=\"actor\" attachedevent=\"true\"><snippets/></behavior>\n";
    x << "</behaviors>\n";
    out.text("assets/data/behaviors.xml", x.str());
}

// Writes the .xml and .scn pair for one scene. Scene 0 is 6144 by 3520 pixels, or 192 by 110 tiles
// of 32; the others are 1024 by 704, or 32 by 22 tiles, the same size as the game window in
// gameXml.
void scene(DataWriter& out, int id) {
    bool play = id == 0;
    std::ostringstream x;
    x << XML_HEAD << "<scene depth=\"2\" width=\"" << (play ? 6144 : 1024) << "\" height=\"" << (play ? 3520 : 704)
      << "\" tilew=\"32\" tileh=\"32\" gravx=\"0\" gravy=\"0\" eventsnippetid=\"" << 1000 + id << "\">\n";
    // Scene 4, the default scene in game.xml, is the one that starts with actors. Here aid numbers
    // the instance and id selects the actor type, so type 63 brings in the tuning values from
    // loaderSnippets.
    if (id == 4)
        x << "  <actors>\n"
          << "    <actor aid=\"1\" x=\"0\" y=\"0\" z=\"1\" a=\"0\" group=\"3\" id=\"63\" c=\"false\"/>\n"
          << "    <actor aid=\"2\" x=\"660\" y=\"140\" z=\"1\" a=\"0\" group=\"3\" id=\"172\" c=\"false\"/>\n"
          << "  </actors>\n";
    else
        x << "  <actors/>\n";
    std::vector<std::string> snippets;
    if (id == 0) snippets = {"40", "44"};
    if (id == 3) snippets = {"45"};
    if (id == 5) snippets = {"113"};
    if (id == 11) snippets = {"87"};
    // Has to follow the assignments above, which replace the whole vector. Scene 0 ends up with
    // 40, 44 and 65, scene 14 with 65 alone, and scene 4 with none, which takes the empty branch
    // below.
    if (hasFullScreen(id)) snippets.push_back("65");
    if (snippets.empty()) {
        x << "  <snippets/>\n";
    } else {
        x << "  <snippets>\n";
        for (const auto& s : snippets) {
            if (s == "113")
                x << "    <snippet id=\"113\" enabled=\"true\">\n      <attribute id=\"1\" val=\"0\"/>\n    </snippet>\n";
            else
                x << "    <snippet id=\"" << s << "\" enabled=\"true\"/>\n";
        }
        x << "  </snippets>\n";
    }
    x << "  <joints/>\n  <regions/>\n  <terrainRegions/>\n  <terrain/>\n  <layers>\n"
      // The tuning editor draws black markers and light text on its background.
      << (id == 3 ? "    <color-bg red=\"84\" green=\"94\" blue=\"116\"/>\n" : "    <color-bg red=\"0\" green=\"0\" blue=\"0\"/>\n")
      << "    <layer id=\"1\" name=\"" << (play ? "Skater" : "Front")
      << "\" order=\"0\" scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"100\" blendMode=\"NORMAL\"/>\n"
      << "    <layer id=\"0\" name=\"" << (play ? "Map" : "Back")
      << "\" order=\"1\" scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"100\" blendMode=\"NORMAL\"/>\n"
      << "  </layers>\n";
    // Just the play scene carries this element, and its member list is empty.
    if (play) x << "  <atlases retainAtlases=\"true\" members=\"\"/>\n";
    x << "</scene>\n";
    // Both files share this stem, and write() rebuilds the same paths when it lists them.
    std::string name = "assets/data/scene-" + std::to_string(id);
    out.text(name + ".xml", x.str());
    // Two empty tile-layer records (lengths first, then the records): layer 1 in front.
    out.text(name + ".scn", big(8) + big(8) + big(1) + big(0) + big(0) + big(1));
}

}  // namespace

// The ids are referred to by number in playerSnippets, loaderSnippets, scene() and the special
// cases of behaviorsXml, so a renumbered entry must be changed there too. The last field chooses
// between the actor and scene types. The vector is built on the first call and lives until the
// program ends, so the returned reference stays valid.
const std::vector<GameDescription::BehaviorEntry>& GameDescription::behaviors() {
    static const std::vector<BehaviorEntry> list = {
        {1, "INPUT", "Design_1_1_INPUT", true},
        {5, "PHYSIC", "Design_5_5_PHYSIC", true},
        {9, "TURN", "Design_9_9_TURN", true},
        {10, "SPEED", "Design_10_10_SPEED", true},
        {31, "GROUND", "Design_31_31_GROUND", true},
        {33, "TRANS", "Design_33_33_TRANS", true},
        {49, "ANIM", "Design_49_49_ANIM", true},
        {50, "SOUND", "Design_50_50_SOUND", true},
        {57, "GRIND", "Design_57_57_GRIND", true},
        {61, "TRICKS", "Design_61_61_TRICKS", true},
        {67, "NAMED", "Design_67_67_NAMED", true},
        {81, "RAIL", "Design_81_81_RAIL", true},
        {85, "BAIL", "Design_85_85_BAIL", true},
        {96, "TIMER", "Design_96_96_TIMER", true},
        {106, "NEWMASK", "Design_106_106_NEWMASK", true},
        {111, "GAP", "Design_111_111_GAP", true},
        {112, "REPLAY", "Design_112_112_REPLAY", true},
        {53, "ANIM_Create", "Design_53_53_ANIMCreate", true},
        {40, "testmap", "Design_40_40_testmap", false},
        {44, "StartMenu", "Design_44_44_StartMenu", false},
        {45, "STATSScreen", "Design_45_45_STATSScreen", false},
        {65, "FullSCREEN", "Design_65_65_FullSCREEN", false},
        {87, "Controller", "Design_87_87_Controller", false},
        {113, "DemoLevel", "Design_113_113_DemoLevel", false},
    };
    return list;
}

// Sets the order of scenes.xml, of the scene event behaviors and of the listed scene files. Each
// id also needs an entry in SCENE_NAMES.
const std::vector<int>& GameDescription::sceneIds() {
    static const std::vector<int> ids = {0, 16, 3, 4, 5, 11, 13, 14, 15};
    return ids;
}

// Drives the actor event behaviors alone; the actor elements themselves come from the sprite
// specs.
const std::vector<int>& GameDescription::actorTypes() {
    static const std::vector<int> ids = {0,   36,  63,  71,  73,  75,  94,  96,  101, 103,
                                         105, 107, 109, 111, 113, 116, 172, 183, 185, 187};
    return ids;
}

// Writes the files first and then lists them. The paths are spelled out a second time here, so a
// file renamed in its writer must be renamed in this list as well. Scene files are listed in
// pairs, the .scn as BINARY because it holds raw bytes from big().
void GameDescription::write(DataWriter& out) {
    gameXml(out);
    scenesXml(out);
    resourcesXml(out);
    behaviorsXml(out);
    for (int id : sceneIds()) scene(out, id);
    for (const char* f : {"game.xml", "resources.xml", "scenes.xml", "behaviors.xml"})
        out.list(std::string("assets/data/") + f, "TEXT");
    for (int id : sceneIds()) {
        out.list("assets/data/scene-" + std::to_string(id) + ".xml", "TEXT");
        out.list("assets/data/scene-" + std::to_string(id) + ".scn", "BINARY");
    }
}

}  // namespace sampledata
