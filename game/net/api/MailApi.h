#pragma once
// MailApi: the mailbox.

#include "game/net/api/ApiCall.h"

namespace zq {

class MailApi {
public:
    static constexpr std::string_view kRpt = "Rpt";

    explicit MailApi(const ApiCall& call) : call_(call) {}

    // last_seqno: the smallest mail seqno already loaded in the folder, to page back.
    void GetRpt(RpcCallback cb, OptInt last_seqno = {}, OptInt folder = {}) const;
    // seqno: the mails acted on; none for an action on the whole folder.
    void RptAction(RpcCallback cb, OptInt action = {}, OptInt folder = {}, OptIds seqno = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
