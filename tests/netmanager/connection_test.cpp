// The connection layer on socket pairs and loopback listeners.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/log.h>

#include "LoopbackPeer.h"
#include "NetManager/Connection.h"
#include "NetManager/Frame.h"
#include "NetManager/MessageQueue.h"
#include "NetManager/NetUtil.h"
#include "NetManager/Scrambler.h"
#include "NetManager/SocketBuffer.h"
#include "Protocol/Login.h"
#include "support/stalled_listener.h"

using devserver::Bytes;
using devserver::plainFrame;
using devserver::wireFrame;

namespace {

// A connected pair of local sockets: the Connection under test gets one end and the test plays the
// server on the other. Only the peer end is closed here, because the client end is left to the
// Connection that wraps it.
struct Pair {
    int client = -1;  // wrapped in the Connection
    int peer = -1;
    Pair() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        client = fds[0];
        peer = fds[1];
    }
    ~Pair() {
        // A test that closes the peer itself sets it to -1, otherwise the same number would be
        // closed twice and might by then belong to another descriptor.
        if (peer >= 0) ::close(peer);
    }
    void write(const Bytes& b) const {
        // One send has to take everything, so this suits small frames only. The largest-frame test
        // sends in pieces itself.
        ASSERT_EQ(::send(peer, b.data(), b.size(), 0), static_cast<ssize_t>(b.size()));
    }
    Bytes readAvailable() const {
        Bytes out;
        uint8_t buf[65536];
        for (;;) {
            // MSG_DONTWAIT makes this return what has arrived so far instead of blocking. A closed
            // connection and an idle one both end the loop, so an empty result does not tell them
            // apart.
            ssize_t n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }
};

using FramePtr = std::unique_ptr<char, decltype(&std::free)>;
// receive hands over memory that the caller must release with free, and a null result becomes an
// empty pointer that ASSERT_TRUE can test.
FramePtr take(char* p) { return FramePtr(p, &std::free); }

// The first two bytes of a frame hold its whole length, header included, so the size need not be
// passed along. memcpy reads them without relying on alignment. The frame must not be null.
Bytes asBytes(const char* frame) {
    uint16_t len;
    std::memcpy(&len, frame, 2);
    return Bytes(frame, frame + len);
}

}  // namespace

TEST(SocketBuffer, GrowsToTheNextMultipleOfEightAbove) {
    struct Case {
        unsigned n, capacity;
    } cases[] = {{65535, 65536}, {64, 72}, {1, 8}, {7, 8}, {8, 16}};
    // The capacity is (n / 8 + 1) * 8, so a size that is already a multiple of eight gains a full
    // eight: 64 gives 72 and 8 gives 16, while 7 gives 8.
    for (const Case& c : cases) {
        Game::SocketBuffer b;
        EXPECT_TRUE(b.resize(c.n));
        EXPECT_EQ(b.capacity(), c.capacity) << c.n;
        b.resize(c.n / 2);  // never shrinks
        EXPECT_EQ(b.capacity(), c.capacity);
    }
}

TEST(SocketBuffer, ConstructorsCopyWhatTheyAreGiven) {
    char bytes[] = {1, 2, 3, 4, 5};
    Game::SocketBuffer copy(bytes, sizeof bytes);
    ASSERT_EQ(copy.used(), 5u);
    // The constructors round up by the same rule as resize: 5 gives 8, 100 gives 104 and 16 gives
    // 24. Only copied bytes count as used.
    EXPECT_EQ(copy.capacity(), 8u);
    EXPECT_EQ(std::memcmp(copy.data(), bytes, 5), 0);

    Game::SocketBuffer sized(100);
    EXPECT_EQ(sized.used(), 0u);
    EXPECT_EQ(sized.capacity(), 104u);

    // No source: storage but nothing copied and nothing counted as used.
    Game::SocketBuffer none(nullptr, 16);
    EXPECT_EQ(none.used(), 0u);
    EXPECT_EQ(none.capacity(), 24u);
}

TEST(Scrambler, TwiceRestoresAndTheKeyRestartsWithEveryCall) {
    // Lengths around the word-wise span of four keys, with the default key and another one.
    const std::string before = Game::scramblerKey();
    for (const std::string& key : {before, std::string("abcdefghijklmnopqrstuv")}) {
        ASSERT_TRUE(Game::setScramblerKey(key));
        // The key has 22 characters, so four keys span 88 bytes. 87 stays just below one span, 88
        // fills it, and 177 is two spans and one byte, which leaves a remainder for the bytewise
        // end.
        for (size_t n : {1u, 21u, 22u, 87u, 88u, 100u, 177u, 300u}) {
            std::vector<char> original(n);
            for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7 + 3);
            std::vector<char> b = original;
            Game::encrylight(b.data(), static_cast<int>(b.size()));
            // Xor with the original leaves the bare key byte, which shows the key position
            // directly: byte 25 must give key[3].
            for (size_t i = 0; i < b.size(); ++i)
                ASSERT_EQ(static_cast<char>(b[i] ^ original[i]), key[i % 22]) << n << " " << i;
            Game::decrylight(b.data(), static_cast<int>(b.size()));
            EXPECT_EQ(b, original);
        }
    }
    // The key is shared by the whole process, so it is put back for the wire frames below and in
    // later tests.
    ASSERT_TRUE(Game::setScramblerKey(before));

    // Same content, same bytes: the key restarts with every frame.
    EXPECT_EQ(wireFrame(0x1234, {1, 2, 3}), wireFrame(0x1234, {1, 2, 3}));
}

TEST(Scrambler, KeyIsASettingOfTwentyTwoPrintableCharacters) {
    engine::LogCapture log;
    std::string before = Game::scramblerKey();
    EXPECT_EQ(before, Game::kDefaultScramblerKey);
    EXPECT_FALSE(Game::setScramblerKey("short"));
    // The length is right at 22, so it is the control character at the end that gets this key
    // refused. A refused key leaves the current one in force.
    EXPECT_FALSE(Game::setScramblerKey(std::string(21, 'a') + "\x01"));
    EXPECT_EQ(Game::scramblerKey(), before);
    EXPECT_TRUE(Game::setScramblerKey(std::string(22, 'z')));
    EXPECT_EQ(Game::scramblerKey(), std::string(22, 'z'));
    EXPECT_TRUE(Game::setScramblerKey(before));
}

TEST(Connection, SendsTheLengthInClearAndTheRestScrambled) {
    Pair p;
    Game::Connection c(p.client);
    Bytes record = plainFrame(0x0B50, {9, 8, 7, 6, 5});
    // The length word holds 4 although the record has 9 bytes; sendMsg must write the 9 before the
    // bytes go out.
    record[0] = 4;  // callers put 4 in the length word
    record[1] = 0;
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(record.data()), static_cast<unsigned>(record.size()));
    Bytes wire = p.readAvailable();
    ASSERT_EQ(wire.size(), 9u);
    EXPECT_EQ(wire[0], 9);
    EXPECT_EQ(wire[1], 0);
    const std::string& key = Game::scramblerKey();
    Bytes expected = {9, 0, 0x50, 0x0B, 9, 8, 7, 6, 5};
    // The first key character falls on byte 2, because the two length bytes are sent in clear and
    // do not use up any of the key.
    for (size_t i = 2; i < expected.size(); ++i) expected[i] = static_cast<uint8_t>(expected[i] ^ key[i - 2]);
    EXPECT_EQ(wire, expected);
    EXPECT_EQ(record[0], 9);  // the caller's record keeps its filled-in length
    // The dev server's encoder must give the same bytes, which ties both ends to one format.
    EXPECT_EQ(wire, wireFrame(0x0B50, {9, 8, 7, 6, 5}));
}

TEST(Connection, TwoFramesInOneReadComeOutAsTwoFrames) {
    engine::LogCapture log;
    Pair p;
    Game::Connection c(p.client);
    Bytes both = wireFrame(0x0101, {1, 2, 3});
    Bytes second = wireFrame(0x0202, {4, 5});
    both.insert(both.end(), second.begin(), second.end());
    // Both frames go out in a single send, 7 and 6 bytes, so one read can pick up all 13.
    p.write(both);

    auto f1 = take(c.receive());
    ASSERT_TRUE(f1);
    EXPECT_EQ(asBytes(f1.get()), plainFrame(0x0101, {1, 2, 3}));
    // The second comes from the buffer without a read: a closed peer is not noticed.
    ::close(p.peer);
    p.peer = -1;
    auto f2 = take(c.receive());
    ASSERT_TRUE(f2);
    EXPECT_EQ(asBytes(f2.get()), plainFrame(0x0202, {4, 5}));
    // A read would have met the closed peer and disabled the connection, so it has to be still
    // active here.
    EXPECT_TRUE(c.isActive());
    EXPECT_FALSE(log.contains("Connection lost"));
}

// A failed send disables the connection; the frames already read still come out (an error
// 0x0010 or a relogin order the server sent before it closed), the partial one does not.
TEST(Connection, ADisabledConnectionStillGivesTheFramesItHolds) {
    engine::LogCapture log;
    Pair p;
    Game::Connection c(p.client);
    Bytes three = wireFrame(0x0101, {1, 2, 3});
    Bytes second = wireFrame(0x0010, {6, 0, 0, 0, 0});
    three.insert(three.end(), second.begin(), second.end());
    const Bytes partial = wireFrame(0x0202, {4, 5});
    // The last byte is left off, so the third frame can never be completed.
    three.insert(three.end(), partial.begin(), partial.end() - 1);
    p.write(three);
    auto f1 = take(c.receive());
    ASSERT_TRUE(f1);
    ::close(p.peer);
    p.peer = -1;
    Bytes r = plainFrame(0x0011, {1, 2, 3, 4});
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(r.data()), static_cast<unsigned>(r.size()));
    // The rest of the test needs the send to have failed; on an active connection it would only
    // repeat the two-frame case.
    ASSERT_FALSE(c.isActive()) << log.joined();
    auto f2 = take(c.receive());
    ASSERT_TRUE(f2);
    EXPECT_EQ(asBytes(f2.get()), plainFrame(0x0010, {6, 0, 0, 0, 0}));
    // Asked twice, because the incomplete frame must stay back on later calls as well.
    EXPECT_EQ(c.receive(), nullptr);
    EXPECT_EQ(c.receive(), nullptr);
}

TEST(Connection, AFrameSplitByteByByteComesOutOnceComplete) {
    Pair p;
    Game::Connection c(p.client);
    Bytes wire = wireFrame(0x0BA1, Bytes(40, 0x5A));
    // The loop stops one byte short of the 44, so each receive in it has an incomplete frame and
    // must return null while keeping what it has read.
    for (size_t i = 0; i + 1 < wire.size(); ++i) {
        p.write({wire[i]});
        EXPECT_EQ(c.receive(), nullptr) << "after byte " << i;
    }
    p.write({wire.back()});
    auto f = take(c.receive());
    ASSERT_TRUE(f);
    EXPECT_EQ(asBytes(f.get()), plainFrame(0x0BA1, Bytes(40, 0x5A)));
    EXPECT_EQ(c.receive(), nullptr);
    EXPECT_TRUE(c.isActive());
}

TEST(Connection, OneBufferedByteYieldsNothing) {
    Pair p;
    Game::Connection c(p.client);
    p.write({4});  // a complete low length byte of a 4-byte frame
    // The length word takes two bytes. With only one there the length is unknown, even though that
    // byte alone already reads as 4.
    EXPECT_EQ(c.receive(), nullptr);
    EXPECT_EQ(c.receive(), nullptr);
    EXPECT_TRUE(c.isActive());
}

TEST(Connection, LengthWordBelowFourDisablesTheConnection) {
    // The length counts the header's own four bytes, so a smaller value cannot be a frame and the
    // start of the next one cannot be found. Five bytes are sent, more than any of these lengths,
    // so the null result does not come from waiting for more data.
    for (uint8_t len : {0, 1, 2, 3}) {
        engine::LogCapture log;
        Pair p;
        Game::Connection c(p.client);
        p.write({len, 0, 0x11, 0x22, 0x33});
        EXPECT_EQ(c.receive(), nullptr) << int(len);
        EXPECT_FALSE(c.isActive()) << int(len);
        EXPECT_TRUE(log.contains("Connection error:illegal frame length")) << log.joined();
        EXPECT_TRUE(log.contains("disable connection:"));
        EXPECT_EQ(c.receive(), nullptr);
    }
}

TEST(Connection, TheLargestFrameArrivesWhole) {
    Pair p;
    Game::Connection c(p.client);
    // With the four header bytes this makes 65535, the largest value the 16-bit length word can
    // hold.
    Bytes payload(65531);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i);
    Bytes wire = wireFrame(0x0777, payload);
    ASSERT_EQ(wire.size(), 65535u);
    size_t sent = 0;
    char* frame = nullptr;
    // One thread plays both ends, so it alternates between sending and receiving: the socket
    // buffers may be too small for the whole frame, and a blocking send would then never return.
    while (!frame) {
        if (sent < wire.size()) {
            ssize_t n = ::send(p.peer, wire.data() + sent, wire.size() - sent, MSG_DONTWAIT);
            // A full socket gives a negative result. Nothing is counted then, and the next round
            // tries the same bytes again after receive has made room.
            if (n > 0) sent += static_cast<size_t>(n);
        }
        frame = c.receive();
        ASSERT_TRUE(c.isActive());
    }
    auto f = take(frame);
    EXPECT_EQ(asBytes(f.get()), plainFrame(0x0777, payload));
}

TEST(Connection, RecordsOutsideFourToFramelimitAreRefused) {
    engine::LogCapture log;
    Pair p;
    Game::Connection c(p.client);
    // Larger than the 65536 named below, so even that length lies within the storage. Both records
    // are refused before any byte is sent, and the connection stays usable.
    std::vector<uint8_t> big(70000, 0);
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(big.data()), 3);
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(big.data()), 65536);
    EXPECT_EQ(log.count("refuse record of"), 2u);
    EXPECT_TRUE(p.readAvailable().empty());
    EXPECT_TRUE(c.isActive());
}

TEST(Connection, APartialSendQueuesExactlyTheTailAndLaterFramesFollowInOrder) {
    Pair p;
    // Small buffers on both sides keep the socket from taking the 60004-byte frame at once, which
    // is what leaves a tail in the queue.
    int small = 4096;
    ::setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(p.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    Game::Connection c(p.client);

    Bytes first = plainFrame(0x0301, Bytes(60000, 0xA1));
    Bytes second = plainFrame(0x0302, Bytes(100, 0xB2));
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(first.data()), static_cast<unsigned>(first.size()));
    unsigned queued = c.queuedBytes();
    ASSERT_GT(queued, 0u) << "the socket took the whole frame; the test needs a smaller buffer";
    Bytes arrived = p.readAvailable();
    // The bytes that arrived and the bytes still queued must add up to 60004. More would mean that
    // part of the frame is sent twice, less that part of it is lost.
    EXPECT_EQ(arrived.size() + queued, first.size());  // exactly the tail is queued
    // The read above has just made room in the socket, so a direct send could overtake the waiting
    // tail. The short frame has to line up behind it.
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(second.data()), static_cast<unsigned>(second.size()));

    // Each round pushes queued bytes out and empties the peer so that the next round finds room.
    // The limit on rounds turns lost bytes into a failure instead of an endless loop.
    for (int i = 0; i < 10000 && arrived.size() < first.size() + second.size(); ++i) {
        c.sendout();
        Bytes more = p.readAvailable();
        arrived.insert(arrived.end(), more.begin(), more.end());
    }
    EXPECT_EQ(c.queuedBytes(), 0u);
    Bytes expected = wireFrame(0x0301, Bytes(60000, 0xA1));
    Bytes secondWire = wireFrame(0x0302, Bytes(100, 0xB2));
    expected.insert(expected.end(), secondWire.begin(), secondWire.end());
    // Comparing the full stream also shows that the tail kept its place in the key when it was
    // queued and that the second frame started the key afresh.
    EXPECT_EQ(arrived, expected);
    EXPECT_TRUE(c.isActive());
}

TEST(Connection, APeerThatClosesGivesConnectionLostAndDropsFurtherRecords) {
    engine::LogCapture log;
    Pair p;
    Game::Connection c(p.client);
    ::close(p.peer);
    p.peer = -1;
    EXPECT_EQ(c.receive(), nullptr);
    EXPECT_FALSE(c.isActive());
    EXPECT_TRUE(log.contains("Connection lost:")) << log.joined();
    // Cleared so that the check below sees only what the dropped record logs.
    log.clear();
    Bytes r = plainFrame(0x0011, {1, 2, 3, 4});
    r[0] = 4;
    c.sendMsg(reinterpret_cast<protocol::nullmsg*>(r.data()), static_cast<unsigned>(r.size()));
    EXPECT_EQ(c.queuedBytes(), 0u);
    EXPECT_FALSE(log.contains("send msg error"));
    EXPECT_EQ(r[0], 4);  // dropped before the length word is written
}

TEST(TCPClient, ConnectsToALoopbackListener) {
    engine::LogCapture log;
    devserver::Listener l;
    ASSERT_TRUE(l.open());
    Game::TCPClient c;
    // The port is given in host order here, while peer() returns address and port in network
    // order, hence htonl and htons in the comparisons.
    ASSERT_TRUE(c.connect("127.0.0.1", l.port(), 2));
    EXPECT_TRUE(c.isConnected());
    EXPECT_TRUE(c.usable());
    protocol::network_address peer = c.peer();  // packed: compare copies of the fields
    uint32_t ip = peer.ip;
    uint16_t port = peer.port;
    EXPECT_EQ(ip, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(port, htons(l.port()));
}

TEST(TCPClient, AConnectThatIsRefusedFailsOnTheSocketError) {
    engine::LogCapture log;
    uint16_t port;
    {
        devserver::Listener l;
        ASSERT_TRUE(l.open());
        port = l.port();
    }  // closed: nothing listens there now
    Game::TCPClient c;
    EXPECT_FALSE(c.connect("127.0.0.1", port, 2));
    EXPECT_FALSE(c.isConnected());
    // A failed connect gives up its socket, so no descriptor remains.
    EXPECT_EQ(c.fd(), -1);
    // Readable and writable with the error pending: the "exception" form of the line.
    EXPECT_TRUE(log.contains(", unreachable server 127.0.0.1:" + std::to_string(port))) << log.joined();
}

TEST(TCPClient, AConnectToAListenerThatNeverAcceptsTimesOut) {
    engine::LogCapture log;
    testsupport::StalledListener l;
    ASSERT_TRUE(l.open());
    Game::TCPClient c;
    // One second is allowed, so the test lasts about that long.
    EXPECT_FALSE(c.connect("127.0.0.1", l.port(), 1));
    EXPECT_TRUE(log.contains("connect timeout, unreachable server 127.0.0.1:" + std::to_string(l.port())))
        << log.joined();
    EXPECT_EQ(c.fd(), -1);
}

// The connect in two halves: no wait takes longer than asked, and the time-out still ends it.
TEST(TCPClient, AConnectUnderWayIsWaitedForInShortSteps) {
    engine::LogCapture log;
    {
        devserver::Listener open;
        ASSERT_TRUE(open.open());
        Game::TCPClient c;
        // This half takes the address and port in network order, unlike connect, which takes a
        // text and a host-order port.
        ASSERT_TRUE(c.startConnect(htonl(INADDR_LOOPBACK), htons(open.port()), 2));
        Game::TCPClient::ConnectStep step = Game::TCPClient::ConnectStep::Pending;
        // At most 100 waits of 20 ms, which together match the two seconds given to the connect.
        for (int i = 0; i < 100 && step == Game::TCPClient::ConnectStep::Pending; ++i)
            step = c.waitConnect(20);
        EXPECT_EQ(step, Game::TCPClient::ConnectStep::Done);
        EXPECT_TRUE(c.usable());
        EXPECT_FALSE(c.isConnecting());
    }
    testsupport::StalledListener stalled;
    ASSERT_TRUE(stalled.open());
    Game::TCPClient c;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.startConnect(htonl(INADDR_LOOPBACK), htons(stalled.port()), 1));
    EXPECT_TRUE(c.isConnecting());
    // A wait of 0 only looks at the state and returns at once.
    EXPECT_EQ(c.waitConnect(0), Game::TCPClient::ConnectStep::Pending);
    EXPECT_EQ(c.waitConnect(50), Game::TCPClient::ConnectStep::Pending);
    // Only about 50 ms have been asked for, so 500 leaves room for a slow machine and still
    // catches a wait that lasts the full second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(c.usable());
    int waits = 0;
    Game::TCPClient::ConnectStep step = Game::TCPClient::ConnectStep::Pending;
    // The bound of 200 waits allows about four seconds, well past the one-second limit, so a
    // time-out that never fires fails the test instead of hanging it.
    while (step == Game::TCPClient::ConnectStep::Pending && waits < 200) {
        step = c.waitConnect(20);
        ++waits;
    }
    EXPECT_EQ(step, Game::TCPClient::ConnectStep::Failed);
    // A second split into 20 ms waits gives about fifty. A single wait that blocked until the
    // time-out would give one.
    EXPECT_GT(waits, 10);
    // Slightly under the second asked for, to allow for rounding in timers.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_TRUE(
        log.contains("connect timeout, unreachable server 127.0.0.1:" + std::to_string(stalled.port())))
        << log.joined();
    EXPECT_EQ(c.fd(), -1);
    // Once failed, the client stays failed: a later wait does not go back to pending.
    EXPECT_EQ(c.waitConnect(0), Game::TCPClient::ConnectStep::Failed);
}

TEST(NetUtil, InsideAddresses) {
    struct Case {
        const char* ip;
        bool inside;
    } cases[] = {{"10.1.2.3", true},    {"172.16.0.1", true},      {"172.31.255.255", true},
                 {"192.168.0.1", true}, {"172.15.255.255", false}, {"172.32.0.0", false},
                 {"8.8.8.8", false},    {"192.169.0.1", false},    {"11.0.0.1", false}};
    for (const Case& c : cases) {
        in_addr a{};
        ASSERT_EQ(inet_pton(AF_INET, c.ip, &a), 1);
        // inet_pton stores network order and isInsideAddress expects host order, so the value is
        // converted first.
        EXPECT_EQ(Game::isInsideAddress(ntohl(a.s_addr)), c.inside) << c.ip;
    }
}

TEST(NetUtil, HostOrderLookupAndCopies) {
    EXPECT_EQ(Game::getHostByteOrder(), 1);
    // A dotted name resolves without the resolver's configuration (no /etc/hosts, no DNS needed).
    const char* ip = Game::domain_lookup("127.0.0.1");
    ASSERT_NE(ip, nullptr);
    EXPECT_STREQ(ip, "127.0.0.1");
    engine::LogCapture log;
    // The ending .invalid is reserved and has no addresses, so the lookup fails with or without a
    // network.
    EXPECT_EQ(Game::domain_lookup("no-such-host.invalid"), nullptr);
    EXPECT_TRUE(log.contains("lookup domain:no-such-host.invalid failure"));
    const char text[] = "abcdef";
    // Seven bytes are the six letters and the terminator, which the string comparison needs. The
    // copy belongs to the caller and is released with free.
    void* copy = Game::memdup(text, 7);
    EXPECT_STREQ(static_cast<char*>(copy), "abcdef");
    std::free(copy);
}

TEST(MessageQueue, KeepsOrderAndFreesWhatIsLeft) {
    Game::MessageQueue q;
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.pop_front(), nullptr);
    void* a = std::malloc(4);
    void* b = std::malloc(4);
    void* c = std::malloc(4);
    q.push_back(b);
    q.push_back(c);
    // Pushed last but at the front, so it must come out before b and c.
    q.push_front(a);
    EXPECT_EQ(q.pop_front(), a);
    // A popped message belongs to the caller, while those still queued belong to the queue.
    std::free(a);
    EXPECT_FALSE(q.empty());
    q.clear();  // frees b and c (ASan reports a leak otherwise)
    EXPECT_TRUE(q.empty());
}

TEST(FrameReader, ReadsPastTheEndGiveZerosAndAnError) {
    Bytes f = plainFrame(0x0016, {1, 0, 0, 0, 'a', 'b'});
    Game::FrameReader r(f.data(), f.size());
    EXPECT_EQ(r.id(), 0x0016);
    EXPECT_EQ(r.u32(4), 1u);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text(8, 2), "ab");
    // The frame is 10 bytes long and this number would need bytes 8 to 11, so it reads as zero and
    // sets the error. The two-character text at the same offset still fits.
    EXPECT_EQ(r.u32(8), 0u);
    EXPECT_FALSE(r.ok());
    protocol::login_reply reply;
    // A new reader, because the error flag of the first is already set.
    Game::FrameReader r2(f.data(), f.size());
    // The record is longer than the frame, so the copy is refused as a whole and not filled in
    // part.
    EXPECT_FALSE(r2.record(0, reply));
    EXPECT_EQ(reply.userId, 0u);
    char out[4];
    Game::FrameReader r3(f.data(), f.size());
    // The four bytes of out hold the two characters and the terminator.
    EXPECT_TRUE(r3.text(8, 2, out, sizeof out));
    EXPECT_STREQ(out, "ab");
}

TEST(FrameWriter, FillsARecordAndRefusesWritesOutsideIt) {
    engine::LogCapture log;
    Game::FrameWriter w(0x0101, 5);
    w.u8(4, 2);
    // The size of 5 is the header and one byte. The length word still says 4, which
    // Connection::sendMsg replaces with the real length.
    EXPECT_EQ(Bytes(w.data(), w.data() + w.size()), (Bytes{4, 0, 0x01, 0x01, 2}));
    // Four bytes from offset 4 would end at 8, past the 5-byte record, so the write is refused and
    // logged.
    w.u32(4, 1);
    EXPECT_FALSE(w.ok());
    EXPECT_TRUE(log.contains("frame write outside record"));
    Game::FrameWriter t(0x0100, 29);
    // The text field fills the record from 4 to 29. "name" takes bytes 4 to 7, so byte 8 is the
    // first one after it and must be zero.
    t.text(4, 25, "name");
    EXPECT_EQ(t.data()[8], 0);
    EXPECT_EQ(t.data()[4], 'n');
}
