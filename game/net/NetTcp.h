#pragma once
// NetTcp: the client's one connection to the game server. It connects through a TcpPort, packs each request
// into one packet, frames the received stream by the header's Len, decodes every packet with the codec and
// hands each message to its owner. It has no timer: the owner's network loop calls Send and Recv.
//
// Sections
//   Owner            NetTcpOwner
//   Connection       NetTcp: Init, Connect, Send, Recv, Close
//
// Faults on the wire are contained: a header whose Len is below 48 or above kMaxPacketLen closes the
// connection (logged, then the owner's onClosed), so the receive buffer never holds more than one packet and one
// chunk; a body that does not inflate or decode is dropped and framing goes on behind it. A packet the
// socket takes only in part keeps its rest, which goes out before anything else on later passes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/MsgPack.h"
#include "game/net/TcpPort.h"

namespace zq {

class NetTcp;

// ---------------------------------------------------------------------------------------------------------
// Owner
// ---------------------------------------------------------------------------------------------------------

// Hears what happens on the connection. Each call gets the connection first, so an owner can tell an old
// connection from its current one. A call that throws is logged and reported, and the connection goes on.
class NetTcpOwner {
public:
    virtual ~NetTcpOwner() = default;
    // The player's user id each packet's header carries; 0 before the login.
    virtual uint32_t headerUid() const = 0;
    // One of the calls below threw: the logged line, for the game's error hook.
    virtual void reportError(const std::string& line) = 0;
    virtual void onConnected(NetTcp& conn) = 0;
    // The peer or the network ended the connection, or its stream was found broken.
    virtual void onClosed(NetTcp& conn) = 0;
    // The connect timed out, the address could not be reached or no socket could be made.
    virtual void onConnectFailed(NetTcp& conn) = 0;
    // One decoded message, in the order received.
    virtual void onMessage(NetTcp& conn, ReceivedMessage& msg) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------------------------------------

struct NetTcpConf {
    double tick_time = 0.02;      // poll interval while connecting
    double reconnect_time = 1.0;  // kept for the port's own reconnect, which stays off
    double fail_time = 6.0;       // connect time-out
};

class NetTcp final : private TcpPortSink {
public:
    using PortFactory = std::function<std::unique_ptr<TcpPort>(TcpPortSink& sink)>;

    // `codec` must outlive the connection.
    NetTcp(const msgpack& codec, PortFactory makePort, LogHook log = {});
    ~NetTcp() override;
    NetTcp(const NetTcp&) = delete;
    NetTcp& operator=(const NetTcp&) = delete;

    // Keeps the address and the owner, which must outlive the connection; false (nothing kept) without one.
    bool Init(std::optional<NetTcpConf> conf, const std::string& host, int port, NetTcpOwner* owner);
    // Starts connecting: makes the port on first use, else asks the same port to connect again.
    void Connect();

    // Sends one request: `param` the message record, `sesid` its request number, `msgtype` its name.
    // Nothing when not connected or when no packet can be built; false when the socket refused it; true when
    // the packet went out or its unsent rest waits for the next pass.
    std::optional<bool> Send(const Value& param, uint32_t sesid, const std::string& msgtype);

    // Writes any waiting rest, then reads everything received and hands over every complete message.
    void Recv();
    // Lets the socket advance its connect poll and its writes; the owner calls it every frame.
    void Tick(double dt);

    void SetEnc(Value enc) { menc_ = std::move(enc); }
    const Value& enc() const { return menc_; }

    bool IsConnected() const { return mconn_ != nullptr && mconnected_; }
    // Closes and resets: no event follows, the buffers are emptied and the address forgotten.
    void Close();

    const std::string& host() const { return mhost_; }
    int port() const { return mport_; }
    // Bytes of packets the socket has not taken yet.
    size_t pendingSendBytes() const { return moutbuf_.size() - moutpos_; }

private:
    // TcpPortSink.
    void onConnected() override;
    void onClosed() override;
    void onConnectFailed() override;
    void onData(std::string_view chunk) override;
    void _msg_loop();
    bool flushOut();
    void retirePort();
    void guard(const char* what, const std::function<void()>& call);
    void breakStream(const std::string& why);

    const msgpack& codec_;
    PortFactory makePort_;
    LogHook log_;

    std::unique_ptr<TcpPort> mconn_;
    std::string mhost_;
    int mport_ = 0;
    Value menc_;
    NetTcpConf mconf_;
    NetTcpOwner* mowner_ = nullptr;
    bool mconnected_ = false;

    std::string mrecvbuf_;
    size_t mrecvpos_ = 0;  // bytes of mrecvbuf_ already framed
    std::optional<ReceivedMessage> mhead_recv_;
    std::vector<ReceivedMessage> mmsg_queue_;
    std::string moutbuf_;
    size_t moutpos_ = 0;
    std::string mbroken_;  // why the stream was found broken inside a read, closed once the read is done
    // Ports closed while one of their own calls may still be on the stack; freed at the next safe point.
    std::vector<std::unique_ptr<TcpPort>> retired_;
};

}  // namespace zq
