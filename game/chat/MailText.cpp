#include "game/chat/MailText.h"

#include "game/chat/ChatRules.h"
#include "game/core/Formats.h"
#include "game/core/Lang.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/TopupProducts.h"
#include "game/rules/UnionRules.h"
#include "game/ui/UserLabels.h"

namespace zq {

std::string mailWelcomeBody(std::string_view communityUrl) {
    return "Welcome to Duskmarch! A powerful hero has been prepared for your family and is waiting for your "
           "orders. Visit our community page (" +
           std::string(communityUrl) +
           ") for a redeem code with more gifts. Good luck on the streets, boss!\n\n\nThe Duskmarch operation team";
}

namespace {

// Entry n (from 1) of a list as digits, "" when absent or not a number.
std::string numberAt(const Value& list, int64_t n) {
    const Value v = list.isTable() ? list.get(n) : Value();
    return v.isNumber() ? std::to_string(v.asInt()) : std::string();
}
int64_t intAt(const Value& list, int64_t n) {
    return list.isTable() ? list.get(n).asInt() : 0;
}
// Entry n of a list of texts, plain; "" when absent.
std::string textAt(const Value& list, int64_t n) {
    const Value v = list.isTable() ? list.get(n) : Value();
    return v.isString() ? plainUtf8(v.str()) : std::string();
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

struct Rule {
    const MailTextEnv& env;
    std::string lan(std::string_view source) const { return env.text ? env.text->lan(source) : std::string(source); }
    // The looked-up sentence with its placeholders filled in one pass.
    std::string fill(std::string_view source, std::initializer_list<std::string_view> args) const {
        return fillLiteral(lan(source), args);
    }
};

MailText editable(const Value& part, MailTextForm form) {
    MailText out{plainUtf8(part.getString("title")), plainUtf8(part.getString("content"))};
    if (form == MailTextForm::DETAILS) {
        out.body = replaceAll(replaceAll(std::move(out.body), "\\r", "\n"), "\\n", "\n");
    } else {
        for (char& c : out.body)
            if (c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

std::string championshipPlace(const Rule& r, int64_t rank) {
    switch (rank) {
        case 1: return r.lan("冠军");
        case 2: return r.lan("亚军");
        case 3: return r.fill("{1}强", {"4"});
        case 4: return r.fill("{1}强", {"8"});
        case 5: return r.fill("晋级赛第{1}轮", {"3"});
        case 6: return r.fill("晋级赛第{1}轮", {"2"});
        case 7: return r.fill("晋级赛第{1}轮", {"1"});
        default: return "";
    }
}

MailText ranking(const Rule& r, const Value& part) {
    const int64_t maj = part.getInt("maj_type");
    const int64_t sub = part.getInt("sub_type");
    const std::string rank = std::to_string(part.getInt("rank"));
    const Value params = part.get("params");
    if (maj == 11 && sub == 1) {
        const Value stamp = params.isTable() ? params.get(1) : Value();
        const std::string when = stamp.isNumber() ? getDetailedTime(stamp.asInt()) : std::string();
        return {r.lan("竞技场每日排名奖励"),
                r.fill("恭喜您在 {1} 的骷髅王联赛中取得了第 {2} 名的成绩，奖励见附件", {when, rank})};
    }
    if (maj == 11 && sub == 2)
        return {r.lan("竞技场赛季排名奖励"), r.fill("恭喜您在骷髅王联赛赛季中取得了第 {1} 名的成绩，奖励见附件", {rank})};
    if (maj == 11)
        return {r.lan("未处理类型,category: 2; maj_type: ") + std::to_string(maj) + r.lan("; sub_type； ") +
                    std::to_string(sub),
                ""};
    if (maj == 12)
        return {r.lan("冠军争霸赛排名奖励"),
                r.fill("恭喜，您在本次冠军争夺赛的最终名次为：{1}。以下是您的奖励，请您查收",
                       {championshipPlace(r, part.getInt("rank"))})};
    return {};
}

MailText miscellaneous(const Rule& r, const Value& part) {
    const Value params = part.get("params");
    switch (part.getInt("type")) {
        case 1:
            return {r.lan("获得无尽试练称号"),
                    r.lan("恭喜您成为了无尽试练的最强者，“无尽之王”的称号即刻加冕于您，但仍要小心来自其他人的觊觎，唯有不断前行才能保证荣光不灭")};
        case 2:
            return {r.lan("失去无尽试练称号"),
                    r.lan("很遗憾，有玩家在无尽试练中超过了您的层数，夺走了“无尽之王”的称号，但别灰心，只要加紧超过他，荣光仍将属于您")};
        case 3:
            return {r.lan("连续签到奖励"),
                    r.fill("您已经在黑帮世界连续奋战了{1}天，系统为您准备了一份大礼，奖励见附件", {numberAt(params, 1)})};
        case 4: {
            const std::string boss = r.env.names ? r.env.names->bossName(intAt(params, 1)) : std::string();
            const Value damage = params.isTable() ? params.get(2) : Value();
            return {r.lan("联盟boss奖励"),
                    r.fill("联盟boss{1}活动结束，成员{2}单场对其造成最高累计伤害{3}，额外奖励联盟成员。",
                           {boss, textAt(part.get("names"), 1),
                            damage.isNumber() ? getFormatNum(damage.asInt()) : std::string()})};
        }
        case 5: {
            const std::string title = r.env.names ? r.env.names->topupTitle(intAt(params, 1)) : std::string();
            return {title, r.fill("感谢您对游戏的支持和喜欢，您的{1}有效期还剩{2}天。以下是今日的福利，请查收，祝您游戏愉快！",
                                  {title, numberAt(params, 2)})};
        }
        case 6:
            return {r.lan("冠军争霸赛比赛邀请"),
                    r.fill("恭喜！由于您在上赛季的骷髅王联赛获得第{1}名， 您获得了本期冠军争夺赛{2}的参赛资格！请您提前配置好参赛阵容，为Duskmarch的荣誉而战！",
                           {numberAt(params, 2), intAt(params, 2) < 3 ? r.lan("决赛") : r.lan("晋级赛")})};
        case 7:
            return {r.lan("冠军争夺赛比赛提醒"), r.lan("本轮冠军争夺赛将在15分钟后开始，请提前做好准备。")};
        case 8: {
            const int64_t which = intAt(params, 1);
            const std::string title = which == 1 ? r.lan("功勋奖赏令活动奖励") : which == 2 ? r.lan("征服者奖赏令活动奖励") : "";
            const std::string event = which == 1 ? r.lan("功勋奖赏令活动") : which == 2 ? r.lan("征服者奖赏令活动") : "";
            return {title, r.fill("您在上期{1}中，有奖励未及时领取，请查收。", {event})};
        }
        case 9:
            return {"Welcome", r.env.welcomeBody, true};
        case 10:
            return {r.lan("道具回收"), r.lan("您在上次的活动中未使用的道具已经自动兑换成美金，请查收。")};
        default:
            return {r.lan("未处理类型,category: 3"), ""};
    }
}

MailText unionSystem(const Rule& r, const Value& part) {
    const Value vals = part.get("para_val");
    const Value strs = part.get("para_str");
    auto rankName = [&] { return r.lan(unionRankTitle(intAt(vals, 1))); };
    auto player = [&](int64_t n) {
        return r.env.text ? getOtherUserName(*r.env.text, textAt(strs, n)) : textAt(strs, n);
    };
    switch (part.getInt("type")) {
        case 1: return {r.lan("联盟职位提升"), r.fill("很高兴的通知您，您被升职至{1}", {rankName()})};
        case 2: return {r.lan("联盟职位下降"), r.fill("很遗憾的通知您，您被降职至{1}", {rankName()})};
        case 3:
            return {r.lan("联盟等级提升"), r.fill("很高兴的通知您，您所在的联盟等级已提升至{1}级。", {numberAt(vals, 1)})};
        case 4:
            return {r.lan("被联盟踢出"),
                    r.fill("很遗憾的通知您，您已被联盟{1}驱逐，请快寻找志同道合的联盟吧。", {textAt(strs, 1)})};
        case 5:
            return {r.lan("联盟解散"),
                    r.fill("很遗憾的通知您，您所在的联盟{1}已被盟主解散。请快寻找志同道合的联盟吧。", {textAt(strs, 1)})};
        case 6:
            return {r.lan("盟主禅让"), r.fill("经过{1}的深思熟虑，您所在的联盟{2}的盟主职务已被转让给了{3}。 ",
                                              {player(2), textAt(strs, 1), player(3)})};
        default: return {};
    }
}

}  // namespace

MailText getTitleContent(const MailTextEnv& env, const Value& mail, MailTextForm form) {
    const Rule r{env};
    const Value content = mail.get("content");
    switch (mail.get("brief").getInt("category")) {
        case 1: return editable(content.get("editable_content"), form);
        case 2: return ranking(r, content.get("ranking_bonus"));
        case 3: return miscellaneous(r, content.get("miscellaneous"));
        case 4: return unionSystem(r, content.get("ally_mail_sys"));
        default: return {};
    }
}

std::string mailGreeting(const TextLookup& text, std::string_view userName) {
    return fillLiteral(text.lan("你好，{1}"), {plainUtf8(userName)}) + " :";
}

MailText mailRowTexts(const MailText& listForm) {
    auto spaced = [](std::string s) { return replaceAll(replaceAll(std::move(s), "\\r", " "), "\\n", " "); };
    return {spaced(listForm.title), spaced(getStringByLen(listForm.body, kMailPreviewWidth) + "..."), listForm.welcome};
}

std::string mailWriteCut(std::string_view text) {
    if (getStringLen(text, 1) <= kMailWriteMax) return std::string(text);
    return getStringByLen(text, kMailWriteMax, 1);
}

int64_t mailWriteLeft(std::string_view text) {
    return std::max<int64_t>(0, kMailWriteMax - getStringLen(mailWriteCut(text), 1));
}

namespace {

// The names over the game's tables, which outlive it.
class TableMailNames final : public MailNames {
public:
    TableMailNames(const TextLookup& text, const RuleContext& rules) : text_(text), rules_(rules) {}
    std::string bossName(int64_t type) const override {
        for (const auto& row : rules_.cfg.t_kd_cfg_boss_guild()) {
            if (row.Type != type) continue;
            const auto name = getMainHeroNameByNpcGroupId(rules_, row.Npc);
            return name ? text_.lan(*name) : std::string();
        }
        return "";
    }
    std::string topupTitle(int64_t gid) const override { return getStrTsTitleByTopup_gid(rules_, gid); }

private:
    const TextLookup& text_;
    const RuleContext& rules_;
};

}  // namespace

MailTextEnv mailTextEnv(const TextLookup& text, const RuleContext* rules, std::string communityUrl) {
    MailTextEnv env{.text = &text, .welcomeBody = mailWelcomeBody(communityUrl)};
    if (rules) env.names = std::make_shared<TableMailNames>(text, *rules);
    return env;
}

}  // namespace zq
