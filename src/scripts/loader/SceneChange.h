#pragma once

namespace scripts {

// Leaving a front-end screen: the target looked up in the game model's scene
// table, black fades out and in of the given seconds.
class SceneChange {
public:
    // An id the game model does not know is traced and nothing happens.
    static void to(int sceneID, double fadeOut, double fadeIn);
    static void reload(double fadeOut, double fadeIn);
};

}  // namespace scripts
