#pragma once
// The mail text rule: the title and body a mail shows, made from its category and content, in the
// details' form and the mailbox row's form; the row preview and the union mail writer's counter.
//
// Every text the server or another player wrote (titles and bodies of operator mails, union and player
// names) is plain text: never looked up as a text id, bad UTF-8 shown as U+FFFD, and put into its
// sentence in one pass, so a name holding "{2}" stays "{2}". An absent parameter fills in empty.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Value.h"

namespace zq {

class TextLookup;
class RuleContext;

enum class MailTextForm { DETAILS, LIST };

// The names a mail's sentence takes from the game's tables.
class MailNames {
public:
    virtual ~MailNames() = default;
    // The shown name of the union boss of a `t_kd_cfg_boss_guild` Type; "" without a row.
    virtual std::string bossName(int64_t type) const = 0;
    // The title of a top-up product; "" when it has none.
    virtual std::string topupTitle(int64_t gid) const = 0;
};

struct MailTextEnv {
    const TextLookup* text = nullptr;
    // Null: "" for every name.
    std::shared_ptr<const MailNames> names = {};
    // The welcome mail's body, a setting of the game: never taken from the mail.
    std::string welcomeBody = {};
};

struct MailText {
    std::string title = {};
    std::string body = {};
    // The welcome mail: the details show the community button.
    bool welcome = false;
    bool operator==(const MailText&) const = default;
};

// The welcome mail's body, naming the community page it points to.
std::string mailWelcomeBody(std::string_view communityUrl);
// The union mail writer's limit, in characters of any width.
inline constexpr int64_t kMailWriteMax = 512;
// The row preview's width (one-byte characters 1, others 2).
inline constexpr int64_t kMailPreviewWidth = 32;

MailText getTitleContent(const MailTextEnv& env, const Value& mail, MailTextForm form);
// The greeting of the details: "你好，{1}" with the player's name, then " :".
std::string mailGreeting(const TextLookup& text, std::string_view userName);
// A row's title and preview: the body cut at the preview width with "..." after it, then in both every
// backslash followed by r or n becomes a space.
MailText mailRowTexts(const MailText& listForm);
// The writer: a text cut to its first 512 characters, and how many more it takes (never below 0).
std::string mailWriteCut(std::string_view text);
int64_t mailWriteLeft(std::string_view text);

// The environment over the game's tables (boss names, top-up titles) and the community page setting.
MailTextEnv mailTextEnv(const TextLookup& text, const RuleContext* rules, std::string communityUrl);

}  // namespace zq
