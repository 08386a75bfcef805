/*
 * Turns request records into packets on one socket and the received byte stream back into messages
 * for the owner. Init stores the address and owner, Connect makes or reuses the port, and the port
 * reports back through the sink calls. Received bytes gather in mrecvbuf_, are cut into packets in
 * onData, wait in mmsg_queue_ and leave through _msg_loop. On the way out, moutbuf_ holds what the
 * socket has not taken, and Send and Recv both push it on. Owner events run through guard, and a
 * handler may close the connection in the middle of one.
 */
#include "game/net/NetTcp.h"
#include "game/net/NetGuard.h"

#include <fmt/format.h>

namespace zq {

NetTcp::NetTcp(const msgpack& codec, PortFactory makePort, LogHook log)
    : codec_(codec), makePort_(std::move(makePort)), log_(std::move(log)) {}

NetTcp::~NetTcp() {
    if (mconn_) mconn_->close();
}

bool NetTcp::Init(std::optional<NetTcpConf> conf, const std::string& host, int port, NetTcpOwner* owner) {
    if (!owner) {
        log_.error("tcp init: the connection needs an owner");
        return false;
    }
    // Without a conf the earlier settings stay, which at first are the defaults of NetTcpConf.
    if (conf) mconf_ = *conf;
    mhost_ = host;
    mport_ = port;
    mowner_ = owner;
    mconnected_ = false;
    return true;
}

void NetTcp::Connect() {
    // Frees the ports retired earlier, as Recv and Tick also do on entry.
    retired_.clear();
    if (!mconn_) {
        mconn_ = makePort_ ? makePort_(*this) : nullptr;
        if (!mconn_) {
            log_.error("tcp connect: no socket could be made");
            // The owner hears of this failure before Connect returns, through the same event as a
            // failed connect.
            onConnectFailed();
            return;
        }
    }
    mconn_->connect(mhost_, mport_, mconf_.tick_time, mconf_.fail_time);
}

std::optional<bool> NetTcp::Send(const Value& param, uint32_t sesid, const std::string& msgtype) {
    if (!IsConnected()) return std::nullopt;
    std::optional<uint32_t> type = codec_.ids().id(msgtype);
    if (!type) {
        log_.error("tcp send: no message id for " + msgtype);
        return std::nullopt;
    }
    PacketHeader head;
    head.seq = sesid;
    head.Type = *type;
    // Read anew for each packet, so a user id gained at login is in the next header without
    // another Init.
    head.uid = mowner_ ? mowner_->headerUid() : 0;
    std::optional<std::string> packet = codec_.pkg_pack(head, param);
    if (!packet) return std::nullopt;
    if (pendingSendBytes() > 0) {
        // Behind an unfinished packet: queue whole so the stream stays in order.
        moutbuf_ += *packet;
        return flushOut();
    }
    const long n = mconn_->send(*packet);
    if (n < 0) return false;
    // The socket may take only part: of a 100-byte packet with 60 taken, bytes 60 to 99 move to
    // moutbuf_ and moutpos_ restarts at 0.
    if (static_cast<size_t>(n) < packet->size()) {
        moutbuf_.assign(*packet, static_cast<size_t>(n));
        moutpos_ = 0;
    }
    return true;
}

bool NetTcp::flushOut() {
    if (!mconn_ || pendingSendBytes() == 0) return true;
    const long n = mconn_->send(std::string_view(moutbuf_).substr(moutpos_));
    if (n < 0) {
        log_.error(fmt::format("tcp send failed with {} bytes unsent", pendingSendBytes()));
        // The rest is dropped on failure, since its packet is already cut and later bytes could
        // not be framed behind it.
        moutbuf_.clear();
        moutpos_ = 0;
        return false;
    }
    // Only the offset moves on a partial write; the buffer is emptied once all of it has gone out.
    moutpos_ += static_cast<size_t>(n);
    if (moutpos_ == moutbuf_.size()) {
        moutbuf_.clear();
        moutpos_ = 0;
    }
    return true;
}

void NetTcp::Recv() {
    retired_.clear();
    if (!mconn_) return;
    if (IsConnected()) flushOut();
    if (!mconn_) return;
    mconn_->read();
    // The break is handled here and not in onData, because there the port's read is still running.
    // If a message handler called Close during the read, mbroken_ is empty again and no closed
    // event follows.
    if (!mbroken_.empty()) {
        log_.error(mbroken_);
        mbroken_.clear();
        retirePort();
        mrecvbuf_.clear();
        mrecvpos_ = 0;
        mhead_recv_.reset();
        moutbuf_.clear();
        moutpos_ = 0;
        // All state is reset before the owner is told, so a Connect from its onClosed starts with
        // a new port and empty buffers.
        mconnected_ = false;
        guard("tcp closed event call failed:{}", [this] {
            if (mowner_) mowner_->onClosed(*this);
        });
    }
}

void NetTcp::Tick(double dt) {
    retired_.clear();
    if (mconn_) mconn_->update(dt);
}

// Moving the port out leaves mconn_ null, so IsConnected turns false and the next Connect makes a
// new port.
void NetTcp::retirePort() {
    if (!mconn_) return;
    mconn_->close();
    retired_.push_back(std::move(mconn_));
}

// The owner and the settings stay, but the address is gone, so Init has to run again before the
// next Connect.
void NetTcp::Close() {
    retirePort();
    mmsg_queue_.clear();
    mrecvbuf_.clear();
    mrecvpos_ = 0;
    mhead_recv_.reset();
    moutbuf_.clear();
    moutpos_ = 0;
    mbroken_.clear();
    mconnected_ = false;
    mhost_.clear();
    mport_ = 0;
}

void NetTcp::onConnected() {
    // The same port can connect again after a close, and leftover bytes of the old stream would be
    // framed as part of the new one.
    mrecvbuf_.clear();
    mrecvpos_ = 0;
    mhead_recv_.reset();
    moutbuf_.clear();
    moutpos_ = 0;
    mconnected_ = true;
    guard("tcp connected event call failed:{}", [this] {
        if (mowner_) mowner_->onConnected(*this);
    });
}

// Keeps the port, unlike the broken-stream path in Recv, so a later Connect reuses it.
void NetTcp::onClosed() {
    mconnected_ = false;
    guard("tcp closed event call failed:{}", [this] {
        if (mowner_) mowner_->onClosed(*this);
    });
}

void NetTcp::onConnectFailed() {
    mconnected_ = false;
    guard("tcp failed event call failed:{}", [this] {
        if (mowner_) mowner_->onConnectFailed(*this);
    });
}

void NetTcp::breakStream(const std::string& why) {
    mbroken_ = why;
    mrecvbuf_.clear();
    mrecvpos_ = 0;
    mhead_recv_.reset();
}

void NetTcp::onData(std::string_view chunk) {
    if (!mbroken_.empty()) return;
    // Drops framed bytes cheaply: at once when nothing is left over, else only when they exceed
    // 65536 and half the buffer. With 100000 of 150000 bytes framed, the 50000 left are moved to
    // the front.
    if (mrecvpos_ > 0 && mrecvpos_ == mrecvbuf_.size()) {
        mrecvbuf_.clear();
        mrecvpos_ = 0;
    } else if (mrecvpos_ > (1u << 16) && mrecvpos_ > mrecvbuf_.size() / 2) {
        mrecvbuf_.erase(0, mrecvpos_);
        mrecvpos_ = 0;
    }
    mrecvbuf_.append(chunk);
    while (mrecvbuf_.size() - mrecvpos_ >= kHeaderLen) {
        const std::string_view avail = std::string_view(mrecvbuf_).substr(mrecvpos_);
        // The header is unpacked once and kept in mhead_recv_ while the body arrives over several
        // chunks.
        if (!mhead_recv_) {
            mhead_recv_ = msgpack::unpack_head(avail);
            const uint32_t len = mhead_recv_->head.Len;
            // Len counts the header too, so a smaller value would make the body length below wrap
            // around.
            if (len < kHeaderLen || len > kMaxPacketLen) {
                breakStream(fmt::format("tcp stream broken: packet length {} of type {} (0x{:x}) is out of bounds, "
                                        "closing the connection",
                                        len, mhead_recv_->head.Type, mhead_recv_->head.Type));
                break;
            }
        }
        const uint32_t len = mhead_recv_->head.Len;
        // Nothing is consumed yet; the next chunk resumes here with the kept header.
        if (len > avail.size()) break;
        ReceivedMessage msg = std::move(*mhead_recv_);
        mhead_recv_.reset();
        msg.body.assign(avail.substr(kHeaderLen, len - kHeaderLen));
        // Advances before decoding, so a packet whose body fails is skipped and the next header is
        // found right behind it.
        mrecvpos_ += len;
        const int64_t rc = codec_.unpack_body(msg);
        if (rc != WCODE::OK) {
            log_.debug(fmt::format("tcp dropped a packet of type {} (0x{:x}): code {}", msg.head.Type,
                                   msg.head.Type, rc));
            continue;
        }
        mmsg_queue_.push_back(std::move(msg));
    }
    if (mrecvpos_ == mrecvbuf_.size()) {
        mrecvbuf_.clear();
        mrecvpos_ = 0;
    }
    // Packets framed before a broken header are still good and handed over.
    _msg_loop();
}

void NetTcp::_msg_loop() {
    // Taken out first: a handler that closes the connection empties the queue, yet the messages already
    // framed from this chunk are still handed over.
    std::vector<ReceivedMessage> batch;
    batch.swap(mmsg_queue_);
    for (ReceivedMessage& m : batch)
        guard("tcp rsp call:{}", [&] {
            if (mowner_) mowner_->onMessage(*this, m);
        });
}

void NetTcp::guard(const char* what, const std::function<void()>& call) {
    // Checks the owner because a Connect without a successful Init can reach this with none.
    const auto report = [this](const std::string& line) {
        if (mowner_) mowner_->reportError(line);
    };
    netGuard(log_, report, what, call);
}

}  // namespace zq
