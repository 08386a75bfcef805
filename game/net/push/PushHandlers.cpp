/*
 * Fills a table by calling each listed registering function once on it.
 */
#include "game/net/push/PushHandlers.h"

#include <initializer_list>

namespace zq::push {

// A new push needs its function in this list as well as in the header; a function that is only
// declared never runs, and its push would just be logged as unregistered. Running this again on
// the same table replaces the entries by name.
void registerAll(NoticeApi& api) {
    for (void (*reg)(NoticeApi&) : {
             NtfRecycle,
             NtfEvtInvest,
             NtfUserLevel,
             NtfEquip,
             NtfTipsEvent,
             NtfMercenary,
             NtfTaskDaily,
             NtfTaskWeekly,
             NtfTaskGuide,
             NtfHeroTrain,
             NtfFriendPoint,
             NtfFriendRemove,
             NtfFriendOnlineStatus,
             NtfSnsGroup,
             NtfFriendApply,
             NtfChat,
             NtfChannel,
             NtfRpt,
             NtfAllyAllyRemind,
             NtfUserAllyRemind,
             NtfMyAlly,
             NtfAllyMember,
             NtfAllyBoss,
             NtfDrop,
             NtfTopup,
             NtfTopupLists,
             NtfAsyncData,
             NtfThemeEvents,
             NtfLeaderBoard,
             NtfNewDay,
             NtfKingdomPlus,
         })
        reg(api);
}

}  // namespace zq::push
