/*
 * Defines the constants that serve as event and state names, as int64_t numbers or as views of
 * string literals. Two short-lived macros turn an identifier into its own text; values that differ
 * from their identifier are written out by hand. The nested EVENT and STATE namespaces only
 * separate identifiers: the values carry no trace of them, so equal texts from different groups
 * compare equal.
 */
#pragma once
// The names sent over the event bus: the game flow (GameEvent), sound (AudioEvent) and the city objects'
// events and states (StateEvent). Every name is its own text, except the three login numbers and the
// analytics funnel steps, which are numbers.

#include <cstdint>
#include <string_view>

namespace zq {

namespace GameEvent {
// A number, so as a GEventType it never equals a text, not even "10001".
inline constexpr int64_t EV_ON_LOGIN = 10001;
inline constexpr int64_t EV_ON_LOGIN_SERVER_DONE = 10002;
inline constexpr int64_t EV_ON_LOGIN_NAME = 10003;
// #n makes the text from the identifier, so EV_ON_GAME_PAUSE holds "EV_ON_GAME_PAUSE". Renaming a
// constant therefore changes the value sent, and its spelling is part of that value. The semicolon
// sits in the macro, which is why the list below has none.
#define ZQ_EVENT_NAME(n) inline constexpr std::string_view n = #n;
ZQ_EVENT_NAME(EV_ON_RESUME_GAME)
ZQ_EVENT_NAME(EV_ON_LOGIN_TIMEOUT)
ZQ_EVENT_NAME(EV_ON_SDK_LOGIN_SUCCESS)
ZQ_EVENT_NAME(EV_ON_GET_PALTINFO)
ZQ_EVENT_NAME(EV_ON_LOGIN_DONE)
ZQ_EVENT_NAME(EV_ON_SDK_PLATFORM_LOGIN)
ZQ_EVENT_NAME(EV_ON_SDK_USER_CREATE)
ZQ_EVENT_NAME(EV_ON_SDK_USER_LOGIN)
ZQ_EVENT_NAME(EV_ON_GAME_PAUSE)
ZQ_EVENT_NAME(EV_ON_GAME_RESUME)
ZQ_EVENT_NAME(EV_ON_TASK_COMPELETE)
ZQ_EVENT_NAME(EV_ON_TASK_UPDATE_MAIN)
ZQ_EVENT_NAME(EV_ON_DAILY_TASK_FLUSH)
ZQ_EVENT_NAME(EV_ON_DAILY_TASK_ITEM_FLUSH)
ZQ_EVENT_NAME(EV_ON_PANEL_CLOSE)
ZQ_EVENT_NAME(EV_ON_CITY_BUILD)
ZQ_EVENT_NAME(EV_ON_CITY_UPDATE_BUILDINGS_STATE)
ZQ_EVENT_NAME(EV_ON_CITY_SOLDIERS_REFRESH)
ZQ_EVENT_NAME(EV_ON_CITY_BUFF_UPDATE)
ZQ_EVENT_NAME(EV_ON_UI_RES_NUM_UPDATE)
ZQ_EVENT_NAME(EV_ON_UI_RES_NUM_UPDATE_ACTION)
ZQ_EVENT_NAME(EV_ON_UI_USER_UPDATE)
ZQ_EVENT_NAME(EV_ON_UI_EFFECT_PLAY)
ZQ_EVENT_NAME(EV_ON_UI_BAGEFFECT_PLAY)
ZQ_EVENT_NAME(EV_ON_UI_TROOP_REFERSH)
ZQ_EVENT_NAME(EV_ON_UI_MAIL_UNREADNUM)
ZQ_EVENT_NAME(EV_ON_ITEM_UPDATE)
ZQ_EVENT_NAME(EV_ON_SOLDIERS_UPDATE)
ZQ_EVENT_NAME(EV_ON_SOLDIERS_FREE_RECRUIT_UPDATE)
ZQ_EVENT_NAME(EV_ON_SOURCE_BUYCOST_UPDATE)
ZQ_EVENT_NAME(EV_ON_GUIDE_START)
ZQ_EVENT_NAME(EV_ON_GUIDE_NEXT)
ZQ_EVENT_NAME(EV_ON_GUIDE_UPDATE_TARGET)
ZQ_EVENT_NAME(EV_ON_GUIDE_FINISH_CRUX_STEP)
ZQ_EVENT_NAME(EV_ON_GUIDE_FINISH_ACTION_STEP)
ZQ_EVENT_NAME(EV_ON_CITY_CHANGE)
ZQ_EVENT_NAME(EV_ON_FIGHT_CHANGE)
ZQ_EVENT_NAME(EV_ON_WORLD_CITY_DEF_CHANGE)
ZQ_EVENT_NAME(EV_ON_CITY_BURNED)
#undef ZQ_EVENT_NAME
// Steps of the analytics funnel.
inline constexpr int64_t EV_ON_TALKING_DATA_FIRST_OPEN = 0;
// These steps share one number range, 0 to 10, and must stay distinct from each other. As bus keys
// they also stay apart from digit texts such as BUILDING::STATE::UNOPEN, since GEventType keeps
// numbers and texts separate.
inline constexpr int64_t EV_ON_TALKING_DATA_REGISTER = 1;
inline constexpr int64_t EV_ON_TALKING_DATA_ENTER_LOGIN = 2;
inline constexpr int64_t EV_ON_TALKING_DATA_SELECT_SVR = 3;
inline constexpr int64_t EV_ON_TALKING_DATA_ENTER_GAME = 4;
inline constexpr int64_t EV_ON_TALKING_DATA_GUIDE_OUT = 5;
inline constexpr int64_t EV_ON_TALKING_DATA_NANYANG_1 = 6;
inline constexpr int64_t EV_ON_TALKING_DATA_NANYANG_2 = 7;
inline constexpr int64_t EV_ON_TALKING_DATA_NANYANG_3 = 8;
inline constexpr int64_t EV_ON_TALKING_DATA_NANYANG_END = 9;
inline constexpr int64_t EV_ON_TALKING_DATA_PVP_END = 10;
}  // namespace GameEvent

namespace AudioEvent {
// Same number as GameEvent::EV_ON_LOGIN: on one bus both names reach the same listeners.
inline constexpr int64_t EV_ON_LOGIN = 10001;
}  // namespace AudioEvent

namespace StateEvent {
// Defined again under another name for the state groups and undefined after the last of them, so
// it does not leak into files that include this header. IDLE, for instance, yields "IDLE" in
// BUILDER and in TRAIN alike.
#define ZQ_STATE_NAME(n) inline constexpr std::string_view n = #n;
namespace BUILDER {
namespace EVENT { ZQ_STATE_NAME(IDLE) ZQ_STATE_NAME(BUSY) ZQ_STATE_NAME(CANFREE) ZQ_STATE_NAME(NOTOPEN) }
namespace STATE { ZQ_STATE_NAME(IDLE) ZQ_STATE_NAME(BUSY) ZQ_STATE_NAME(CANFREE) ZQ_STATE_NAME(NOTOPEN) }
}  // namespace BUILDER
namespace BUILDING {
namespace EVENT { ZQ_STATE_NAME(BLANK) ZQ_STATE_NAME(UNOPEN) ZQ_STATE_NAME(OPERATE) }
namespace STATE {
// Digits held as text, unlike the EVENT side, where BLANK is "BLANK". An event name therefore
// cannot stand in for a state here.
inline constexpr std::string_view BLANK = "0";
inline constexpr std::string_view UNOPEN = "1";
inline constexpr std::string_view OPERATE = "2";
}  // namespace STATE
}  // namespace BUILDING
namespace FARM {
namespace EVENT { ZQ_STATE_NAME(HARVEST) ZQ_STATE_NAME(MAXHARVEST) }
namespace STATE { ZQ_STATE_NAME(HARVEST) ZQ_STATE_NAME(MAXHARVEST) }
}  // namespace FARM
namespace CAMP {
namespace EVENT { ZQ_STATE_NAME(SLEEP) ZQ_STATE_NAME(TRAIN) ZQ_STATE_NAME(FINISH) }
namespace STATE { ZQ_STATE_NAME(SLEEP) ZQ_STATE_NAME(TRAIN) ZQ_STATE_NAME(FINISH) }
}  // namespace CAMP
namespace WALL {
namespace EVENT {
inline constexpr std::string_view SLEEP = "SLEEP";
// Written by hand because the text differs from the identifier: the macro would give "TRAIN", the
// value CAMP uses.
inline constexpr std::string_view TRAIN = "BUILD";
inline constexpr std::string_view FINISH = "FINISH";
}  // namespace EVENT
namespace STATE {
inline constexpr std::string_view SLEEP = "SLEEP";
// Must match the text in EVENT above if code is to use one for the other; at present all three
// pairs are equal.
inline constexpr std::string_view TRAIN = "BUILD";
inline constexpr std::string_view FINISH = "FINISH";
}  // namespace STATE
}  // namespace WALL
namespace TRAIN {
namespace EVENT { ZQ_STATE_NAME(IDLE) ZQ_STATE_NAME(TRAINING) ZQ_STATE_NAME(WAITING) }
namespace STATE { ZQ_STATE_NAME(IDLE) ZQ_STATE_NAME(TRAINING) ZQ_STATE_NAME(WAITING) }
}  // namespace TRAIN
namespace TROOP {
namespace EVENT {
// The reverse of BUILDING: here the events are digit texts and the states are words. The digits
// follow no order and leave gaps, so look a value up by name rather than by position. Text "10" is
// also a different bus key from the number 10.
inline constexpr std::string_view STATION = "10";
inline constexpr std::string_view WAITORDER = "6";
inline constexpr std::string_view FIGHT = "11";
inline constexpr std::string_view WALK = "1";
inline constexpr std::string_view BACK = "2";
inline constexpr std::string_view STATION_OTHER = "5";
}  // namespace EVENT
namespace STATE {
// These give the identifiers' own texts, so STATE::WALK is "WALK" while EVENT::WALK is "1"; going
// from one to the other takes an explicit mapping.
ZQ_STATE_NAME(STATION) ZQ_STATE_NAME(WAITORDER) ZQ_STATE_NAME(FIGHT) ZQ_STATE_NAME(WALK) ZQ_STATE_NAME(BACK)
ZQ_STATE_NAME(STATION_OTHER)
}  // namespace STATE
}  // namespace TROOP
#undef ZQ_STATE_NAME
}  // namespace StateEvent

}  // namespace zq
