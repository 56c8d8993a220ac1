#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace fw {

struct AsyncOperation;
class Image;
class UIElement;

// A loading screen: shows its bar and fills it with the progress of loading
// `targetScence`, until the loaded scene replaces this one.
class Splash : public Component {
public:
    std::string targetScence;
    UIElement* loadBar = nullptr;
    Image* progressBar = nullptr;

    // Starts loading `scene`, as Start does with `targetScence` when that is set.
    void LoadTarget(const std::string& scene);

    void Start() override;

private:
    Routine ProgressCor();

    std::shared_ptr<AsyncOperation> operation_;
};

} // namespace fw
