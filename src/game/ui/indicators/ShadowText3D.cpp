#include "game/ui/indicators/ShadowText3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/visual/Visual.h"

namespace fw {
namespace {

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

void ShadowText3D::Start() { MakeCopy(); }

void ShadowText3D::MakeCopy() {
    if (!shadow) shadow = gameObject()->GetComponent<WorldText>();
    if (!shadow) shadow = gameObject()->AddComponent<WorldText>();
    if (txt) return;
    // Texts are drawn in the order their objects were made, so the copy, made later, is the
    // one in front: it takes the text's colour a little higher up, and the text itself turns
    // into the black shadow showing beneath it.
    GameObject* copy = scene()->CreateObject(gameObject()->name + "Front", gameObject());
    copy->transform.localPosition = {0.0f, 0.04f, Dy};
    txt = copy->AddComponent<WorldText>();
    txt->text = shadow->text;
    txt->size = shadow->size;
    txt->color = shadow->color;
    shadow->color = kBlack;
}

void ShadowText3D::SetText(const std::string& value) {
    MakeCopy();
    shadow->text = value;
    txt->text = value;
}

const std::string& ShadowText3D::GetText() const {
    static const std::string kEmpty;
    return shadow ? shadow->text : kEmpty;
}

} // namespace fw
