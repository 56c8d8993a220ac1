/*
 * Redraws the stage bar from two saved numbers, the stage and the world. CheckStageCurrent reads
 * both from PlayerPrefs on every call, so the bar keeps no progress of its own. It runs at Start
 * and whenever game code calls the checkStageCurrent hook that Awake installs, and it passes the
 * result on to ShowIcon and to the StageUIManager of each dot.
 */
#include "game/ui/progress/ProgressUIManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"

#include <algorithm>

namespace fw {

void StageUIManager::StateCurrent(int index) {
    if (index < 1 || index > 3)
        return;
    state = index;
    if (levelUnplay)
        levelUnplay->SetActive(index == 1);
    if (levelCurrent)
        levelCurrent->SetActive(index == 2);
    if (levelPlayed)
        levelPlayed->SetActive(index == 3);
}

void StageUIManager::SetBoss(bool shown) {
    if (Boss)
        Boss->SetActive(shown);
}

bool StageUIManager::boss() const {
    return Boss && Boss->activeSelf();
}

void ProgressUIManager::Awake() {
    ins = this;
    auto& seams = GameSeams::Get();
    // A hook that is already set is kept. The lambda goes through ins instead of capturing this,
    // so it reaches the latest instance and does nothing when there is none.
    if (!seams.checkStageCurrent)
        seams.checkStageCurrent = [] {
            if (ins)
                ins->CheckStageCurrent();
        };
    inspect_.Field("ProgressUIManager.themeIcon", [this] { return themeIcon; });
    inspect_.Field("ProgressUIManager.nextThemeIcon", [this] { return nextThemeIcon; });
    for (int i = 0; i < static_cast<int>(listStage.size()); ++i) {
        std::string name = "StageUIManager[" + std::to_string(i) + "].";
        inspect_.Field(name + "state", [this, i] { return listStage[i]->state; });
        inspect_.Field(name + "boss", [this, i] { return listStage[i]->boss(); });
    }
}

void ProgressUIManager::Start() {
    CheckStageCurrent();
}

void ProgressUIManager::OnDestroy() {
    // The registered readers capture this, so they have to go before the object does.
    inspect_.Clear();
    // When a newer instance has taken over ins, the old one must leave both ins and the hook
    // alone.
    if (ins != this)
        return;
    ins = nullptr;
    GameSeams::Get().checkStageCurrent = nullptr;
}

// Returns the index shown, or -1 when the list has no such icon; a null image does not change the
// result.
int ProgressUIManager::ShowIcon(Image* image, int index) {
    bool known = index >= 0 && index < static_cast<int>(listIconTheme.size());
    if (!known)
        Log::Error("ProgressUIManager: no world icon " + std::to_string(index) + "; it is hidden");
    if (image) {
        image->SetActive(known);
        if (known)
            image->sprite = listIconTheme[index];
    }
    return known ? index : -1;
}

void ProgressUIManager::CheckStageCurrent() {
    int stored = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
    int s = std::clamp(stored, 1, kStageCount);
    if (s != stored)
        Log::Error("ProgressUIManager: stage " + std::to_string(stored) + " is out of range; the bar shows " +
                   std::to_string(s));
    int w = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1);
    if (StateCurrentText)
        StateCurrentText->text = "LEVEL " + std::to_string(s);
    // Worlds count from 1 and icons from 0, so world 1 shows icon 0 and, as the next world, icon
    // 1.
    themeIcon = ShowIcon(themeCurrent, w - 1);
    nextThemeIcon = ShowIcon(nextTheme, w);
    // The dot of stage s within its block of ten: stage 23 gives 2, so dots 0 and 1 are played and
    // 3 to 9 unplayed; stage 20 gives 9, the last dot.
    int p = s % 10 == 0 ? 9 : s % 10 - 1;
    for (int i = 0; i < static_cast<int>(listStage.size()); ++i)
        if (listStage[i])
            listStage[i]->StateCurrent(i > p ? 1 : i == p ? 2 : 3);
    // Blocks 1-10, 21-30 and 41-50 end in a boss; a bar redrawn into another block must
    // not keep the mark the previous block switched on.
    int block = (s - 1) / 10;
    if (!listStage.empty() && listStage.back())
        listStage.back()->SetBoss(block == 0 || block == 2 || block == 4);
}

} // namespace fw
