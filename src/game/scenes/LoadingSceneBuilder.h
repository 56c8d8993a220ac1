#pragma once

namespace fw {

class Scene;

// "LoadingScene": the hand-over between modes, a loading screen that opens the
// scene stored under "SceneLoading".
void BuildLoadingScene(Scene& scene);

} // namespace fw
