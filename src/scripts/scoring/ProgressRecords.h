#pragma once

#include <initializer_list>

namespace scripts {

// The player's progress as kept in the store "game": eight records, each a
// game attribute saved under its tag.
class ProgressRecords {
public:
    // The game attribute a tag of the store holds; null for a tag that is not a record.
    static const char* attributeOf(const char* tag);

    // The map select fills the record lists on its first visit of a run; until
    // then they are the game data's empty lists, and writing those would wipe
    // the player's stored progress.
    static bool loaded();

    // Writes the records of the tags into the store in one write of the whole
    // store, so an interrupted save leaves all of them old or all new; nothing
    // while "NOSAVE" is set or before the records were loaded. Returns whether it wrote.
    static bool save(std::initializer_list<const char*> tags);

    // Saves "gap", "trickgap", "ptsgap", "gamepts", "score", "pts" and
    // "target" (not "lock") in one write.
    static bool saveAll();
};

}  // namespace scripts
