/*
 * Turns analytics calls into Record values and hands each one to a replaceable Sink. The public
 * methods pack their arguments into a kind, a list of texts, a list of numbers and an optional
 * parameter map, then go through send(), which asks sink() for the current target. While no sink
 * is set, records go to one shared RecordingSink, which keeps a bounded recent history that can be
 * searched by event name or printed as text.
 */
#include "platform/analytics.h"

#include <cstdio>

namespace platform::analytics {

namespace {

Sink* g_sink = nullptr;
JavaVM* g_vm = nullptr;

// Building a std::string from a null pointer is undefined, so null becomes an empty text here and
// the methods below accept null names.
std::string text(const char* s) { return s ? s : ""; }

std::string number(double v) {
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 5.0 prints as 5, 1234567.0 as
    // 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::SetAccount:
            return "setAccount";
        case Kind::SetLevel:
            return "setLevel";
        case Kind::Event:
            return "onEvent";
        case Kind::ItemPurchase:
            return "onPurchase";
        case Kind::ChargeRequest:
            return "onChargeRequest";
        case Kind::ChargeSuccess:
            return "onChargeSuccess";
        case Kind::Reward:
            return "onReward";
        case Kind::MissionBegin:
            return "onBegin";
        case Kind::MissionCompleted:
            return "onCompleted";
        case Kind::SetJavaVm:
            return "setJavaVM";
    }
    return "?";
}

void send(Record r) { sink().record(r); }

}  // namespace

// Texts come before numbers whatever the argument order of the call was: onReward(5, "daily")
// reads "onReward daily 5".
std::string Record::describe() const {
    std::string out = kindName(kind);
    for (const auto& t : texts) out += " " + t;
    for (double n : numbers) out += " " + number(n);
    if (params) {
        out += " {";
        bool first = true;
        for (const auto& [k, v] : *params) {
            if (!first) out += ", ";
            out += k + "=" + v;
            first = false;
        }
        out += "}";
    } else if (kind == Kind::Event) {
        // Separates an event sent without a map, which ends in null, from one sent with an empty
        // map, which ends in {}.
        out += " null";
    }
    return out;
}

void RecordingSink::record(const Record& call) {
    // Trimming happens before the append, so the history never grows past kMaxRecords.
    if (records_.size() >= kMaxRecords) {
        // Half at a time, so a long run pays one move per kMaxRecords / 2 records.
        records_.erase(records_.begin(), records_.begin() + static_cast<long>(kMaxRecords / 2));
        dropped_ += kMaxRecords / 2;
    }
    records_.push_back(call);
}

std::vector<Record> RecordingSink::events(const std::string& name) const {
    std::vector<Record> out;
    for (const auto& r : records_) {
        if (r.kind == Kind::Event && !r.texts.empty() && r.texts[0] == name) out.push_back(r);
    }
    return out;
}

std::vector<std::string> RecordingSink::described() const {
    std::vector<std::string> out;
    for (const auto& r : records_) out.push_back(r.describe());
    return out;
}

RecordingSink& recorder() {
    static RecordingSink r;
    return r;
}

// Only the pointer is kept, so the sink must outlive its use here; passing null goes back to the
// built-in recorder.
void setSink(Sink* s) { g_sink = s; }
Sink& sink() { return g_sink ? *g_sink : recorder(); }

TDCCAccount* TDCCAccount::setAccount(const char* accountId) {
    static std::map<std::string, std::unique_ptr<TDCCAccount>> accounts;
    std::string id = text(accountId);
    // operator[] inserts an empty slot for a new id, which the next line fills. A known id returns
    // the same object again, and null shares the account of the empty id.
    auto& slot = accounts[id];
    if (!slot) slot = std::make_unique<TDCCAccount>(id);
    send({Kind::SetAccount, {id}, {}, std::nullopt});
    // The map keeps ownership. The account sits behind a unique_ptr, so the returned pointer stays
    // valid when more accounts are added.
    return slot.get();
}

void TDCCAccount::setLevel(int level) {
    send({Kind::SetLevel, {id_}, {static_cast<double>(level)}, std::nullopt});
}

void TDCCTalkingDataGA::onEvent(const char* eventId, const EventParamMap* params) {
    // The map is copied, so the record does not depend on the caller's map after this call.
    send({Kind::Event, {text(eventId)}, {}, params ? std::optional<EventParamMap>(*params) : std::nullopt});
}

void TDCCItem::onPurchase(const char* item, int count, double price) {
    send({Kind::ItemPurchase, {text(item)}, {static_cast<double>(count), price}, std::nullopt});
}

void TDCCVirtualCurrency::onChargeRequest(const char* orderId, const char* product, double money,
                                          const char* currency, double gems, const char* channel) {
    send({Kind::ChargeRequest,
          {text(orderId), text(product), text(currency), text(channel)},
          {money, gems},
          std::nullopt});
}

void TDCCVirtualCurrency::onChargeSuccess(const char* orderId) {
    send({Kind::ChargeSuccess, {text(orderId)}, {}, std::nullopt});
}

void TDCCVirtualCurrency::onReward(double gems, const char* reason) {
    send({Kind::Reward, {text(reason)}, {gems}, std::nullopt});
}

void TDCCMission::onBegin(const char* mission) {
    send({Kind::MissionBegin, {text(mission)}, {}, std::nullopt});
}

void TDCCMission::onCompleted(const char* mission) {
    send({Kind::MissionCompleted, {text(mission)}, {}, std::nullopt});
}

void TDGAJniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
    // The record tells only whether a VM was given, as 1 or 0, not the pointer itself.
    send({Kind::SetJavaVm, {}, {vm ? 1.0 : 0.0}, std::nullopt});
}

JavaVM* TDGAJniHelper::javaVM() { return g_vm; }

}  // namespace platform::analytics
