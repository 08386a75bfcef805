#pragma once
// The registering function of every push: each puts its push's handler into the table under the push's
// name. registerAll runs them all; NoticeApi does so when it is built.
//
// Sections
//   Stored only         pushes whose storing is all there is
//   Screens and tasks   tips events, loans, tasks, training
//   Social              friends, chat, mail
//   Union               reminders, own union, members and war gods, bosses
//   Rewards and mall    drops, purchases, offer lists
//   Days and events     event windows, leaderboards, the new day, camp bonds

namespace zq {

class NoticeApi;

namespace push {

void registerAll(NoticeApi& api);

// Stored only
void NtfRecycle(NoticeApi& api);
void NtfEvtInvest(NoticeApi& api);
void NtfUserLevel(NoticeApi& api);
void NtfEquip(NoticeApi& api);

// Screens and tasks
void NtfTipsEvent(NoticeApi& api);
void NtfMercenary(NoticeApi& api);
void NtfTaskDaily(NoticeApi& api);
void NtfTaskWeekly(NoticeApi& api);
void NtfTaskGuide(NoticeApi& api);
void NtfHeroTrain(NoticeApi& api);

// Social
void NtfFriendPoint(NoticeApi& api);
void NtfFriendRemove(NoticeApi& api);
void NtfFriendOnlineStatus(NoticeApi& api);
void NtfSnsGroup(NoticeApi& api);
void NtfFriendApply(NoticeApi& api);
void NtfChat(NoticeApi& api);
void NtfChannel(NoticeApi& api);
void NtfRpt(NoticeApi& api);

// Union
void NtfAllyAllyRemind(NoticeApi& api);
void NtfUserAllyRemind(NoticeApi& api);
void NtfMyAlly(NoticeApi& api);
void NtfAllyMember(NoticeApi& api);
void NtfAllyBoss(NoticeApi& api);

// Rewards and mall
void NtfDrop(NoticeApi& api);
void NtfTopup(NoticeApi& api);
void NtfTopupLists(NoticeApi& api);
void NtfAsyncData(NoticeApi& api);

// Days and events
void NtfThemeEvents(NoticeApi& api);
void NtfLeaderBoard(NoticeApi& api);
void NtfNewDay(NoticeApi& api);
void NtfKingdomPlus(NoticeApi& api);

}  // namespace push
}  // namespace zq
