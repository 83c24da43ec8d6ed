// The scene switch: the scene id chooses the one scene function that runs in
// a frame.
#pragma once

#include <cstdint>

constexpr int SCENE_ID_COUNT = 22;

using SceneFunction = void (*)();

// The scene function of an id, or nullptr for an id that runs nothing
// (negative ids and ids above 21 included).
SceneFunction SceneFunctionFor(int32_t sceneId);

// Runs the scene of this id, if it has one.
void RunScene(int32_t sceneId);
