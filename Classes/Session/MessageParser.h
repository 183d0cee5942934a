// The dispatcher of every message the servers send: one table row per id gives the least
// length the handler reads (a fixed part, plus the records of an array message) and the
// handler. A frame shorter than its row asks is logged and dropped; the connection goes on.
// Each area adds its rows and handlers in its own file under Handlers/.
// Handlers read the frame only through a FrameReader and copy what they keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Game {

class FrameReader;

class MessageParser {
public:
    using Handler = void (*)(FrameReader& frame);

    struct Rule {
        uint16_t id;
        uint16_t fixed;       // bytes the frame holds at least (header included)
        uint8_t countWidth;   // 0: no records; 1, 2 or 4: width of the record count
        uint16_t countAt;     // offset of the record count
        uint16_t recordsAt;   // offset of the first record
        uint16_t recordSize;  // bytes per record
        Handler handler;      // null: logged as unhandled
        const char* name;
    };

    // Dispatches one whole, unscrambled frame of `size` bytes (the caller frees it).
    static void msgParser(const uint8_t* frame, size_t size);
    // The server error of 0x0010.
    static void handleErrorCode(unsigned char code, unsigned int extra);
    // The message box of the hero-five offer.
    static void FenTorCallBack();

    // Makes msgParser the network manager's dispatcher.
    static void install();

    // The rows, sorted by id; null for an id without a row.
    static const std::vector<Rule>& rules();
    static const Rule* findRule(uint16_t id);
    // The bytes a frame of this id needs given the frame's own record count; 0 without a row.
    static size_t requiredLength(const Rule& rule, FrameReader& frame);
};

// The account-ban remaining time as the ban dialog shows it (day, hour and minute labels).
std::string banTimeText(unsigned int seconds);

}  // namespace Game
