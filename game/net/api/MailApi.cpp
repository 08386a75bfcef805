/*
 * Builds the mailbox requests, for paging and for acting on mails; both share the label kRpt but
 * add their own second label per call, instead of one constant pair.
 */
#include "game/net/api/MailApi.h"

namespace zq {

void MailApi::GetRpt(RpcCallback cb, OptInt last_seqno, OptInt folder) const {
    call_.send({kRpt, "GetRpt"}, std::move(cb),
               ApiMsg("ReqGetRpt").set("last_seqno", last_seqno).set("folder", folder));
}

void MailApi::RptAction(RpcCallback cb, OptInt action, OptInt folder, OptIds seqno) const {
    call_.send({kRpt, "RptAction"}, std::move(cb),
               ApiMsg("ReqRptAction").set("action", action).set("folder", folder).set("seqno", seqno));
}

}  // namespace zq
