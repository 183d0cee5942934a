// The client's records against the dev server's own encoder, and the reads by record member.
#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "NetManager/Frame.h"
#include "Protocol/Clan.h"
#include "Protocol/Home.h"
#include "Protocol/Login.h"
#include "Protocol/Shop.h"
#include "ServerRecords.h"

using devserver::Bytes;
using devserver::plainFrame;

namespace {

// The frame is passed with its four header bytes, because the records start with the header and
// member offsets count from there.
Game::FrameReader readerOf(const Bytes& frame) { return Game::FrameReader(frame.data(), frame.size()); }

// Each block encodes a frame with the dev server's code and reads it with the client's record.
// Equal sizes catch a missing field or padding on one side, and the field values catch fields that
// have changed places.
TEST(WireRecords, TheDevServersRepliesHaveTheClientsSizesAndFields) {
    {
        Bytes f = plainFrame(0x0016, devserver::loginReply(4242, "127.0.0.1", 6001, "1.2.3", "shard.local"));
        ASSERT_EQ(f.size(), sizeof(protocol::login_reply));
        protocol::login_reply r{};
        auto reader = readerOf(f);
        ASSERT_TRUE(reader.record(r));
        EXPECT_EQ(r.userId, 4242u);
        // The address stays in network order: the bytes 7F 00 00 01 read as a little-endian number
        // give 0x0100007F. In the same way port 6001, which is 0x1771, reads as 0x7117.
        EXPECT_EQ(r.shard.ip, 0x0100007Fu);
        EXPECT_EQ(r.shard.port, 0x7117);  // 6001 in network order
        EXPECT_STREQ(r.shard.domain, "shard.local");
        EXPECT_STREQ(r.version, "1.2.3");
    }
    {
        Bytes f = plainFrame(0x0023, devserver::userBase("device-1", 77, "Chief"));
        ASSERT_EQ(f.size(), sizeof(protocol::user_base));
        auto reader = readerOf(f);
        // The member is itself a record, so one get copies the whole user entry out of the frame.
        protocol::user_record_entry u = reader.get(&protocol::user_base::user);
        EXPECT_STREQ(u.uuid, "device-1");
        EXPECT_EQ(u.uid, 77u);
        EXPECT_STREQ(u.name, "Chief");
        EXPECT_EQ(u.level, 1);
        EXPECT_TRUE(reader.ok());
    }
    {
        Bytes f = plainFrame(0x0B51, devserver::tokenLoginReply(0, 777, 1));
        ASSERT_EQ(f.size(), sizeof(protocol::token_login_reply));
        auto reader = readerOf(f);
        EXPECT_EQ(reader.get(&protocol::token_login_reply::result), 0u);
        EXPECT_EQ(reader.get(&protocol::token_login_reply::uid), 777u);
        EXPECT_EQ(reader.get(&protocol::token_login_reply::relogin), 1u);
    }
    {
        Bytes data = {'a', ',', 'b', '\n'};
        Bytes f = plainFrame(0x0BA1, devserver::contentFile("shields.csv", data));
        // The record covers only the head; the four bytes of the file follow it and are not part
        // of sizeof.
        ASSERT_EQ(f.size(), sizeof(protocol::content_file_head) + data.size());
        auto reader = readerOf(f);
        EXPECT_EQ(reader.text(&protocol::content_file_head::name), "shields.csv");
        EXPECT_EQ(reader.get(&protocol::content_file_head::size), data.size());
        // The head's size field says how many bytes follow, and bytesAfter finds them directly
        // behind the head. The pointer is checked before a range is built from it.
        const uint8_t* bytes = reader.bytesAfter<protocol::content_file_head>(data.size());
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(Bytes(bytes, bytes + data.size()), data);
    }
    EXPECT_EQ(plainFrame(0x0013, devserver::serverTime(5)).size(), sizeof(protocol::server_time));
    EXPECT_EQ(plainFrame(0x00FF, devserver::endOfStream(5)).size(), sizeof(protocol::end_of_stream));
}

TEST(WireRecords, ReadsByMemberStayInsideTheFrame) {
    // An account reply whose passport field the frame cuts after three bytes.
    Bytes f = plainFrame(0x0018, devserver::Payload().u32(101).raw("abc", 3));
    // The frame holds 11 bytes: 4 of header, 4 of result and 3 of the passport text.
    auto reader = readerOf(f);
    EXPECT_EQ(reader.get(&protocol::account_reply::result), 101u);
    EXPECT_EQ(reader.text(&protocol::account_reply::passport), "abc");
    EXPECT_TRUE(reader.ok());  // a cut text is not an error
    // A scalar past the end: zero, and the error flag.
    EXPECT_EQ(reader.get(&protocol::order_reply::pack), 0u);
    // The flag belongs to the reader, so the cases below each take a new one.
    EXPECT_FALSE(reader.ok());

    // A frame that ends before the text field: an empty text.
    Bytes header = plainFrame(0x0018, {});
    auto r2 = readerOf(header);
    EXPECT_EQ(r2.text(&protocol::account_reply::passport), "");
    // A text that fills its field has no terminator and is read within it.
    Bytes full = plainFrame(0x021F, devserver::Payload().zeros(4).raw(std::string(32, 'x').data(), 32).u32(1));
    // The number behind the 32 characters puts a nonzero byte right after the field, so a read
    // that ran on in search of a terminator would return a longer text.
    auto r3 = readerOf(full);
    EXPECT_EQ(r3.text(&protocol::clan_join_answer::clan), std::string(32, 'x'));
}

TEST(WireRecords, OffsetsAndHeadersOfRecords) {
    EXPECT_EQ(protocol::fieldOffset(&protocol::account_state::state), 76u);
    EXPECT_EQ(protocol::fieldOffset(&protocol::trevix_login_reply::relogin), 268u);
    EXPECT_EQ(protocol::sizeUpTo(&protocol::order_reply::text1), 12u);
    auto r = protocol::headed<protocol::enter_game_request>(protocol::MSG_ENTER_GAME);
    // A new record carries 4 in its length word whatever its real size; Connection::sendMsg writes
    // the true length when it sends. The other fields start at zero.
    EXPECT_EQ(r.head.len, 4);
    EXPECT_EQ(r.head.id, 0x0020);
    EXPECT_EQ(r.uid, 0u);
}

}  // namespace
