#pragma once

namespace scripts {

// The player's progress as kept in the store "game": the seven records that
// the pause menu and the full-screen key write back.
class ProgressRecords {
public:
    // The map select fills the record lists on its first visit of a run; until
    // then they are the game data's empty lists, and writing those would wipe
    // the player's stored progress.
    static bool loaded();

    // Saves "gap", "trickgap", "ptsgap", "gamepts", "score", "pts" and
    // "target", in that order; nothing while "NOSAVE" is set or before the
    // records were loaded. Returns whether it wrote.
    static bool saveAll();
};

}  // namespace scripts
