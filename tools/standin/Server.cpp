/*
 * Runs a game server on loopback sockets, with one thread that polls the listeners and sessions.
 * Bytes read from a client become packets, and onPacket decodes each request, runs its handler
 * against the world, saves changes and sends pushes and the reply. The public methods may be
 * called from other threads: they and the loop share the world, sessions, scripts and request log
 * under one recursive mutex, which the loop gives up only while it waits in poll. Sessions are
 * marked closing wherever a connection ends, and the loop closes and erases them at the end of its
 * round. Queued scripts can replace, delay or drop replies.
 */
#include "tools/standin/Server.h"

#include "engine/core/BuildPaths.h"
#include "tools/standin/ReplayStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/config/CfgMgr.h"
#include "tools/standin/Championship.h"

namespace standin {
using nlohmann::json;
using Lock = std::unique_lock<std::recursive_mutex>;
using SteadyClock = std::chrono::steady_clock;

std::string defaultSchemaFile() {
    return (std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb");
}
std::string defaultMsgidsFile() {
    return (std::string(ZQ_GEN_DIR) + "/tbin/msgids.txt");
}
std::string defaultResDir() {
    return ZQ_RES_DIR;
}
std::string defaultWorldFile() {
    return (std::string(ZQ_SOURCE_DIR) + "/tools/standin/world/default.json");
}

namespace {

// Older records go first once the log is this long, so a long play session cannot grow it without end.
constexpr std::size_t kRequestLogLimit = 10000;
// A control line longer than this is not a command; the control connection is closed.
constexpr std::size_t kControlLineLimit = 1u << 20;
// Moving the clock does not wake the loop, so this also bounds how long a day end or other clock
// event can go unnoticed while the loop is idle.
constexpr int kMaxPollWaitMs = 200;

// Returns a non-blocking loopback listener, or -1 with error set. Port 0 lets the system pick a
// free port, so callers must use bound, which is written only on success, and not the port they
// asked for.
int openListener(std::uint16_t port, std::uint16_t& bound, std::string& error) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // SO_REUSEADDR lets a server started again take its port while old connections are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(fd, 16) < 0) {
        // The message is built before close, which may overwrite errno.
        error = fmt::format("cannot listen on 127.0.0.1:{}: {}", port, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound = ntohs(addr.sin_port);
    return fd;
}

// Replaces the whole value of a matching key at any depth, whatever its type. With token in names,
// {"a":{"token":5}} becomes {"a":{"token":"<redacted>"}}. Names must match exactly.
void redact(json& value, const std::set<std::string>& names) {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (names.count(key))
                item = "<redacted>";
            else
                redact(item, names);
        }
    } else if (value.is_array()) {
        for (auto& item : value) redact(item, names);
    }
}

// An empty scripted name stands for any request.
bool matches(const std::string& scripted, std::string_view request) {
    return scripted.empty() || scripted == request;
}

}  // namespace

// The fields here went through redact when the record was made in onPacket.
json RequestRecord::toJson() const {
    return {{"conn", connection}, {"seq", seq},   {"id", id},         {"name", name},
            {"fields", fields},   {"time", time}, {"result", result}, {"outcome", outcome}};
}

// log_ and keepAliveSeconds_ are set from options_, not from the moved-from parameter, so options_
// has to be declared before them in the class. Empty paths are replaced by the build's defaults
// before the catalogue takes its copy of resDir.
Server::Server(Options options)
    : options_(std::move(options)),
      log_(options_.logSink, options_.logLevel),
      keepAliveSeconds_(options_.keepAliveSeconds) {
    if (options_.schemaFile.empty()) options_.schemaFile = defaultSchemaFile();
    if (options_.msgidsFile.empty()) options_.msgidsFile = defaultMsgidsFile();
    if (options_.worldFile.empty()) options_.worldFile = defaultWorldFile();
    if (options_.resDir.empty()) options_.resDir = defaultResDir();
    const std::string resDir = options_.resDir;
    // The reader holds its own copy of the directory, but the log callbacks use this, so the
    // catalogue must not call them once log_ is gone. A table that cannot be opened is reported to
    // it as nullopt.
    catalogue_ = std::make_unique<zq::CfgMgr>(zq::CfgMgrOptions{
        .read = [resDir](std::string_view name) -> std::optional<std::string> {
            std::ifstream in(resDir + "/" + std::string(name), std::ios::binary);
            if (!in) return std::nullopt;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        },
        .phone = true,
        .log =
            zq::LogHook{[this](zq::LogHook::Level, std::string_view line) { log_.warn("tables: {}", line); }},
        .onError = [this](const std::string& message) { log_.error("tables: {}", message); },
    });
}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined first.
// After an earlier stop this does little more than find that out.
Server::~Server() {
    stop();
}

// ---- Life cycle -------------------------------------------------------------------------------------------

Status Server::start() {
    Lock lock(mutex_);
    if (thread_.joinable()) return Status::fail("the server is already running");
    if (auto st = schema_.load(options_.schemaFile, options_.msgidsFile, log_); !st) return st;
    if (auto st = world_.load(options_.worldFile, options_.dataDir, log_); !st) return st;
    seedClears(world_, *catalogue_, log_);
    // A world that cannot be saved fails the start here, whereas saveIfDirty only logs such an
    // error later on.
    if (world_.dirty()) {
        if (auto st = world_.save(); !st) return st;
    }
    std::string error;
    listenFd_ = openListener(options_.port, port_, error);
    if (listenFd_ < 0) return Status::fail(error);
    if (options_.secondPort) {
        secondFd_ = openListener(*options_.secondPort, secondPort_, error);
        if (secondFd_ < 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return Status::fail(error);
        }
    }
    if (options_.controlPort) {
        controlFd_ = openListener(*options_.controlPort, controlPort_, error);
        if (controlFd_ < 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return Status::fail(error);
        }
    }
    if (options_.resourcePort) {
        if (!world_.root().contains("resources")) {
            // A world kept from before the resource host: it serves what the seed does.
            std::ifstream in(options_.worldFile, std::ios::binary);
            // With exceptions turned off, bad or missing JSON gives a discarded value, which
            // is_object() rejects.
            json seed = json::parse(in, nullptr, false);
            if (seed.is_object() && seed.contains("resources")) {
                world_.root()["resources"] = seed["resources"];
                world_.markDirty();
                saveIfDirty();
            }
        }
        resources_ =
            std::make_unique<ResourceHost>(options_.tlsCert.empty() ? defaultCertFile() : options_.tlsCert,
                                           options_.tlsKey.empty() ? defaultKeyFile() : options_.tlsKey);
        if (auto st =
                resources_->start(*options_.resourcePort, world_.root().value("resources", json::object()));
            !st) {
            resources_.reset();
            ::close(listenFd_);
            listenFd_ = -1;
            return st;
        }
        // Maps server numbers to the ports really bound, which differ from the options when those
        // ask for port 0. The number 2 matches the one acceptFrom gives to sessions from the
        // second listener.
        json directory = {{"1", port_}};
        if (secondFd_ >= 0) directory["2"] = secondPort_;
        resources_->setServerDirectory(std::move(directory));
        log_.info("resources on {}", resources_->url());
    }
    // Other threads write to this descriptor to end a poll early. It is non-blocking, so neither
    // side can hang on it.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // stop leaves this flag true; unless it is cleared before the thread starts, loop would return
    // on its first check.
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
    if (controlFd_ >= 0)
        log_.info("listening on 127.0.0.1:{}, control on 127.0.0.1:{}", port_, controlPort_);
    else
        log_.info("listening on 127.0.0.1:{}", port_);
    return Status::ok();
}

// Must not be called on the loop's thread, which cannot join itself, nor by a caller that already
// holds mutex_, because the loop needs that mutex to see stopping_. A second call returns at the
// joinable test.
void Server::stop() {
    if (resources_) resources_->stop();
    {
        // This scope ends before the join: with the lock still held, the loop could never reach
        // its check and the join would not return.
        Lock lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        wake();
    }
    thread_.join();
    // The thread is gone, so descriptors can be closed directly here without a poll still using
    // them. Delayed replies that have not gone out are discarded.
    Lock lock(mutex_);
    for (auto& [id, session] : sessions_) ::close(session.fd);
    sessions_.clear();
    delayed_.clear();
    for (int* fd : {&listenFd_, &secondFd_, &controlFd_, &wakeFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    saveIfDirty();
    log_.info("stopped");
}

// Replaces the world without touching the thread or the listeners. Clients are disconnected and
// scripts cleared, while control connections, the clock and the request log stay as they are.
Status Server::restart() {
    Lock lock(mutex_);
    for (auto& [id, session] : sessions_)
        if (!session.control) shutdownSession(session);
    delayed_.clear();
    scripts_.clear();
    // Pending changes are written before the load below reads the world again.
    saveIfDirty();
    // Loading into a separate object means that a failure leaves world_ as it was, although the
    // clients have been disconnected by then.
    World fresh;
    if (auto st = fresh.load(options_.worldFile, options_.dataDir, log_); !st) {
        log_.error("restart kept the running world: {}", st.message());
        return st;
    }
    world_ = std::move(fresh);
    seedClears(world_, *catalogue_, log_);
    saveIfDirty();
    log_.info("restarted");
    return Status::ok();
}

// False from the moment stop sets its flag, even before the thread has ended.
bool Server::running() const {
    Lock lock(mutex_);
    return thread_.joinable() && !stopping_;
}

void Server::saveIfDirty() {
    if (!world_.dirty()) return;
    if (auto st = world_.save(); !st) log_.error("world not saved: {}", st.message());
}

// Makes the eventfd readable so that poll returns and the loop builds its list anew. The write can
// be ignored when it fails because the counter is full, as the descriptor is readable then anyway.
void Server::wake() {
    if (wakeFd_ < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// ---- The poll loop ----------------------------------------------------------------------------------------

void Server::loop() {
    // Negative values mark the loop's own descriptors; the switch below takes any other owner for
    // a session id.
    enum : int { kWake = -1, kListen = -2, kControl = -3, kSecond = -4 };
    std::vector<pollfd> fds;
    std::vector<int> owners;
    while (true) {
        // fds and owners are filled in step, so the same index in both names a descriptor and what
        // it belongs to.
        fds.clear();
        owners.clear();
        int timeoutMs = kMaxPollWaitMs;
        {
            // The list is built under the lock, which is released before poll so that other
            // threads can push or change settings during the wait.
            Lock lock(mutex_);
            if (stopping_) return;
            auto add = [&](int fd, short events, int owner) {
                fds.push_back(pollfd{.fd = fd, .events = events, .revents = 0});
                owners.push_back(owner);
            };
            add(wakeFd_, POLLIN, kWake);
            add(listenFd_, POLLIN, kListen);
            if (secondFd_ >= 0) add(secondFd_, POLLIN, kSecond);
            if (controlFd_ >= 0) add(controlFd_, POLLIN, kControl);
            for (auto& [id, session] : sessions_) {
                if (session.closing) continue;
                short events = POLLIN;
                // POLLOUT is asked for only with bytes waiting. An idle socket is nearly always
                // writable, so asking without need would make poll return at once every round.
                if (session.out.size() > session.outOffset) events |= POLLOUT;
                add(session.fd, events, id);
            }
            auto now = SteadyClock::now();
            for (const auto& reply : delayed_) {
                // The cast drops fractions, so 1 ms is added: a reply due in 4.7 ms gives 4, then
                // a wait of 5, instead of waking early and spinning. An overdue reply at -30 is
                // clamped to 0. Taking the minimum in 64 bits keeps a very long delay from
                // overflowing int.
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(reply.due - now).count();
                timeoutMs =
                    std::clamp(static_cast<int>(std::min<std::int64_t>(wait + 1, timeoutMs)), 0, timeoutMs);
            }
        }
        int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        Lock lock(mutex_);
        // stop may have set the flag during the wait.
        if (stopping_) return;
        if (ready < 0 && errno != EINTR) log_.error("poll failed: {}", std::strerror(errno));
        // After a timeout or an error the descriptors are skipped, but the timed work below still
        // runs.
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            switch (owners[i]) {
                case kWake: {
                    // Reading resets the counter; otherwise the descriptor would stay readable and
                    // poll would never wait.
                    std::uint64_t count = 0;
                    [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
                    break;
                }
                case kListen:
                    acceptFrom(listenFd_, false);
                    break;
                case kSecond:
                    acceptFrom(secondFd_, false, 2);
                    break;
                case kControl:
                    acceptFrom(controlFd_, true);
                    break;
                default: {
                    // Looked up by id because another thread, or an earlier descriptor in this
                    // round, may have closed the session since the list was built.
                    Session* session = findSession(owners[i]);
                    if (!session || session->closing) break;
                    // Hang-ups and errors go to readFrom as well, where recv reports them and the
                    // session is marked closing.
                    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(*session);
                    if (!session->closing && (fds[i].revents & POLLOUT)) flush(*session);
                }
            }
        }
        // These three passes compare against clock_, which can be moved or frozen, while delayed
        // replies use the steady clock. Each push method stores the next time before it sends, so
        // a failed push is not repeated every round.
        for (auto& [sid, session] : sessions_)
            if (!session.control && !session.closing && session.state.userId &&
                session.state.newDayEnds > 0 && clock_.now() >= session.state.newDayEnds)
                pushNewDay(session);
        for (auto& [sid, session] : sessions_)
            if (options_.newDayPushes && !session.control && !session.closing && session.state.userId &&
                session.state.themeNext > 0 && clock_.now() >= session.state.themeNext)
                pushThemeEvents(session);
        for (auto& [sid, session] : sessions_)
            if (!session.control && !session.closing && session.state.userId && session.state.matchNext > 0 &&
                clock_.now() >= session.state.matchNext)
                pushChampionshipTip(session);
        auto now = SteadyClock::now();
        // Replies go out once due, whatever their order in the list, so a short delay can overtake
        // a longer one queued earlier. If the session has gone, its bytes are thrown away.
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            if (Session* session = findSession(it->session); session && !session->closing)
                sendTo(*session, std::move(it->bytes));
            it = delayed_.erase(it);
        }
        // User ids are collected while sessions are erased and announced afterwards, when
        // sessions_ holds only connections that remain.
        std::vector<std::int64_t> left;
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (!it->second.closing) {
                ++it;
                continue;
            }
            if (!it->second.control && it->second.state.userId) left.push_back(*it->second.state.userId);
            ::close(it->second.fd);
            log_.info("conn {} closed", it->first);
            it = sessions_.erase(it);
        }
        for (std::int64_t userId : left) announceLeaving(userId);
    }
}

// Takes up to 16 connections per wake-up; any others wait in the backlog, and poll reports the
// listener again. The listener is non-blocking, so accept4 fails once the backlog is empty and the
// loop ends.
void Server::acceptFrom(int listenFd, bool control, int gameServer) {
    for (int i = 0; i < 16; ++i) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // TCP_NODELAY sends small packets at once instead of holding them back to be merged.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int id = nextSessionId_++;
        Session& session = sessions_[id];
        session.id = id;
        session.fd = fd;
        session.control = control;
        session.state.server = gameServer;
        log_.info("{} {} opened on server {}", control ? "control" : "conn", id, gameServer);
    }
}

// Reads what has arrived and hands on complete lines or packets, keeping an unfinished one in the
// session for the next call. Nothing is closed here, so the caller's reference stays good.
void Server::readFrom(Session& session) {
    char buffer[65536];
    // A bounded number of reads per wake-up, so one busy client cannot starve the others.
    for (int i = 0; i < 16; ++i) {
        ssize_t n = ::recv(session.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Zero means the peer closed its side; a negative n is a real error at this point.
        if (n <= 0) {
            session.closing = true;
            return;
        }
        if (session.control) {
            session.lineBuffer.append(buffer, static_cast<std::size_t>(n));
            // With "a\nb\nc" buffered, a and b are delivered without their newlines and c stays.
            // The consumed part is erased once, after the loop, rather than line by line.
            std::size_t start = 0;
            for (std::size_t end; (end = session.lineBuffer.find('\n', start)) != std::string::npos;
                 start = end + 1)
                onControlLine(session, session.lineBuffer.substr(start, end - start));
            session.lineBuffer.erase(0, start);
            // Only the unfinished rest is measured, so several short lines arriving together do
            // not count against the limit.
            if (session.lineBuffer.size() > kControlLineLimit) {
                log_.warn("control {}: line beyond {} bytes, closing", session.id, kControlLineLimit);
                shutdownSession(session);
                return;
            }
        } else {
            session.reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
            while (auto packet = session.reader.next()) {
                onPacket(session, std::move(*packet));
                // Answering a packet may have found the connection broken, in which case the
                // packets behind it are not run.
                if (session.closing) return;
            }
            // Without a valid length there is no telling where the next packet starts, so the
            // connection cannot go on.
            if (session.reader.state() == FrameReader::State::BadLength) {
                log_.warn("conn {}: packet length {} out of bounds, closing", session.id,
                          session.reader.badLength());
                shutdownSession(session);
                return;
            }
        }
        // A short read means the socket was most likely drained. If more has come in meanwhile,
        // poll reports it again.
        if (static_cast<std::size_t>(n) < sizeof buffer) return;
    }
}

// Sends as much as the socket takes without blocking. outOffset moves forward instead of the front
// of out being erased, which would shift the remaining bytes after each partial send. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a SIGPIPE that ends the process.
void Server::flush(Session& session) {
    while (session.outOffset < session.out.size()) {
        ssize_t n = ::send(session.fd, session.out.data() + session.outOffset,
                           session.out.size() - session.outOffset, MSG_NOSIGNAL);
        if (n > 0) {
            session.outOffset += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket is full; the rest stays in out, and the loop asks for POLLOUT while it is
            // there.
            break;
        } else {
            session.closing = true;
            break;
        }
    }
    if (session.outOffset == session.out.size()) {
        session.out.clear();
        session.outOffset = 0;
    }
}

// Appends before flushing, so bytes leave in the order of the calls. The wake is needed when
// another thread calls this: the loop may be waiting in poll without POLLOUT for this socket.
// Callers must hold mutex_.
void Server::sendTo(Session& session, std::string bytes) {
    session.out.append(bytes);
    flush(session);
    // Whatever the socket did not take goes out when the loop next sees it writable.
    if (session.outOffset < session.out.size()) wake();
}

// Shuts the socket down but leaves closing the descriptor to the loop, so its number cannot be
// reused while poll may still be watching it. Output not yet sent is lost.
void Server::shutdownSession(Session& session) {
    if (session.closing) return;
    ::shutdown(session.fd, SHUT_RDWR);
    session.closing = true;
    wake();
}

Server::Session* Server::findSession(int id) {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : &it->second;
}

// ---- Requests ---------------------------------------------------------------------------------------------

std::optional<Server::Script> Server::takeScript(std::string_view request, ScriptKind kind) {
    for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
        if (it->kind != kind || !matches(it->request, request)) continue;
        // Copied first, because erase makes the iterator invalid.
        Script taken = *it;
        if (--it->remaining <= 0) scripts_.erase(it);
        return taken;
    }
    return std::nullopt;
}

// Warns once per message and path for as long as the server object lives, so a field repeated in
// each reply does not flood the log. The same set feeds unknownFields.
std::optional<std::string> Server::encodeBody(std::uint32_t id, const json& fields, std::string* error) {
    std::vector<std::string> unknown;
    auto bytes = schema_.encode(id, fields, &unknown, error);
    const std::string name = schema_.nameOf(id).value_or("?");
    for (const auto& path : unknown)
        if (reportedUnknown_.insert(name + "." + path).second)
            log_.warn("{} has no field {} in the schema; it is not sent", name, path);
    return bytes;
}

// Runs on the loop's thread with mutex_ held. A packet that names no request is dropped without a
// reply or a log record; any other ends as a record, even if its body does not decode. The packet
// is taken by value because an inflated body replaces the compressed one.
void Server::onPacket(Session& session, Packet packet) {
    const PacketHeader& head = packet.header;
    auto name = schema_.nameOf(head.type);
    if (!name || Schema::isPush(head.type) || !name->starts_with("Req")) {
        log_.warn("conn {}: dropped a packet whose Type {} ({:#x}) names no request", session.id, head.type,
                  head.type);
        return;
    }
    RequestRecord record;
    record.connection = session.id;
    record.seq = head.seq;
    record.id = head.type;
    record.name = *name;
    record.time = clock_.now();
    // The same offset that Schema::load uses to register reply names: a request 0x01000001 is
    // answered as 0x01001001.
    const std::uint32_t replyId = head.type + kReplyOffset;
    Reply reply;
    std::string error;
    std::optional<json> fields;
    if (head.crypt == kCryptZlib) {
        if (auto inflated = inflateBody(packet.body))
            packet.body = std::move(*inflated);
        else
            error = "the body does not inflate";
    }
    if (error.empty()) fields = schema_.decodeRequest(head.type, packet.body, &error);
    if (!fields) {
        log_.warn("conn {} seq {} {}: {}", session.id, head.seq, *name, error);
        reply.result = result::kBadRequest;
    } else {
        // Only the copy kept for the log is redacted; the handler gets the full fields.
        record.fields = *fields;
        redact(record.fields, options_.redactedFields);
        const HandlerRow* row = findHandler(*name);
        // A scripted result comes before the handler and login checks, so it also works for
        // requests without a handler, and the handler does not run. A body that failed to decode
        // uses up no such script.
        if (auto script = takeScript(*name, ScriptKind::Result)) {
            reply.result = script->code;
        } else if (!row) {
            reply.result = result::kNotHandled;
        } else if (row->needsLogin && !session.state.userId) {
            reply.result = result::kNeedLogin;
        } else {
            // The handler works on the live world and session state through references, so a login
            // it records is already visible when the header below is built.
            HandlerContext ctx{.world = world_,
                               .clock = clock_,
                               .log = log_,
                               .session = session.state,
                               .keepAliveSeconds = keepAliveSeconds_,
                               .replyType = schema_.outgoingDescriptor(replyId),
                               .catalogue = catalogue_.get()};
            try {
                reply = row->handler(ctx, *fields);
            } catch (const std::exception& e) {
                log_.error("conn {} seq {} {}: handler failed: {}", session.id, head.seq, *name, e.what());
                // The whole reply is replaced, so fields and pushes filled in before the exception
                // are not sent.
                reply = Reply{.result = result::kServerError};
            }
        }
    }

    // A reply without fields goes out as a header with an empty body. If encoding fails, the body
    // stays empty too and the result tells the client.
    std::string body;
    if (!reply.fields.is_null() && !reply.fields.empty()) {
        if (auto encoded = encodeBody(replyId, reply.fields, &error)) {
            body = std::move(*encoded);
        } else {
            log_.error("conn {} seq {} {}: reply not built: {}", session.id, head.seq, *name, error);
            reply.result = result::kServerError;
        }
    }
    // uid is 0 before login and otherwise the low 32 bits of the user id. The reply repeats the
    // request's seq so that it can be matched; pushes carry 0.
    PacketHeader header{.seq = head.seq,
                        .type = replyId,
                        .uid = static_cast<std::uint32_t>(session.state.userId.value_or(0)),
                        .result = reply.result};
    std::string bytes =
        buildPacket(header, body, options_.compressFrom > 0 && body.size() >= options_.compressFrom);

    // Saved before answering, as a real server commits before it replies: a client that saw the reply may
    // count on the change having been kept.
    saveIfDirty();
    // These pushes go out before the reply, and also when the reply itself is then delayed or
    // dropped.
    for (const auto& [pushName, pushFields] : reply.pushes) {
        auto pushId = schema_.idOf(pushName);
        auto pushBody = pushId ? encodeBody(*pushId, pushFields, &error) : std::nullopt;
        if (!pushBody) {
            log_.error("conn {} seq {} {}: push {} not built: {}", session.id, head.seq, *name, pushName,
                       error);
            continue;
        }
        PacketHeader pushHeader{
            .seq = 0, .type = *pushId, .uid = static_cast<std::uint32_t>(session.state.userId.value_or(0))};
        sendTo(session, buildPacket(pushHeader, *pushBody,
                                    options_.compressFrom > 0 && pushBody->size() >= options_.compressFrom));
        log_.info("conn {} push {}, {} body bytes", session.id, pushName, pushBody->size());
    }
    record.result = reply.result;
    // Drop and Delay act only now, after the handler has run and its changes were saved, so just
    // the answer is affected. A dropped reply leaves any matching Delay script unused.
    if (takeScript(*name, ScriptKind::Drop)) {
        record.outcome = "dropped";
    } else if (auto delay = takeScript(*name, ScriptKind::Delay)) {
        record.outcome = "delayed";
        delayed_.push_back(DelayedReply{
            .due = SteadyClock::now() + delay->delay, .session = session.id, .bytes = std::move(bytes)});
        wake();
    } else {
        record.outcome = "sent";
        sendTo(session, std::move(bytes));
    }
    // The new day follows the login's reply, and then every day end (loop).
    if (options_.newDayPushes && *name == "ReqUserLogin" && reply.result == result::kOk) pushNewDay(session);
    if (options_.newDayPushes && record.outcome == "sent")
        for (const auto& [pushName, pushFields] : reply.after)
            if (Status sent = push(pushName, pushFields, session.id); !sent)
                log_.warn("conn {}: {} not pushed: {}", session.id, pushName, sent.message());
    // Routed pushes go to logged-in sessions, either all of them or those of the listed users, and
    // that can include the sender. Several sessions of one user each get a copy.
    if (record.outcome == "sent")
        for (const Reply::Routed& routed : reply.routed) {
            std::vector<int> targets;
            for (const auto& [sid, other] : sessions_) {
                if (other.control || other.closing || !other.state.userId) continue;
                if (routed.everyone || std::find(routed.users.begin(), routed.users.end(),
                                                 *other.state.userId) != routed.users.end())
                    targets.push_back(sid);
            }
            for (int sid : targets)
                if (Status sent = push(routed.name, routed.fields, sid); !sent)
                    log_.warn("conn {}: {} not pushed: {}", sid, routed.name, sent.message());
        }
    log_.info("conn {} seq {} {} -> result {}, {} body bytes{}", session.id, head.seq, *name, reply.result,
              body.size(), record.outcome == "sent" ? "" : ", " + record.outcome);
    // The loop keeps mutex_ until the round ends, so a thread that has seen the reply and then
    // calls requests finds this record in place.
    if (requestLog_.size() >= kRequestLogLimit) requestLog_.erase(requestLog_.begin());
    requestLog_.push_back(std::move(record));
    requestArrived_.notify_all();
}

// ---- Connections and pushes -------------------------------------------------------------------------------

void Server::announceLeaving(std::int64_t userId) {
    for (const auto& [sid, session] : sessions_)
        if (!session.control && !session.closing && session.state.userId == userId) return;  // still on
    // Written with the next save, not now: a write here would race a reader of the world file who saw
    // the connection close.
    const Reply::Routed routed = setOnlineTime(world_, userId, clock_.now());
    std::vector<int> targets;
    for (const auto& [sid, session] : sessions_)
        if (!session.control && !session.closing && session.state.userId &&
            std::find(routed.users.begin(), routed.users.end(), *session.state.userId) != routed.users.end())
            targets.push_back(sid);
    for (int sid : targets)
        if (Status sent = push(routed.name, routed.fields, sid); !sent)
            log_.warn("conn {}: {} not pushed: {}", sid, routed.name, sent.message());
}

void Server::pushNewDay(Session& session) {
    const nlohmann::json fields = newDayFields(clock_.now());
    // Stored before the push so that a failure does not bring the loop back here every round.
    // newDayFields has to supply today_ends, since reading a missing key of a const JSON object is
    // undefined.
    session.state.newDayEnds = fields["today_ends"].get<std::int64_t>();
    if (Status sent = push("NtfNewDay", fields, session.id); !sent)
        log_.warn("conn {}: new day not pushed: {}", session.id, sent.message());
    if (!session.state.userId) return;
    for (const auto& [name, body] :
         taskNewDayPushes(world_, catalogue_.get(), *session.state.userId, clock_.now()))
        if (Status sent = push(name, body, session.id); !sent)
            log_.warn("conn {}: {} not pushed: {}", session.id, name, sent.message());
    saveIfDirty();
}

// The session must be logged in, as userId is used unchecked; the loop tests that before the call.
void Server::pushChampionshipTip(Session& session) {
    // Set before the early return, or a user without a player in the world would be tried again
    // every round.
    session.state.matchNext = nextChampionshipRoundEnd(clock_.now());
    const nlohmann::json* player = world_.findPlayer(*session.state.userId);
    if (!player) return;
    // Handlers' helpers expect a context; replyType is null because no request is being answered.
    HandlerContext ctx{.world = world_,
                       .clock = clock_,
                       .log = log_,
                       .session = session.state,
                       .keepAliveSeconds = keepAliveSeconds_,
                       .replyType = nullptr,
                       .catalogue = catalogue_.get()};
    if (auto tip = championshipTipPush(ctx, *player))
        if (Status sent = push(tip->first, tip->second, session.id); !sent)
            log_.warn("conn {}: championship tip not pushed: {}", session.id, sent.message());
    saveIfDirty();
}

// Needs a logged-in session, and sets themeNext first for the same reason as the tip above.
void Server::pushThemeEvents(Session& session) {
    const std::int64_t now = clock_.now();
    session.state.themeNext = nextThemeChange(world_, now);
    const nlohmann::json* player = world_.findPlayer(*session.state.userId);
    if (!player) return;
    if (Status sent = push("NtfThemeEvents", themeEventsFields(world_, now, *player), session.id); !sent)
        log_.warn("conn {}: theme events not pushed: {}", session.id, sent.message());
}

// Returns a snapshot; a connection in it may be gone by the time the caller looks.
std::vector<ConnectionInfo> Server::connections() const {
    Lock lock(mutex_);
    std::vector<ConnectionInfo> out;
    for (const auto& [id, session] : sessions_)
        if (!session.control && !session.closing)
            out.push_back({.id = id, .userId = session.state.userId, .account = session.state.account});
    return out;
}

// Called from outside and from the loop's own work, which already holds mutex_; the recursive
// mutex allows both. Success means that the packet was queued or sent, not that the client
// received it.
Status Server::push(std::string_view name, const json& fields, int connection) {
    Lock lock(mutex_);
    auto id = schema_.idOf(name);
    if (!id || !Schema::isPush(*id))
        return Status::fail(fmt::format("{} is not a push in the message-id table", name));
    std::string error;
    // The body is encoded once for all targets, but each gets its own header because uid differs.
    auto body = encodeBody(*id, fields, &error);
    if (!body) return Status::fail(error);
    std::vector<Session*> targets;
    for (auto& [sid, session] : sessions_)
        if (!session.control && !session.closing && (connection == kAllConnections || sid == connection))
            targets.push_back(&session);
    if (targets.empty())
        return Status::fail(connection == kAllConnections ? std::string("no connection to push to")
                                                          : fmt::format("no connection {}", connection));
    const bool compress = options_.compressFrom > 0 && body->size() >= options_.compressFrom;
    for (Session* session : targets) {
        PacketHeader header{
            .seq = 0, .type = *id, .uid = static_cast<std::uint32_t>(session->state.userId.value_or(0))};
        sendTo(*session, buildPacket(header, *body, compress));
        log_.info("conn {} push {}, {} body bytes", session->id, name, body->size());
    }
    return Status::ok();
}

// Control connections are left open even with kAllConnections, and an unknown id does nothing.
void Server::closeConnection(int connection) {
    Lock lock(mutex_);
    for (auto& [id, session] : sessions_)
        if (!session.control && (connection == kAllConnections || id == connection)) shutdownSession(session);
}

// ---- Scripted answers -------------------------------------------------------------------------------------

void Server::injectResult(std::uint32_t code, std::string_view request, int count) {
    Lock lock(mutex_);
    scripts_.push_back(Script{.kind = ScriptKind::Result,
                              .request = std::string(request),
                              .remaining = std::max(count, 1),
                              .code = code});
}

// The delay runs from the moment the reply is ready and uses the steady clock, so freezing or
// moving the server's clock does not change it.
void Server::delayReply(std::chrono::milliseconds delay, std::string_view request, int count) {
    Lock lock(mutex_);
    scripts_.push_back(Script{.kind = ScriptKind::Delay,
                              .request = std::string(request),
                              .remaining = std::max(count, 1),
                              .delay = delay});
}

void Server::dropReply(std::string_view request, int count) {
    Lock lock(mutex_);
    scripts_.push_back(
        Script{.kind = ScriptKind::Drop, .request = std::string(request), .remaining = std::max(count, 1)});
}

void Server::clearScripts() {
    Lock lock(mutex_);
    scripts_.clear();
}

// ---- Clock, settings, world -------------------------------------------------------------------------------

std::int64_t Server::now() const {
    Lock lock(mutex_);
    return clock_.now();
}

void Server::moveClock(std::int64_t seconds) {
    Lock lock(mutex_);
    clock_.move(seconds);
}

void Server::setClock(std::int64_t unixSeconds) {
    Lock lock(mutex_);
    clock_.set(unixSeconds);
}

void Server::freezeClock(bool frozen) {
    Lock lock(mutex_);
    clock_.freeze(frozen);
}

// Handlers see the new value from their next run, through HandlerContext; nothing is sent to
// clients here.
void Server::setKeepAliveInterval(int seconds) {
    Lock lock(mutex_);
    keepAliveSeconds_ = seconds;
}

// Returns a full copy, which can be read without the lock.
json Server::world() const {
    Lock lock(mutex_);
    return world_.root();
}

// edit runs under the lock and must not keep the reference afterwards. It must not call stop
// either, which would wait for a loop that needs this lock. If the save fails, the edit still
// stands in memory.
Status Server::editWorld(const std::function<void(json&)>& edit) {
    Lock lock(mutex_);
    edit(world_.root());
    world_.markDirty();
    return world_.save();
}

// ---- Request log ------------------------------------------------------------------------------------------

std::vector<std::string> Server::unknownFields() const {
    Lock lock(mutex_);
    return {reportedUnknown_.begin(), reportedUnknown_.end()};
}

// An empty name selects every record, in order of arrival.
std::vector<RequestRecord> Server::requests(std::string_view name) const {
    Lock lock(mutex_);
    std::vector<RequestRecord> out;
    for (const auto& record : requestLog_)
        if (name.empty() || record.name == name) out.push_back(record);
    return out;
}

void Server::clearRequests() {
    Lock lock(mutex_);
    requestLog_.clear();
}

// Counts records already in the log as well as new ones, so it may return at once; clear the log
// first to wait for fresh requests. It returns false if the count is not reached in time.
bool Server::waitForRequests(std::string_view name, std::size_t count,
                             std::chrono::milliseconds timeout) const {
    Lock lock(mutex_);
    // The wait releases only one level of the recursive mutex. A caller that already holds it
    // would keep the loop from adding records and could only time out.
    return requestArrived_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(requestLog_.begin(), requestLog_.end(),
                                 [&](const auto& r) { return name.empty() || r.name == name; })) >= count;
    });
}

}  // namespace standin
