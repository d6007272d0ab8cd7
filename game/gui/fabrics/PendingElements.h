#pragma once
// The elements whose classes are not built yet, one line each.

#include "game/gui/fabrics/PendingElement.h"

// X(Class, heads...): a placeholder under the class's real name, and the layout part heads the
// element factory builds it for (none where a conditional row of the factory builds it). Adding
// one is a line here; the owner replaces one by removing its line, adding the real class in its
// own folder and giving it a row in ElementsCreator.cpp (docs/not-built-yet.md).
// Unaligned on purpose, so adding a line changes no other.
// clang-format off
#define NESTORA_PENDING_ELEMENTS(X) \
    /* Friends, mail and social dialogs. */ \
    X(NestoraFriendIconForAsk) \
    X(SocialFriendIconForAsk, "FRIEND_GREY_ICON2") \
    X(UseSendLevsNameSn, "USER_SENDLIVE_NAME") \
    X(MailBlock, "MAIL_BLOCK") \
    X(MenuNotificatiom, "MENU_NOTIFICATION1", "FRIEND_NOTIFICATION3") \
    X(PanelFrendsListSn, "PANEL_FRIEND_LIST") \
    X(PanelTopSn, "PANEL_TOP", "PANEL_TOP_V", "PANEL_TOP_H") \
    X(BtnSendToAll, "BTN_SEND_TO_ALL") \
    X(BtnSendAllLevesSn, "BTN_SEND_ALL_LIVES") \
    X(BtnSocial, "BTN_SOCIAL") \
    X(MenuSocial, "MENU_SOCIAL") \
    X(FbConectMap, "FBCONNECT_MAP") \
    X(FbConected, "FB_CONNECT") \
    /* Pet mode. */ \
    X(BtnPitomnik, "BTN_PITOMNIK") \
    X(TamagotchiRightPanel, "PITOMNIK_RIGHT_PANEL") \
    X(TamagotchiActionZone, "PITOMNIK_ACTIONZONE") \
    X(TamagotchiPet, "PTENEC_HOME") \
    X(TamagotchiGladIndikator, "PITOMNIK_GLAD_INDIKATOR") \
    X(TamagotchiEatIndikator, "PITOMNIK_EAT_INDIKATOR") \
    X(ButtonAskHelp, "BTN_ASK_HELP") \
    X(TamagotchiExit, "BTN_PITOMNIK_EXIT") \
    X(PopupItem, "POPUP_PETITEM")
// clang-format on

namespace nestora {

// Each an empty, untouchable container keeping its class name (PendingElement).
#define NESTORA_DECLARE_PENDING_ELEMENT(Class, ...) \
    class Class : public PendingElement {           \
    public:                                         \
        Class() : PendingElement(#Class) {}         \
    };
NESTORA_PENDING_ELEMENTS(NESTORA_DECLARE_PENDING_ELEMENT)
#undef NESTORA_DECLARE_PENDING_ELEMENT

}  // namespace nestora
