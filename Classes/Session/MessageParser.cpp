// The dispatcher: the table gathered from the areas' rows, the length check and the hand-over.
// The handlers live in Handlers/, one file per area.
#include "Session/MessageParser.h"

#include <algorithm>

#include <engine/log.h>

#include "NetManager/Frame.h"
#include "NetManager/MessageDispatch.h"
#include "Session/Handlers/Handlers.h"

namespace Game {

namespace {

// Gathers the table on the first call and keeps it; later calls return the same rows, so pointers
// from findRule stay valid.
const std::vector<MessageParser::Rule>& buildRules() {
    static const std::vector<MessageParser::Rule> rules = [] {
        handlers::Rows r;
        handlers::addLoginRows(r);
        handlers::addHomeRows(r);
        handlers::addBattleRows(r);
        handlers::addClanRows(r);
        handlers::addRankRows(r);
        handlers::addVisitRows(r);
        handlers::addQuestRows(r);
        handlers::addShopRows(r);
        // findRule searches by halves and needs the rows in id order. Ids must be unique, since
        // the sort does not say which of two equal ones comes first.
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return r;
    }();
    return rules;
}

}  // namespace

const std::vector<MessageParser::Rule>& MessageParser::rules() { return buildRules(); }

const MessageParser::Rule* MessageParser::findRule(uint16_t id) {
    const auto& r = rules();
    // An id without a row lands on the next higher row or on the end, hence both tests below.
    auto it = std::lower_bound(r.begin(), r.end(), id, [](const Rule& a, uint16_t v) { return a.id < v; });
    return it != r.end() && it->id == id ? &*it : nullptr;
}

// With records at offset 6, 8 bytes each and a count of 3, the frame needs 6 + 3 * 8 = 30 bytes,
// or the fixed part if that is larger.
size_t MessageParser::requiredLength(const Rule& rule, FrameReader& frame) {
    size_t need = rule.fixed;
    if (rule.countWidth == 0) return need;
    size_t n = 0;
    if (rule.countWidth == 1)
        n = frame.u8(rule.countAt);
    else if (rule.countWidth == 2)
        n = frame.u16(rule.countAt);
    else
        n = frame.u32(rule.countAt);
    return std::max(need, static_cast<size_t>(rule.recordsAt) + n * rule.recordSize);
}

void MessageParser::msgParser(const uint8_t* data, size_t size) {
    FrameReader frame(data, size);
    uint16_t id = frame.id();
    if (!frame.ok()) {
        engine::log("short frame:%u\n", static_cast<unsigned>(size));
        return;
    }
    engine::log("receive network msg:%d", static_cast<int>(id));
    const Rule* rule = findRule(id);
    if (!rule || !rule->handler) {
        engine::log("unhandled msg:%d\n", static_cast<int>(id));
        return;
    }
    size_t need = requiredLength(*rule, frame);
    // Reading the count can itself run past a short frame, so the reader's state is asked again
    // before the length is compared.
    if (!frame.ok() || size < need) {
        engine::log("short msg:%d, length:%u, needs:%u\n", static_cast<int>(id), static_cast<unsigned>(size),
                    static_cast<unsigned>(need));
        return;
    }
    rule->handler(frame);
}

void MessageParser::install() { setMessageHandler(&MessageParser::msgParser); }

}  // namespace Game
