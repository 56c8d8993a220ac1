#include "game/ui/HudControls.h"

#include "engine/ui/UIControls.h"
#include "game/ui/UIManager.h"

namespace fw {

void RegisterHudControls(UIManager& ui) {
    // Panels with no primary take Enter away from the play button beneath them; those with
    // no close button stay until one of their own buttons is pressed, as on a phone.
    UIControls::RegisterPanel(ui.InventoryPanel, nullptr, ui.btnHideInvetory);
    UIControls::RegisterPanel(ui.UnlockModeSurvivalPanel, ui.btnPlayModeSurvival, ui.btnCloseUnlockModeSurvivalPanel);
    UIControls::RegisterPanel(ui.UnlockModeArenaPanel, ui.btnPlayModeArena, ui.btnClodeUnlockModeArenaPanel);
    UIControls::RegisterPanel(ui.CompleteTheme, ui.btnNextTheme, nullptr);
    UIControls::RegisterPanel(ui.replayPanel, ui.btnReplay, nullptr);
    UIControls::RegisterPanel(ui.settingPanel, nullptr, ui.btnCloseSetting);
    UIControls::RegisterPanel(ui.NoticeNotEnoughPanel, nullptr, ui.btnHideNoticeNotEnoughPanel);
    UIControls::RegisterPanel(ui.notiPanel, nullptr, ui.btnHideNotiPanel);
    UIControls::RegisterPanel(ui.noticeShop, ui.btnClaimNotice, ui.btnHideNoticeShop);
    UIControls::RegisterPanel(ui.HelicoperPanel, nullptr, nullptr);
    // What the play button's place shows between stages, in the order they take it.
    for (Button* b : {ui.btnPlay, ui.btnLevelBonus, ui.btnSurvival, ui.btnShowCompletePanel})
        UIControls::AddFieldPrimary(b);
    UIControls::SetMenuButton(ui.btnSetting);
}

} // namespace fw
